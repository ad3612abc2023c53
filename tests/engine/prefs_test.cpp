/*
 * Checks the key and value store kept in prefs.json: what it reads back, what it refuses, and what
 * it leaves on disk. Each fixture test works in a fresh temporary folder, and a restart is played
 * by opening a second Prefs on the same folder. The folder's lock decides who may write: stores
 * within one process share it, while another process holding it makes the store read-only. Writes
 * go through a temporary file that is renamed over the old one, so the tests look at the folder's
 * listing as well as the contents. A few cases call the layers below directly: the text reader,
 * the atomic file writer and the choice of default folder.
 */
#include "engine/prefs/Prefs.h"
#include "engine/files/Files.h"
#include "engine/files/FolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged, so contents can be compared exactly. A file that cannot be opened reads
// as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps the nine permission bits and drops the file type, so a regular file's 0100600 becomes
// 0600.
unsigned Mode(const fs::path& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return unsigned(st.st_mode & 0777);
}

// Sorted because a directory is listed in no particular order and the tests compare whole lists.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// prefs.json.bad-YYYYmmdd-HHMMSS
bool IsKeptAsideName(const std::string& name) {
    const std::string prefix = "prefs.json.bad-";
    // The stamp is 8 digits, a dash and 6 digits, 15 characters after the prefix. The length is
    // checked first, so the loop below sees exactly those.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        bool dash = i == prefix.size() + 8;
        // The cast matters: std::isdigit is undefined for a negative char, which a byte above 127
        // can be. Digits are checked one by one, not as a real date.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A null value removes the variable for the test.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set, which is different from set to an empty string; the
    // destructor then unsets it again.
    std::optional<std::string> old_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this string in place of the X's, so the string has to
        // be writable and root_ is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "velkaro-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        // Many of these tests provoke errors on purpose; a test that cares about the messages
        // captures them instead.
        eng::log::SetStderr(false);
    }
    void TearDown() override {
        eng::log::SetStderr(true);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(PrefsTest, ValuesSurviveARestartIncludingChineseText) {
    const std::string dir = (root_ / "data").string();
    {
        eng::Prefs prefs(dir);
        EXPECT_FALSE(prefs.Has("saveData"));
        EXPECT_EQ(prefs.GetString("saveData", "none"), "none");
        // The value is itself JSON text, but it is stored as a string and must come back character
        // for character.
        prefs.SetString("saveData", R"({"Gold":250,"unlockList":[true]})");
        prefs.SetString("name", "巫妖王：冥界死神\t\"引号\"\n第二行");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        prefs.DeleteKey("never there");
        EXPECT_EQ(prefs.DataDir(), dir);
    }
    // The first store went out of scope above, so what this one returns was read from the file.
    eng::Prefs again(dir);
    EXPECT_TRUE(again.Has("saveData"));
    EXPECT_EQ(again.GetString("saveData"), R"({"Gold":250,"unlockList":[true]})");
    EXPECT_EQ(again.GetString("name"), "巫妖王：冥界死神\t\"引号\"\n第二行");
    EXPECT_FALSE(again.Has("gone"));
    // The lock file stays in the folder after its holder is gone, so it is part of the expected
    // listing.
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"prefs.json", "velkaro.lock"}));
}

TEST_F(PrefsTest, CreatesOwnerOnlyFolderAndFile) {
    // Neither of the two levels exists yet, so both have to be created with owner-only access.
    const fs::path dir = root_ / "xdg" / "velkaro";
    eng::Prefs prefs(dir.string());
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(root_ / "xdg"), 0700u);
    prefs.SetString("k", "v");
    EXPECT_EQ(Mode(dir / "prefs.json"), 0600u);
    // A file someone loosened is tightened again by the next write.
    ::chmod((dir / "prefs.json").c_str(), 0644);
    // The value has to differ from the stored one, since setting an equal value writes nothing and
    // would leave the loosened mode in place.
    prefs.SetString("k", "w");
    EXPECT_EQ(Mode(dir / "prefs.json"), 0600u);
}

