// Scripted input as files write it and --record writes it: the pad's lines, the M key, and the
// optional finger of a widget event.
#include <gtest/gtest.h>

#include "app/Script.h"

// A round trip: the events, formatted again, must give the same text to the byte, so
// FormatScriptEvent has to keep to the spelling used here, with `1` for a full axis and `-0.65`
// without extra digits.
TEST(Script, PadLinesAndTheMKeyReadBackAsWritten) {
    const std::string text =
        "3 pad down a\n"
        "4 pad up dpleft\n"
        "5 pad axis leftx -0.65\n"
        "6 pad axis lefty 1\n"
        "7 key down M\n"
        "8 pad down rightshoulder\n";
    std::string error;
    auto events = ParseScript(text, &error);
    ASSERT_TRUE(events) << error;
    // Asserted before the indexing below, since [] past the end of a vector is undefined.
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::PadDown);
    EXPECT_EQ((*events)[0].button, eng::PadButton::A);
    EXPECT_EQ((*events)[1].kind, ScriptEvent::Kind::PadUp);
    EXPECT_EQ((*events)[1].button, eng::PadButton::DpLeft);
    EXPECT_EQ((*events)[2].kind, ScriptEvent::Kind::PadAxis);
    EXPECT_EQ((*events)[2].axis, eng::PadAxis::LeftX);
    EXPECT_FLOAT_EQ((*events)[2].value, -0.65f);
    EXPECT_EQ((*events)[4].key, eng::Key::M);
    std::string written;
    // The formatted event carries no line end of its own, so the newline is added here.
    for (const auto& e : *events) written += FormatScriptEvent(e) + "\n";
    EXPECT_EQ(written, text);
}

// Names are matched by case: pad buttons are lower case and keys upper case, so `A` and `m` are
// both refused. `nan` has its own row because every ordered comparison with it is false, so a
// check like v < -1 || v > 1 would let it through.
TEST(Script, BadPadLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"1 pad down A", "unknown pad button \"A\""},         {"1 pad down guide", "unknown pad button"},
        {"1 pad press a", "expected: pad down|up BUTTON"},    {"1 pad axis rightx 0.5", "unknown pad axis"},
        {"1 pad axis leftx 1.5", "between -1 and 1"},         {"1 pad axis leftx nan", "between -1 and 1"},
        {"1 pad axis leftx", "expected: pad down|up BUTTON"}, {"1 key down m", "unknown key"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The comment in front makes the bad line the second one, which shows that comment lines
        // count towards the number reported.
        EXPECT_FALSE(ParseScript(std::string("# a comment\n") + c.line + "\n", &error)) << c.line;
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
    }
}

namespace {

// An action line puts the name before the state, the reverse of `key down M`, so `action down
// rotate` gets the expected form as its message and not a complaint about an unknown action.
TEST(Script, ActionLinesAndEveryKeyReadBackAsWrittenAndBadOnesNameTheirLine) {
    const std::string text =
        "3 action rotate down\n"
        "4 action harddrop up\n"
        "5 action menuleft down\n"
        "6 key down LSHIFT\n"
        "7 key up KPENTER\n";
    std::string error;
    auto events = ParseScript(text, &error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 5u);
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::ActionDown);
    EXPECT_EQ((*events)[0].action, eng::Action::Rotate);
    EXPECT_EQ((*events)[1].kind, ScriptEvent::Kind::ActionUp);
    EXPECT_EQ((*events)[1].action, eng::Action::HardDrop);
    EXPECT_EQ((*events)[3].key, eng::Key::LShift);
    std::string written;
    for (const auto& e : *events) written += FormatScriptEvent(e) + "\n";
    EXPECT_EQ(written, text);
    for (auto [line, says] : {std::pair{"1 action jump down", "unknown action \"jump\""},
                              {"1 action rotate", "expected: action NAME down|up"},
                              {"1 action down rotate", "expected: action NAME down|up"},
                              {"1 action Rotate up", "unknown action"}}) {
        // These lines have no newline at their end, so the last line of a script must be checked
        // without one.
        EXPECT_FALSE(ParseScript(line, &error)) << line;
        EXPECT_NE(error.find(says), std::string::npos) << line << ": " << error;
    }
}

TEST(Script, AWidgetEventMayNameItsFingerAndWithoutOneItIsTheMouse) {
    struct Case {
        const char* line;
        ScriptEvent::Kind kind;
        // 0 when the line names no finger.
        int finger;
    } cases[] = {
        {"5 press ControllerUI/left", ScriptEvent::Kind::Press, 0},
        {"5 press ControllerUI/left finger 1", ScriptEvent::Kind::Press, 1},
        {"5 release ControllerUI/right finger 2", ScriptEvent::Kind::Release, 2},
        {"5 click MainUI/right/btnStop finger 3", ScriptEvent::Kind::Click, 3},
        {"5 drag SetUI/left -300 200 finger 2", ScriptEvent::Kind::Drag, 2},
        {"5 drag SetUI/left -300 200", ScriptEvent::Kind::Drag, 0},
    };
    for (auto& c : cases) {
        std::string error;
        auto events = ParseScript(c.line, &error);
        ASSERT_TRUE(events) << c.line << ": " << error;
        ASSERT_EQ(events->size(), 1u);
        const ScriptEvent& e = events->front();
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.finger, c.finger) << c.line;
        // Finger 2 becomes PointerId(2), but 0 becomes kMousePointer, which is not the same as
        // PointerId(0).
        EXPECT_EQ(PointerOf(e), c.finger ? eng::PointerId(c.finger) : eng::kMousePointer) << c.line;
        // A line without a finger must come back without one: if `finger 0` were written out, the
        // parser would refuse its own recording, as the next test shows.
        EXPECT_EQ(FormatScriptEvent(e), c.line) << "written back as read";
    }
}

// Zero is refused along with words and negative numbers, as an event holds 0 when no finger was
// named. Words left over after the number are an error too, so `finger 1 2` doesn't pass as finger
// 1.
TEST(Script, AMalformedFingerIsTheLinesError) {
    for (const char* line : {"5 press ControllerUI/left finger", "5 press ControllerUI/left finger 0",
                             "5 press ControllerUI/left finger two", "5 press ControllerUI/left thumb 1",
                             "5 drag SetUI/left 1 2 finger -1", "5 click MainUI/x finger 1 2"}) {
        std::string error;
        // The first line is good, so this also shows that one bad line is enough to refuse the
        // whole script.
        EXPECT_FALSE(ParseScript(std::string("1 key down W\n") + line, &error)) << line;
        // rfind starting from 0 can match at index 0 alone, so the message has to begin with the
        // line number and not just contain it.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

}  // namespace
