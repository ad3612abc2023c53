/*
 * Converts between the text of an input script and a list of events, in both directions. Reading
 * goes from the file to ParseScript, which splits each line into words, checks them by event kind
 * and sorts the result by frame; the first bad line ends it with its number. FormatScriptEvent is
 * the way back, used for recordings, so a change to the syntax has to be made on both sides.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Checked.h"
#include "engine/core/Numbers.h"
#include "engine/files/Files.h"

namespace {

// `out` is written only on success. The upper bound also leaves room for sums on frame numbers,
// such as the runner's last frame plus 60, even where long has 32 bits.
bool ParseFrame(const std::string& s, long* out) {
    long v = 0;
    if (!eng::ParseWhole(s, &v) || v < 0 || v > kMaxScriptFrame) return false;
    *out = v;
    return true;
}

bool ParseCoordinate(const std::string& s, float* out) {
    float v = 0;
    // The finite check is needed beside the distance check: a comparison with NaN is false, so NaN
    // would pass the distance check alone.
    if (!eng::ParseNumber(s, &v) || !std::isfinite(v) || std::fabs(v) > kMaxDragDistance) return false;
    *out = v;
    return true;
}

// Takes a trailing "finger N" (N from 1) off the words of a widget event; false when it is malformed.
bool TakeFinger(std::vector<std::string>& w, size_t plain, int* finger) {
    // `plain` is the word count without a finger. For "40 press MainUI/btn finger 2" it is 3 and
    // there are 5 words: w[3] is "finger", w[4] gives 2, and the list shrinks to 3. Without the
    // suffix `finger` keeps its 0, the mouse.
    if (w.size() == plain) return true;
    long n = 0;
    if (w.size() != plain + 2 || w[plain] != "finger" || !eng::ParseWhole(w[plain + 1], &n) || n < 1 || n > 1000)
        return false;
    *finger = int(n);
    w.resize(plain);
    return true;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> ParseScript(const std::string& text, std::string* error) {
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // The line number is captured by reference, so the message names the line being read at the
    // time of the call.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // A recording is written a whole line at a time: one whose last line has no end was cut off
    // mid-write ("DOWN" cut to "D"), and replaying it would be another game.
    const bool torn =
        text.compare(0, kRecordingHeader.size(), kRecordingHeader) == 0 && !text.empty() && text.back() != '\n';
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline reaches the end of the input within a line only when that line has no line end,
        // so this can hold for the last line alone. A rest of blanks is let through. The check
        // runs before comments are removed, so a cut-off comment or a lone header without its line
        // end is refused too.
        if (torn && in.eof() && raw.find_first_not_of(" \t\r") != std::string::npos)
            return fail("the recording's last line \"" + raw.substr(0, 80) +
                        "\" is torn (cut off as it was written); remove it to replay the rest");
        // A "#" starts a comment anywhere in a line, so the recording header becomes an empty line
        // and is skipped. It also means that a widget path in a script can hold neither "#" nor a
        // blank.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptEvent e;
        e.line = lineNo;
        if (!ParseFrame(w[0], &e.frame))
            return fail("\"" + w[0] + "\" is not a frame number from 0 to " + std::to_string(kMaxScriptFrame));
        if (w.size() < 2) return fail("missing event after the frame");
        // This refers into `w`. TakeFinger only shrinks the list, to 3 or 5 words, so the
        // reference stays valid in the messages after it.
        const std::string& kind = w[1];
        if (kind == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return fail("expected: key down|up KEY");
            auto key = eng::KeyFromName(w[3]);
            if (!key) return fail("unknown key \"" + w[3] + "\"");
            e.kind = w[2] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.key = *key;
        } else if (kind == "pad") {
            if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
                auto button = eng::PadButtonFromName(w[3]);
                if (!button) return fail("unknown pad button \"" + w[3] + "\"");
                e.kind = w[2] == "down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
                e.button = *button;
            } else if (w.size() == 5 && w[2] == "axis") {
                auto axis = eng::PadAxisFromName(w[3]);
                if (!axis) return fail("unknown pad axis \"" + w[3] + "\" (leftx or lefty)");
                // The range test is written as a negation so that NaN, for which both comparisons
                // are false, is refused as well.
                if (!eng::ParseNumber(w[4], &e.value) || !(e.value >= -1 && e.value <= 1))
                    return fail("a pad axis stands between -1 and 1, not \"" + w[4] + "\"");
                e.kind = ScriptEvent::Kind::PadAxis;
                e.axis = *axis;
            } else {
                return fail("expected: pad down|up BUTTON, or pad axis leftx|lefty VALUE");
            }
        } else if (kind == "click" || kind == "press" || kind == "release") {
            if (!TakeFinger(w, 3, &e.finger) || w.size() != 3)
                return fail("expected: " + kind + " <Screen>/<child path> [finger N]");
            e.kind = kind == "click"   ? ScriptEvent::Kind::Click
                     : kind == "press" ? ScriptEvent::Kind::Press
                                       : ScriptEvent::Kind::Release;
            e.path = w[2];
        } else if (kind == "drag") {
            // Five plain words: frame, "drag", path, X and Y. The finger is taken off first;
            // "finger 2" after them makes seven and leaves the same five.
            if (!TakeFinger(w, 5, &e.finger) || w.size() != 5 || !ParseCoordinate(w[3], &e.to.x) ||
                !ParseCoordinate(w[4], &e.to.y))
                return fail("expected: drag <Screen>/<child path> X Y [finger N] (numbers within " +
                            std::to_string(long(kMaxDragDistance)) + " of the centre)");
            e.kind = ScriptEvent::Kind::Drag;
            e.path = w[2];
        } else if (kind == "app") {
            if (w.size() != 3) return fail("expected: app quit|pause|resume|focus");
            if (w[2] == "quit")
                e.kind = ScriptEvent::Kind::AppQuit;
            else if (w[2] == "pause")
                e.kind = ScriptEvent::Kind::AppPause;
            else if (w[2] == "resume")
                e.kind = ScriptEvent::Kind::AppResume;
            else if (w[2] == "focus")
                e.kind = ScriptEvent::Kind::AppFocus;
            else
                return fail("unknown app event \"" + w[2] + "\"");
        } else {
            return fail("unknown event \"" + kind + "\"");
        }
        out.push_back(std::move(e));
    }
    // The sort must be stable: a press and a release in one frame have to keep their file order.
    // Lines for frames 20, 5, 20 come back as 5, then the two 20s as written.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

// Finger 2 becomes PointerId 2, and 0 becomes the mouse.
eng::PointerId PointerOf(const ScriptEvent& e) { return e.finger > 0 ? eng::PointerId(e.finger) : eng::kMousePointer; }

std::optional<std::vector<ScriptEvent>> ReadScriptFile(const std::string& path, std::string* error) {
    eng::FileRead file = eng::ReadRegularFile(path, kMaxScriptBytes);
    if (!file.ok()) {
        *error = "cannot read the input script " + path + ": it " + file.why;
        return std::nullopt;
    }
    std::string why;
    auto events = ParseScript(file.bytes, &why);
    if (!events) *error = path + ": " + why;
    return events;
}

// Gives the line without a line end, which is the caller's to add. A Press of finger 2 at frame 40
// becomes "40 press MainUI/btn finger 2"; for the mouse the suffix is left out, as ParseScript
// expects. The event's `line` is not part of the text.
std::string FormatScriptEvent(const ScriptEvent& e) {
    std::string f = std::to_string(e.frame) + " ";
    const std::string finger = e.finger > 0 ? " finger " + std::to_string(e.finger) : "";
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown: return f + "key down " + eng::KeyName(e.key);
        case ScriptEvent::Kind::KeyUp: return f + "key up " + eng::KeyName(e.key);
        case ScriptEvent::Kind::PadDown: return f + "pad down " + eng::PadButtonName(e.button);
        case ScriptEvent::Kind::PadUp: return f + "pad up " + eng::PadButtonName(e.button);
        case ScriptEvent::Kind::PadAxis:
            return f + "pad axis " + eng::PadAxisName(e.axis) + " " + eng::ShortestText(e.value);
        case ScriptEvent::Kind::Click: return f + "click " + e.path + finger;
        case ScriptEvent::Kind::Press: return f + "press " + e.path + finger;
        case ScriptEvent::Kind::Release: return f + "release " + e.path + finger;
        case ScriptEvent::Kind::Drag:
            return f + "drag " + e.path + " " + eng::ShortestText(e.to.x) + " " + eng::ShortestText(e.to.y) + finger;
        case ScriptEvent::Kind::AppQuit: return f + "app quit";
        case ScriptEvent::Kind::AppPause: return f + "app pause";
        case ScriptEvent::Kind::AppResume: return f + "app resume";
        case ScriptEvent::Kind::AppFocus: return f + "app focus";
    }
    // Each named kind returns above; only a value outside the enum gets here, and gives the bare
    // frame number.
    return f;
}