TEST_F(PrefsTest, WritesReplaceTheFileInsteadOfRewritingIt) {
    const fs::path dir = root_ / "data";
    eng::Prefs prefs(dir.string());
    prefs.SetString("saveData", "old");
    const std::string before = ReadFile(dir / "prefs.json");

    // A reader holding the old file keeps seeing all of it: the new content is a new file renamed in.
    int fd = ::open((dir / "prefs.json").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    prefs.SetString("saveData", std::string(100000, 'n'));
    // Ten bytes longer than the old content, so growth of the file behind this descriptor would
    // show up in the comparison.
    std::string seen(before.size() + 10, '\0');
    ssize_t n = ::pread(fd, seen.data(), seen.size(), 0);
    ::close(fd);
    ASSERT_GE(n, 0);
    seen.resize(size_t(n));
    EXPECT_EQ(seen, before);

    // Opened while the first store is still alive: two stores in one process can use the folder
    // together.
    EXPECT_EQ(eng::Prefs(dir.string()).GetString("saveData"), std::string(100000, 'n'));
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"prefs.json", "velkaro.lock"}));  // no temp file left behind
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated JSON", R"({"saveData":"{\"Gold\":)"},
        {"not an object", R"(["saveData", "x"])"},
        {"a bare string", R"("saveData")"},
        {"empty file", ""},
        {"invalid UTF-8", "{\"saveData\":\"\xff\xfe\"}"},
        // Valid JSON, but a copy or a write of it would recurse 60,000 deep.
        {"a member nested 60,000 deep",
         "{\"saveData\":\"x\",\"deep\":" + std::string(60000, '[') + std::string(60000, ']') + "}"},
        {"a member one level past the limit",
         "{\"deep\":" + std::string(eng::kMaxStoreDepth, '[') + std::string(eng::kMaxStoreDepth, ']') + "}"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array names its folder, so no case sees files left by another.
        const fs::path dir = root_ / (std::string("bad-") + std::to_string(&c - cases));
        fs::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the store opens the file.
        std::ofstream(dir / "prefs.json", std::ios::binary) << c.bytes;

        eng::log::Capture log;
        eng::Prefs prefs(dir.string());
        EXPECT_FALSE(prefs.Has("saveData"));
        // One bad file gives one message, and that message has to name the file.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].second.find("prefs.json"), std::string::npos);

        auto names = Listing(dir);
        // The lock file is there in every case, so it is taken out before counting what was kept.
        std::erase(names, eng::FolderLock::kFileName);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(IsKeptAsideName(names[0])) << names[0];
        EXPECT_EQ(ReadFile(dir / names[0]), c.bytes);

        prefs.SetString("saveData", "fresh");
        EXPECT_EQ(eng::Prefs(dir.string()).GetString("saveData"), "fresh");
        EXPECT_EQ(ReadFile(dir / names[0]), c.bytes);  // the kept copy is never overwritten
    }
}

TEST_F(PrefsTest, TwoBadFilesInOneSecondAreBothKept) {
    const fs::path dir = root_ / "data";
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "first";
    { eng::Prefs prefs(dir.string()); }
    // The first store moved the bad file away, so this creates a new prefs.json. The next store
    // will usually pick a name with the same second in it and must not replace the first copy.
    std::ofstream(dir / "prefs.json") << "second";
    { eng::Prefs prefs(dir.string()); }
    auto names = Listing(dir);
    std::erase(names, eng::FolderLock::kFileName);
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> contents = {ReadFile(dir / names[0]), ReadFile(dir / names[1])};
    // Which of the two names sorts first is left open, so contents are compared rather than names.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, MembersThatAreNotStringsAreKeptButNotReturned) {
    const fs::path dir = root_ / "data";
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"volume": 0.5, "saveData": "s"})";
    eng::Prefs prefs(dir.string());
    EXPECT_TRUE(prefs.Has("volume"));
    // The key exists but holds a number, so the string getter falls back to the default although
    // Has is true.
    EXPECT_EQ(prefs.GetString("volume", "default"), "default");
    // A write puts out the whole store, so a member the string getter cannot return must still be
    // carried along.
    prefs.SetString("saveData", "t");
    auto json = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
    EXPECT_EQ(json["volume"], 0.5);
    EXPECT_EQ(json["saveData"], "t");
}

TEST_F(PrefsTest, ObjectMembersSurviveARestartBesideAnUntouchedRecord) {
    const std::string dir = (root_ / "data").string();
    const std::string record = R"({"Gold":250,"downTime":0.9,"name":"巫妖王"})";
    {
        eng::Prefs prefs(dir);
        prefs.SetString("saveData", record);
        // nlohmann::json turns a list of pairs that start with strings into an object, so this
        // stores {"music": 40, "muted": true}.
        prefs.SetValue("settings", {{"music", 40}, {"muted", true}});
        prefs.SetValue("settings", {{"music", 50}, {"muted", false}});
        // A missing key gives a JSON null, not an error.
        EXPECT_TRUE(prefs.GetValue("nothing").is_null());
    }
    eng::Prefs again(dir);
    EXPECT_EQ(again.GetValue("settings"), nlohmann::json({{"music", 50}, {"muted", false}}));
    EXPECT_EQ(again.GetString("saveData"), record);
    // The same record read as a JSON value is one string; it is not parsed into an object.
    EXPECT_EQ(again.GetValue("saveData"), record);
}

