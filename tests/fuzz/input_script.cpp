// The input-script parser. A script it takes, written back event by event as --record writes it,
// reads as the same events (script -> record -> script); one it refuses says which line.
#include <cmath>
#include <cstring>
#include <string>

#include "app/Script.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Compares the bytes, not the values: 0.0 and -0.0 count as different, and a NaN equals itself. A
// sign or a last digit lost in the written text therefore shows.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto events = ParseScript(std::string(AsText(data, size)), &error);
    if (!events) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    std::string recorded;
    for (auto& e : *events) {
        FUZZ_CHECK(e.frame >= 0 && e.frame <= kMaxScriptFrame);
        // A NaN fails both comparisons, so it breaks the property just as a value out of range
        // does.
        if (e.kind == ScriptEvent::Kind::PadAxis) FUZZ_CHECK(e.value >= -1 && e.value <= 1);
        if (e.kind == ScriptEvent::Kind::Drag)
            FUZZ_CHECK(std::isfinite(e.to.x) && std::isfinite(e.to.y) && std::fabs(e.to.x) <= kMaxDragDistance &&
                       std::fabs(e.to.y) <= kMaxDragDistance);
        recorded += FormatScriptEvent(e) + "\n";
    }
    auto replayed = ParseScript(recorded, &error);
    FUZZ_CHECK(replayed.has_value());
    // The sizes must agree before the loop below uses one index for both lists.
    FUZZ_CHECK(replayed->size() == events->size());
    for (size_t i = 0; i < events->size(); ++i) {
        const ScriptEvent &a = (*events)[i], &b = (*replayed)[i];
        // These fields are compared for every kind. The ones below are compared only for the kinds
        // that use them.
        FUZZ_CHECK(a.frame == b.frame && a.kind == b.kind && a.path == b.path && a.finger == b.finger);
        if (a.kind == ScriptEvent::Kind::KeyDown || a.kind == ScriptEvent::Kind::KeyUp) FUZZ_CHECK(a.key == b.key);
        if (a.kind == ScriptEvent::Kind::ActionDown || a.kind == ScriptEvent::Kind::ActionUp)
            FUZZ_CHECK(a.action == b.action);
        if (a.kind == ScriptEvent::Kind::PadDown || a.kind == ScriptEvent::Kind::PadUp)
            FUZZ_CHECK(a.button == b.button);
        if (a.kind == ScriptEvent::Kind::PadAxis) FUZZ_CHECK(a.axis == b.axis && SameBits(a.value, b.value));
        if (a.kind == ScriptEvent::Kind::Drag) FUZZ_CHECK(SameBits(a.to.x, b.to.x) && SameBits(a.to.y, b.to.y));
    }
    return 0;
}
