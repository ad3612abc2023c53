/*
 * Converts the player's controls, move timing, motion, palette and text size between the settings
 * object and typed values. FromJson starts from the defaults and overwrites them member by member,
 * so one bad member does not cost the player the others. The helpers share one `problems` string,
 * to which each appends what it refused. Controls are the strictest part: an action is taken whole
 * or not at all, and the finished set is checked for clashes before it is accepted. ToJson writes
 * the same member names that FromJson looks up, so the two must change together.
 */
#include "framework/PlayerSettings.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Checked.h"
#include "engine/input/Input.h"

namespace {

// Indexed by the enum's value, so the order must follow the enum. The assertion catches a missing
// name but not two swapped ones. These names are also the stored form: renaming one makes existing
// settings fall back to the default.
constexpr const char* kMotionNames[] = {"full", "reduced", "off"};
static_assert(std::size(kMotionNames) == size_t(MotionLevel::Count));
constexpr const char* kPaletteNames[] = {"default", "redgreen", "blueyellow", "contrast"};
static_assert(std::size(kPaletteNames) == size_t(Palette::Count));

// Joins the notes with "; " and accepts a null `problems`, so callers need not check for one.
void Add(std::string* problems, const std::string& what) {
    if (problems) *problems += (problems->empty() ? "" : "; ") + what;
}

// A name of `names` stored at `key`, into `field`; anything else keeps the default and is noted.
template <class E, size_t N>
void Named(const nlohmann::json& obj, const char* key, const char* const (&names)[N], E& field, const char* what,
           std::string* problems) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string())
        for (size_t i = 0; i < N; ++i)
            if (*it == names[i]) {
                // The position in the table is the enum's value: "reduced" is found at 1 and gives
                // MotionLevel::Reduced.
                field = E(i);
                return;
            }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Add(problems, std::string(what) + " " + eng::Describe(*it) + " is not one of " + list);
}

// One action's keys and buttons as stored; nullopt (noted) when a name is unknown, a reserved key or
// more than the slots hold.
std::optional<eng::Bindings::Of> ReadOf(const nlohmann::json& j, const std::string& action, eng::Bindings::Of of,
                                        std::string* problems) {
    if (!j.is_object()) {
        Add(problems, "the controls of " + action + " are not an object");
        return std::nullopt;
    }
    // Fills one kind of slot, keys or buttons. An absent list is fine and keeps the slots `of`
    // came with; false means the stored list was refused.
    auto list = [&](const char* key, auto& slots, auto parse) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        // Clears the defaults first, so a list shorter than the slots leaves the rest empty
        // instead of mixing in default keys.
        slots = {};
        if (!it->is_array() || it->size() > slots.size()) {
            Add(problems, "the " + std::string(key) + " of " + action + " are not a list of at most " +
                              std::to_string(slots.size()));
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& v = (*it)[i];
            // A null holds its place: [null, "LEFT"] leaves the first slot empty and puts LEFT in
            // the second.
            if (v.is_null()) continue;
            auto parsed = v.is_string() ? parse(v.get<std::string>()) : std::nullopt;
            if (!parsed) {
                Add(problems, "the " + std::string(key) + " of " + action + " hold " + eng::Describe(v) +
                                  ", which is no name the game knows");
                return false;
            }
            slots[i] = *parsed;
        }
        return true;
    };
    auto key = [](const std::string& n) -> std::optional<eng::Key> {
        auto k = eng::KeyFromName(n);
        // A reserved key is treated like an unknown name, so stored settings cannot bind it to an
        // action.
        return k && !eng::Bindings::Reserved(*k) ? k : std::nullopt;
    };
    auto button = [](const std::string& n) { return eng::PadButtonFromName(n); };
    // `of` is a copy, so a failure in either list drops the half-filled result and the caller's
    // bindings for this action stay as they were.
    if (!list("keys", of.keys, key) || !list("buttons", of.buttons, button)) return std::nullopt;
    return of;
}

// Two actions that may not share a key or a button share one.
bool Clashes(const eng::Bindings& b) {
    // Visits each pair of actions once, with j above i.
    for (size_t i = 0; i < size_t(eng::Action::Count); ++i)
        for (size_t j = i + 1; j < size_t(eng::Action::Count); ++j) {
            if (!eng::ActionsConflict(eng::Action(i), eng::Action(j))) continue;
            // Empty slots are skipped, since two of them would compare equal and look like a
            // shared key.
            for (auto& k : b.of[i].keys)
                if (k && std::find(b.of[j].keys.begin(), b.of[j].keys.end(), k) != b.of[j].keys.end()) return true;
            for (auto& p : b.of[i].buttons)
                if (p && std::find(b.of[j].buttons.begin(), b.of[j].buttons.end(), p) != b.of[j].buttons.end())
                    return true;
        }
    return false;
}