TEST_F(PrefsTest, TheFileIsWrittenCompactlyAndNeverPastWhatTheNextStartReads) {
    const fs::path dir = root_ / "data";
    fs::create_directories(dir);
    // 300 KB the reader takes, as a player's tools may write it: written back indented it grew past 1 MiB.
    nlohmann::json flat = nlohmann::json::array();
    // Two integers make an inner array, not a key and value, so flat becomes [[0,0],[1,1],...].
    // Indented output would put every number on a line of its own.
    for (int i = 0; i < 25000; ++i) flat.push_back({i, i});
    const std::string text = nlohmann::json({{"saveData", "s"}, {"flat", flat}}).dump();
    ASSERT_GT(text.size(), 300000u);
    std::ofstream(dir / "prefs.json") << text;
    {
        eng::Prefs prefs(dir.string());
        ASSERT_TRUE(prefs.SetString("saveData", "t"));
        // Replacing "s" with "t" keeps the length, so a compact write may differ from the input by
        // one extra byte at most.
        EXPECT_LE(fs::file_size(dir / "prefs.json"), text.size() + 1);
        // What the next start would refuse is never written: the file stays as it was.
        const std::string before = ReadFile(dir / "prefs.json");
        std::string error;
        // The value alone is as long as the limit, so its key, its quotes and the other members
        // push the file past it.
        EXPECT_FALSE(prefs.SetString("big", std::string(eng::kMaxStateFileBytes, 'x'), &error));
        EXPECT_NE(error.find("larger than the 1 MiB"), std::string::npos) << error;
        // The store now holds a change that the file lacks. Deleting the oversized key makes it
        // fit again, and the flag clears.
        EXPECT_TRUE(prefs.Unwritten());
        EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
        EXPECT_TRUE(prefs.DeleteKey("big"));
        EXPECT_FALSE(prefs.Unwritten());
    }
    eng::Prefs again(dir.string());
    EXPECT_EQ(again.GetString("saveData"), "t");
    EXPECT_EQ(again.GetValue("flat"), flat);
}

TEST_F(PrefsTest, AValueAlreadyStoredWritesNothing) {
    const std::string dir = (root_ / "data").string();
    eng::Prefs prefs(dir);
    EXPECT_TRUE(prefs.SetString("saveData", "a"));
    EXPECT_TRUE(prefs.SetValue("settings", {{"music", 50}}));
    // Two changes, two writes. The three calls that follow succeed but change nothing, so the
    // count stays at 2 until "b" arrives.
    EXPECT_EQ(prefs.Writes(), 2);
    EXPECT_TRUE(prefs.SetString("saveData", "a"));
    EXPECT_TRUE(prefs.SetValue("settings", {{"music", 50}}));
    EXPECT_TRUE(prefs.DeleteKey("never there"));
    EXPECT_EQ(prefs.Writes(), 2);
    EXPECT_TRUE(prefs.SetString("saveData", "b"));
    EXPECT_EQ(prefs.Writes(), 3);
}

