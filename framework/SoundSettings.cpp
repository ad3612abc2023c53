/*
 * Converts the stored sound settings to and from JSON and turns volumes into playback gains.
 * Reading starts from the defaults and replaces what it can use, so damaged input still yields
 * usable settings.
 */
#include "framework/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Checked.h"

namespace {

// A volume as stored: a number, held within 0..100 and rounded to a whole step.
int Volume(const nlohmann::json& j, const char* key, int def, std::string* problems) {
    eng::CheckedNumbers read(j);
    float v = float(def);
    read.Float(key, v, 0, 100, eng::CheckedNumbers::OutOfRange::Clamp);
    if (problems)
        for (auto& note : read.Notes()) *problems += (problems->empty() ? "" : "; ") + note;
    // Rounds rather than truncates: 49.6 becomes 50.
    return int(std::lround(v));
}

float Gain(int volume, bool muted) {
    if (muted) return 0;
    // The volume fields are public and may hold a value that FromJson never limited, so the range
    // is enforced again here; 80 gives 0.8 and a gain of 0.64.
    const float v = float(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}

}  // namespace

SoundSettings SoundSettings::FromJson(const nlohmann::json& j, std::string* problems) {
    SoundSettings s;
    if (!j.is_object()) {
        // Null counts as nothing stored yet and is not reported as a problem.
        if (problems && !j.is_null()) *problems = "is not an object";
        return s;
    }
    s.music = Volume(j, "music", s.music, problems);
    s.effects = Volume(j, "effects", s.effects, problems);
    if (auto it = j.find("muted"); it != j.end()) {
        if (it->is_boolean())
            s.muted = it->get<bool>();
        else if (problems)
            *problems += (problems->empty() ? "" : "; ") + std::string("muted is not true or false");
    }
    return s;
}

nlohmann::json SoundSettings::ToJson() const { return {{"music", music}, {"effects", effects}, {"muted", muted}}; }

float SoundSettings::MusicGain() const { return Gain(music, muted); }
float SoundSettings::EffectsGain() const { return Gain(effects, muted); }
