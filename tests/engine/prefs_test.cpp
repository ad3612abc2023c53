/*
 * Checks the key and value store that keeps its members as JSON in prefs.json inside a data
 * folder, and the atomic file write it shares a test suite with. The fixture gives a test its own
 * temporary folder and silences the log on stderr, since several tests cause failures on purpose.
 * A restart is played by building a second Prefs on the same folder, which can know only what
 * reached the disk. The last test covers the choice of the default folder and changes environment
 * variables through a guard that restores them.
 */
#include "engine/prefs/Prefs.h"
#include "engine/files/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// Binary mode keeps the bytes as they are, which the comparisons of kept files need. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The mask drops the file type bits, leaving the permissions alone to compare with values such as
// 0600.
unsigned Mode(const fs::path& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return unsigned(st.st_mode & 0777);
}

// Sorted, because directory iteration has no promised order.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// prefs.json.bad-YYYYmmdd-HHMMSS
bool IsKeptAsideName(const std::string& name) {
    const std::string prefix = "prefs.json.bad-";
    // 15 characters follow the prefix: 8 digits, a dash and 6 digits.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        bool dash = i == prefix.size() + 8;
        // The cast is needed because isdigit is undefined for negative char values.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. A null value unsets the variable. The name is kept as a pointer, so it must
    // outlive the guard; the tests pass literals.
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
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text: the
    // destructor then unsets it.
    std::optional<std::string> old_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the name
        // is read back from that string.
        std::string tmpl = (fs::temp_directory_path() / "velkaro-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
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
        // The inner scope ends this store before the next one opens the folder.
        eng::Prefs prefs(dir);
        EXPECT_FALSE(prefs.Has("saveData"));
        EXPECT_EQ(prefs.GetString("saveData", "none"), "none");
        prefs.SetString("saveData", R"({"Gold":250,"unlockList":[true]})");
        // The tab, quotes and line break need escaping in JSON, and the Chinese text must come
        // through as UTF-8.
        prefs.SetString("name", "巫妖王：冥界死神\t\"引号\"\n第二行");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        prefs.DeleteKey("never there");
        EXPECT_EQ(prefs.DataDir(), dir);
    }
    eng::Prefs again(dir);
    EXPECT_TRUE(again.Has("saveData"));
    EXPECT_EQ(again.GetString("saveData"), R"({"Gold":250,"unlockList":[true]})");
    EXPECT_EQ(again.GetString("name"), "巫妖王：冥界死神\t\"引号\"\n第二行");
    EXPECT_FALSE(again.Has("gone"));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, CreatesOwnerOnlyFolderAndFile) {
    // Two levels are missing here, and both must be created with owner-only access.
    const fs::path dir = root_ / "xdg" / "velkaro";
    eng::Prefs prefs(dir.string());
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(root_ / "xdg"), 0700u);
    prefs.SetString("k", "v");
    EXPECT_EQ(Mode(dir / "prefs.json"), 0600u);
    // A file someone loosened is tightened again by the next write.
    ::chmod((dir / "prefs.json").c_str(), 0644);
    prefs.SetString("k", "w");
    EXPECT_EQ(Mode(dir / "prefs.json"), 0600u);
}

