// A window's pointer input written to a recording replays as the same widget actions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/PointerRecorder.h"
#include "app/RecordFile.h"
#include "app/Script.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

// Feeds two pointer gestures to a recorder in one session, parses the text it wrote, then replays
// the first gesture in a second session. Six pointer inputs must come out as three script events:
// a press, a release and a drag.
TEST(Recording, APointerClickAndADragReplayAsWidgetActions) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.dataDir = dir.path();
    std::ostringstream out;
    {
        // The recording session lives only in this block, so it is gone before the replay session
        // starts and the screens checked at the end come from the replay alone.
        GameSession s(c);
        // The title opens in this step; the start button looked up below is dereferenced without a
        // null check, so it must exist by then.
        s.Step();
        PointerRecorder rec(out);
        eng::Vec2 start;
        ASSERT_TRUE(eng::WidgetScreenCenter(*s.world().Find("Canvas/LoginUI/bg/startBtn"), &start));
        rec.Record(s.world(), {eng::PointerInput::Kind::Down, start}, 5);
        // A slip of 3 between down and up still counts as a click: it yields a press and a release
        // at frame 7, and the move itself leaves no event.
        rec.Record(s.world(), {eng::PointerInput::Kind::Move, {start.x + 3, start.y}}, 6);
        rec.Record(s.world(), {eng::PointerInput::Kind::Up, {start.x + 3, start.y}}, 7);
        rec.Record(s.world(), {eng::PointerInput::Kind::Down, start}, 20);
        // Moving 200 across and 300 down or up turns the gesture into a single drag, stamped with
        // frame 20, where the pointer went down, not 22, where it was let go.
        rec.Record(s.world(), {eng::PointerInput::Kind::Move, {start.x + 200, start.y - 300}}, 21);
        rec.Record(s.world(), {eng::PointerInput::Kind::Up, {start.x + 200, start.y - 300}}, 22);
    }
    std::string error;
    auto events = ParseScript(out.str(), &error);
    ASSERT_TRUE(events) << error << "\n" << out.str();
    ASSERT_EQ(events->size(), 3u) << out.str();
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::Press);
    EXPECT_EQ((*events)[0].path, "LoginUI/bg/startBtn");
    EXPECT_EQ((*events)[1].kind, ScriptEvent::Kind::Release);
    EXPECT_EQ((*events)[1].frame, 7);
    EXPECT_EQ((*events)[2].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ((*events)[2].frame, 20);

    // Replayed, the press and release on the start button start the game.
    GameSession s(c);
    // Takes only the press and the release; the size check above makes begin() + 2 valid.
    Driver driver(s, std::vector<ScriptEvent>(events->begin(), events->begin() + 2));
    // Ten frames reach past the release at frame 7. Each frame's events are applied before the
    // step that is to handle them.
    for (long f = 0; f < 10; ++f) {
        driver.ApplyScript(f);
        s.Step();
    }
    EXPECT_TRUE(UIManager::Instance()->Find("MainUI"));
    EXPECT_FALSE(UIManager::Instance()->Find("LoginUI"));
    eng::log::SetStderr(true);
}

// Each line reaches the file as it ends, in one piece, so a session killed at any moment leaves
// every line it recorded; a recording whose last line was cut off anyway is refused, naming it.
TEST(Recording, EachLineIsInTheFileAsItEndsAndATornLastLineIsRefused) {
    TempDir dir;
    const std::string path = dir / "session.txt";
    RecordFile rec;
    std::string error;
    ASSERT_TRUE(rec.Open(path, &error)) << error;
    rec << "5 key down DOWN\n";
    EXPECT_EQ(ReadFile(path), std::string(kRecordingHeader) + "\n5 key down DOWN\n");
    rec << "9 key ";
    EXPECT_EQ(ReadFile(path), std::string(kRecordingHeader) + "\n5 key down DOWN\n") << "half a line is never written";
    // Completes the half line held back above and adds a whole one, so a single write puts two
    // lines in the file.
    rec << "up DOWN\n12 key down LEFT\n";
    EXPECT_EQ(ReadFile(path), std::string(kRecordingHeader) + "\n5 key down DOWN\n9 key up DOWN\n12 key down LEFT\n");
    ASSERT_TRUE(rec.Finish(&error)) << error;
    EXPECT_TRUE(ParseScript(ReadFile(path), &error)) << error;

    // The header decides the outcome: the same unfinished last line is refused in a recording but
    // accepted in a script without one. "key down D" is itself a valid command, so a cut-off "key
    // down DOWN" would otherwise replay as a different key.
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    } cases[] = {
        {"a recording cut in its last line", std::string(kRecordingHeader) + "\n5 key down LEFT\n120 key down D",
         false},
        {"a whole recording", std::string(kRecordingHeader) + "\n5 key down LEFT\n120 key down DOWN\n", true},
        {"a recording ending in blanks", std::string(kRecordingHeader) + "\n5 key down LEFT\n  ", true},
        {"a script of one's own without a last line end", "5 key down LEFT\n120 key down D", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto events = ParseScript(c.text, &error);
        EXPECT_EQ(events.has_value(), c.reads) << error;
        if (!c.reads) {
            EXPECT_NE(error.find("line 3: the recording's last line \"120 key down D\" is torn"), std::string::npos)
                << error;
        }
    }
}

// Opening a pipe for writing normally blocks until a reader appears, so an Open that waited would
// hang this test instead of failing it.
TEST(Recording, ANamedPipeWithNoReaderIsRefusedAtOnce) {
    TempDir dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    RecordFile rec;
    std::string error;
    EXPECT_FALSE(rec.Open(pipe, &error));
    EXPECT_EQ(error, "cannot write the record file " + pipe + ": it is a named pipe with no reader");
}
