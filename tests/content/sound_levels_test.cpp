// The music under the effects: a level's loop sounds all the time, so at the mixer's music level it
// must sit clearly below what a typical effect sounds like, or the effects drown in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/SoundSettings.h"
#include "tests/content/ContentScan.h"

namespace {

// Root mean square of a shipped sound in dB below full scale; nullopt when it does not decode.
std::optional<double> RmsDb(const std::string& name) {
    auto file = content::AssetDir() / "Sounds" / (name + ".wav");
    if (!std::filesystem::exists(file)) file.replace_extension(".ogg");
    std::string error;
    const auto sound = content::DecodeSound(file, &error);
    if (!sound || sound->samples.empty()) return std::nullopt;
    double sum = 0;
    for (float x : sound->samples) sum += double(x) * x;
    return 10 * std::log10(std::max(1e-12, sum / double(sound->samples.size())));
}

}  // namespace

TEST(SoundLevels, TheMusicSitsWellUnderATypicalEffect) {
    std::vector<double> effects;
    for (const char* e : {"mark_02", "puzzle_token_match_1", "swish_4", "qubodup-megaswosh2", "explodemini", "fireball",
                          "fast_simple_chop", "dodge", "purchase_item", "btn", "pop"}) {
        auto db = RmsDb(e);
        ASSERT_TRUE(db) << e << " does not decode";
        effects.push_back(*db);
    }
    std::sort(effects.begin(), effects.end());
    const double typical = effects[effects.size() / 2];
    const double gainDb = 20 * std::log10(double(SoundSettings{}.MusicGain() / SoundSettings{}.EffectsGain()));
    for (const char* music : {"bgm2", "login"}) {
        auto db = RmsDb(music);
        ASSERT_TRUE(db) << music << " does not decode";
        EXPECT_LE(*db + gainDb, typical - 6)
            << music << " plays at " << *db + gainDb << " dBFS RMS against a typical effect's " << typical;
    }
}