TEST_F(PrefsTest, WritesReplaceTheFileInsteadOfRewritingIt) {
    const fs::path dir = root_ / "data";
    eng::Prefs prefs(dir.string());
    prefs.SetString("saveData", "old");
    // The exact bytes that a reader of the old file must go on seeing.
    const std::string before = ReadFile(dir / "prefs.json");

    // A reader holding the old file keeps seeing all of it: the new content is a new file renamed in.
    int fd = ::open((dir / "prefs.json").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Far longer than the old content, so rewriting the file in place would show through the open
    // descriptor.
    prefs.SetString("saveData", std::string(100000, 'n'));
    // Ten bytes of room beyond the old length, so extra content would be noticed instead of cut
    // off.
    std::string seen(before.size() + 10, '\0');
    ssize_t n = ::pread(fd, seen.data(), seen.size(), 0);
    ::close(fd);
    ASSERT_GE(n, 0);
    seen.resize(size_t(n));
    EXPECT_EQ(seen, before);

    EXPECT_EQ(eng::Prefs(dir.string()).GetString("saveData"), std::string(100000, 'n'));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"prefs.json"});  // no temp file left behind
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
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the start of the array is the row's index, giving folders bad-0 to
        // bad-4 so that no row sees another's files.
        const fs::path dir = root_ / (std::string("bad-") + std::to_string(&c - cases));
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json", std::ios::binary) << c.bytes;

        // Must exist before the store, which reads the file and logs in its constructor.
        eng::log::Capture log;
        eng::Prefs prefs(dir.string());
        EXPECT_FALSE(prefs.Has("saveData"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].second.find("prefs.json"), std::string::npos);

        auto names = Listing(dir);
        // One name in total: the bad file was moved, not copied, so no prefs.json remains until
        // the next write.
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
    std::ofstream(dir / "prefs.json") << "second";
    { eng::Prefs prefs(dir.string()); }
    auto names = Listing(dir);
    // Both stores usually open within the same second, so a name made from the time alone could
    // collide; the second file must not replace the first.
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> contents = {ReadFile(dir / names[0]), ReadFile(dir / names[1])};
    // Which name belongs to which file is left open, so the contents are compared in sorted order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, MembersThatAreNotStringsAreKeptButNotReturned) {
    const fs::path dir = root_ / "data";
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"volume": 0.5, "saveData": "s"})";
    eng::Prefs prefs(dir.string());
    EXPECT_TRUE(prefs.Has("volume"));
    // Has reports the member, but a number is not a string, so the fallback is returned.
    EXPECT_EQ(prefs.GetString("volume", "default"), "default");
    // Writing one key saves the whole object again, and the number must be carried along.
    prefs.SetString("saveData", "t");
    auto json = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
    EXPECT_EQ(json["volume"], 0.5);
    EXPECT_EQ(json["saveData"], "t");
}

TEST_F(PrefsTest, ObjectMembersSurviveARestartBesideAnUntouchedRecord) {
    const std::string dir = (root_ / "data").string();
    // Text that happens to be JSON. It must come back character for character, not parsed and
    // printed again.
    const std::string record = R"({"Gold":250,"downTime":0.9,"name":"巫妖王"})";
    {
        eng::Prefs prefs(dir);
        prefs.SetString("saveData", record);
        prefs.SetValue("settings", {{"music", 40}, {"muted", true}});
        // The second write replaces the whole object under the key.
        prefs.SetValue("settings", {{"music", 50}, {"muted", false}});
        EXPECT_TRUE(prefs.GetValue("nothing").is_null());
    }
    eng::Prefs again(dir);
    EXPECT_EQ(again.GetValue("settings"), nlohmann::json({{"music", 50}, {"muted", false}}));
    EXPECT_EQ(again.GetString("saveData"), record);
    // A member stored as text comes back as a JSON string, not as the object written inside it.
    EXPECT_EQ(again.GetValue("saveData"), record);
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeIsLoggedNotFatal) {
    // A regular file stands where a parent folder is needed, so creation fails whatever rights the
    // user has.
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
    // The missing parent folders are not created; the call fails and names the path in the error.
    EXPECT_FALSE(eng::WriteFileAtomic((root_ / "no" / "such" / "file").string(), "x", 0600, &error));
    EXPECT_NE(error.find("no/such"), std::string::npos) << error;

    const fs::path target = root_ / "asset.json";
    ASSERT_TRUE(eng::WriteFileAtomic(target.string(), "one", 0644));
    EXPECT_EQ(Mode(target), 0644u);
    // Renaming onto a directory fails: the old content must stay and no temp file may be left.
    fs::create_directories(root_ / "dir.json" / "inside");
    EXPECT_FALSE(eng::WriteFileAtomic((root_ / "dir.json").string(), "two", 0644, &error));
    EXPECT_EQ(ReadFile(target), "one");
    // The full listing would also show a temporary file left by the failed rename.
    EXPECT_EQ(Listing(root_), (std::vector<std::string>{"asset.json", "dir.json"}));
}

TEST(PrefsDefaultDir, FollowsXdgThenHome) {
    {
        // Each block restores the environment at its end, so the cases do not affect one another.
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
        EXPECT_EQ(eng::Prefs::DefaultDataDir(), "/home/player/.local/share/velkaro");
    }
}

}  // namespace