eng::Bindings ReadBindings(const nlohmann::json& j, std::string* problems) {
    // Actions that the object leaves out keep these bindings.
    eng::Bindings b = eng::Bindings::Defaults();
    if (!j.is_object()) {
        Add(problems, "the controls are not an object");
        return b;
    }
    for (auto& [name, value] : j.items()) {
        auto action = eng::ActionFromName(name);
        if (!action) {
            Add(problems, "the controls name an action \"" + name + "\" the game does not have");
            continue;
        }
        if (auto of = ReadOf(value, name, b.of[size_t(*action)], problems)) b.of[size_t(*action)] = *of;
    }
    // Checked once all actions are in, because a stored key may clash with the default of an
    // action that was not stored. One clash puts every action back to its default, as nothing
    // tells which of the two should give way.
    if (Clashes(b)) {
        Add(problems, "the controls give one key or button to two actions");
        return eng::Bindings::Defaults();
    }
    return b;
}

// Starts from the defaults of 100 ms. Notes on bad numbers stay in `read`, which the caller
// empties after both timings have gone through it.
MoveRepeat ReadRepeat(const char* delayKey, const char* repeatKey, eng::CheckedNumbers& read) {
    MoveRepeat r;
    read.Int(delayKey, r.delay, MoveRepeat::kMinDelay, MoveRepeat::kMaxDelay);
    read.Int(repeatKey, r.repeat, MoveRepeat::kMinRepeat, MoveRepeat::kMaxRepeat);
    return r;
}

}  // namespace

// Count and anything above it give "?" instead of reading past the table. No table holds "?", so
// reading it back keeps the default.
const char* MotionLevelName(MotionLevel m) { return m < MotionLevel::Count ? kMotionNames[size_t(m)] : "?"; }

const char* PaletteName(Palette p) { return p < Palette::Count ? kPaletteNames[size_t(p)] : "?"; }

PlayerSettings PlayerSettings::FromJson(const nlohmann::json& j, std::string* problems) {
    PlayerSettings s;
    if (!j.is_object()) return s;  // the sound's reader says so
    if (auto it = j.find("controls"); it != j.end()) s.bindings = ReadBindings(*it, problems);
    if (auto it = j.find("handling"); it != j.end()) {
        if (it->is_object()) {
            eng::CheckedNumbers read(*it, eng::CheckedNumbers::Whole::IntegersOnly);
            s.move = ReadRepeat("moveDelay", "moveRepeat", read);
            s.softDrop = ReadRepeat("softDropDelay", "softDropRepeat", read);
            for (auto& note : read.Notes()) Add(problems, "handling: " + note);
        } else {
            Add(problems, "the handling is not an object");
        }
    }
    if (auto it = j.find("motion"); it != j.end()) {
        if (it->is_object()) {
            Named(*it, "shake", kMotionNames, s.shake, "the shake", problems);
            Named(*it, "flash", kMotionNames, s.flash, "the flashes", problems);
            Named(*it, "particles", kMotionNames, s.particles, "the particles", problems);
        } else {
            Add(problems, "the motion is not an object");
        }
    }
    // Looked up in the settings object itself, not in a group such as "motion".
    Named(j, "palette", kPaletteNames, s.palette, "the palette", problems);
    if (auto it = j.find("textSize"); it != j.end()) {
        const auto& sizes = PlayerSettings::kTextSizes;
        // The type is tested before get: 125 is accepted, while 125.0 and "125" are refused and
        // noted. The comparison is made in 64 bits, ahead of the narrowing to int.
        if (it->is_number_integer() &&
            std::find(std::begin(sizes), std::end(sizes), it->get<int64_t>()) != std::end(sizes))
            s.textSize = int(it->get<int64_t>());
        else
            Add(problems, "the text size " + eng::Describe(*it) + " is not one of 100, 125, 150");
    }
    return s;
}

// Writes the form ReadBindings takes: one member per action, each with its keys and its buttons.
nlohmann::json PlayerSettings::BindingsToJson(const eng::Bindings& b) {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < size_t(eng::Action::Count); ++i) {
        nlohmann::json keys = nlohmann::json::array(), buttons = nlohmann::json::array();
        // Every slot, an empty one as null, so that each key stays in its place.
        for (auto& k : b.of[i].keys) keys.push_back(k ? nlohmann::json(eng::KeyName(*k)) : nlohmann::json(nullptr));
        for (auto& p : b.of[i].buttons)
            buttons.push_back(p ? nlohmann::json(eng::PadButtonName(*p)) : nlohmann::json(nullptr));
        out[eng::ActionName(eng::Action(i))] = {{"keys", keys}, {"buttons", buttons}};
    }
    return out;
}

// Writes all five members, defaults included, so a later change of a default does not reach a
// player whose settings were stored.
nlohmann::json PlayerSettings::ToJson() const {
    return {{"controls", BindingsToJson(bindings)},
            {"handling",
             {{"moveDelay", move.delay},
              {"moveRepeat", move.repeat},
              {"softDropDelay", softDrop.delay},
              {"softDropRepeat", softDrop.repeat}}},
            {"motion",
             {{"shake", MotionLevelName(shake)},
              {"flash", MotionLevelName(flash)},
              {"particles", MotionLevelName(particles)}}},
            {"palette", PaletteName(palette)},
            {"textSize", textSize}};
}