// The outer object counts as a level of its own: with a limit of 64, an object around 63 arrays is
// read and one around 64 is refused. Brackets inside a string do not count, and the escaped quote
// in that case must not be taken for the string's end.
TEST_F(PrefsTest, StoreTextReadsAsTheStoreReadsItsFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;  // nullptr: read
    } cases[] = {
        {"an object", R"({"saveData":"{}","settings":{"music":50}})", nullptr},
        {"at the depth limit",
         "{\"d\":" + std::string(eng::kMaxStoreDepth - 1, '[') + std::string(eng::kMaxStoreDepth - 1, ']') + "}",
         nullptr},
        {"brackets inside a string do not nest", "{\"s\":\"" + std::string(100, '[') + "\\\"\"}", nullptr},
        {"past the depth limit",
         "{\"d\":" + std::string(eng::kMaxStoreDepth, '[') + std::string(eng::kMaxStoreDepth, ']') + "}",
         "nested deeper than 64"},
        {"not JSON", "{", "not valid JSON"},
        {"not an object", "[]", "not a JSON object"},
        {"past 1 MiB", "{\"s\":\"" + std::string(eng::kMaxStateFileBytes, 'x') + "\"}", "larger than 1 MiB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        auto values = eng::ReadStoreText(c.text, &problem);
        if (!c.problem) {
            ASSERT_TRUE(values) << problem;
            // A round trip: what was read, written out as store text and read again, gives equal
            // values.
            EXPECT_EQ(eng::ReadStoreText(eng::StoreText(*values), &problem), values);
        } else {
            EXPECT_FALSE(values);
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// A second game on the folder: while another process holds the lock, the store reads the file but
// writes nothing and sweeps nothing (the other's save in flight is not stale).
TEST_F(PrefsTest, AFolderLockedByAnotherProcessIsReadButNeverWritten) {
    const fs::path dir = root_ / "data";
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"saveData":"theirs"})";
    std::ofstream(dir / "prefs.json.velkaro-tmp-Ab12Cd") << "their save in flight";
    // The first pipe tells the parent that the child has tried for the lock; the second tells the
    // child when it may end. Without them the checks could run before the lock is taken or after
    // it is gone.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Taken after the fork, so the lock belongs to the child and the parent meets it as
        // another process would.
        auto lock = eng::FolderLock::Take(dir.string(), nullptr);
        char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has answered, and 'y' confirms that it really holds the lock.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        std::string error;
        bool busy = false;
        EXPECT_FALSE(eng::FolderLock::Take(dir.string(), &error, &busy));
        EXPECT_TRUE(busy);
        // The message names the holder's process number, which here must be the child's.
        EXPECT_NE(error.find("in use by another Velkaro (process " + std::to_string(child) + ")"), std::string::npos)
            << error;
        eng::Prefs prefs(dir.string());
        // Being locked out does not stop reading; the write below fails and says why.
        EXPECT_EQ(prefs.GetString("saveData"), "theirs");
        EXPECT_FALSE(prefs.SetString("saveData", "mine", &error));
        EXPECT_NE(error.find("in use by another"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json"), R"({"saveData":"theirs"})");
    EXPECT_TRUE(fs::exists(dir / "prefs.json.velkaro-tmp-Ab12Cd"));
    (void)!::write(done[1], &c, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Let go when its holder ends: the folder is ours now, in this process for every store at once.
    auto mine = eng::FolderLock::Take(dir.string(), nullptr);
    ASSERT_TRUE(mine);
    // The lock is held by mine, not by the store opened next, yet that store can write because the
    // process holds it.
    EXPECT_TRUE(eng::FolderLock::HeldHere(dir.string()));
    eng::Prefs prefs(dir.string());
    EXPECT_TRUE(prefs.SetString("saveData", "mine"));
    // With the lock in this process no other save can be in flight, so the leftover temporary file
    // counts as stale and is swept.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.velkaro-tmp-Ab12Cd"));
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeIsLoggedNotFatal) {
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's rights are.
    std::ofstream(root_ / "file") << "x";
    eng::log::Capture log;
    eng::Prefs prefs((root_ / "file" / "velkaro").string());
    prefs.SetString("k", "v");
    EXPECT_EQ(prefs.GetString("k"), "v");  // kept for this session
    EXPECT_GE(log.Lines().size(), 2u);     // the folder and the failed write
    EXPECT_TRUE(log.Contains("prefs"));
}

TEST_F(PrefsTest, WriteFileAtomicReportsFailureAndKeepsTheOldFile) {
    std::string error;
    // The missing parent folders are not created here; the call fails and its message contains the
    // path.
    EXPECT_FALSE(eng::WriteFileAtomic((root_ / "no" / "such" / "file").string(), "x", 0600, &error));
    EXPECT_NE(error.find("no/such"), std::string::npos) << error;

    const fs::path target = root_ / "asset.json";
    ASSERT_TRUE(eng::WriteFileAtomic(target.string(), "one", 0644));
    EXPECT_EQ(Mode(target), 0644u);
    // Renaming onto a directory fails: the old content must stay and no temp file may be left.
    fs::create_directories(root_ / "dir.json" / "inside");
    // A file cannot be renamed over a directory, so this fails at the last step, when the
    // temporary file already exists. The listing below shows that it was removed.
    EXPECT_FALSE(eng::WriteFileAtomic((root_ / "dir.json").string(), "two", 0644, &error));
    EXPECT_EQ(ReadFile(target), "one");
    EXPECT_EQ(Listing(root_), (std::vector<std::string>{"asset.json", "dir.json"}));
}

// Needs no folder, as it only computes a path. Each block restores both variables at its end, so
// the cases do not affect each other.
TEST(PrefsDefaultDir, FollowsXdgThenHome) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        EnvVar home("HOME", "/home/player");
        EXPECT_EQ(eng::Prefs::DefaultDataDir(), "/tmp/xdg-data/velkaro");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", "/home/player");
        EXPECT_EQ(eng::Prefs::DefaultDataDir(), "/home/player/.local/share/velkaro");
    }
    {
        // A relative XDG_DATA_HOME is not a base folder and is ignored.
        EnvVar xdg("XDG_DATA_HOME", "relative/dir");
        EnvVar home("HOME", "/home/player");
        // The relative value is skipped and HOME is used, the same result as with the variable
        // unset.
        EXPECT_EQ(eng::Prefs::DefaultDataDir(), "/home/player/.local/share/velkaro");
    }
}

}  // namespace
