#include "framework/SoundSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// A volume as stored: a number, held within 0..100 and rounded to a whole step.
int Volume(const nlohmann::json& j, const char* key, int def, std::string* problems) {
    auto note = [&](const std::string& what) {
        if (problems) *problems += (problems->empty() ? "" : "; ") + std::string(key) + " " + what;
    };
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) {
        note("is not a number");
        return def;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
        note("is not a number");
        return def;
    }
    if (v < 0 || v > 100) note("is outside 0..100");
    return int(std::lround(std::clamp(v, 0.0, 100.0)));
}

float Gain(int volume, bool muted) {
    if (muted) return 0;
    const float v = float(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}

}  // namespace

SoundSettings SoundSettings::FromJson(const nlohmann::json& j, std::string* problems) {
    SoundSettings s;
    if (!j.is_object()) {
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
