// The music under the effects: a level's loop sounds all the time, so at the mixer's music level it
// must sit clearly below what a typical effect sounds like, or the effects drown in it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/SoundSettings.h"
#include "tests/content/ContentScan.h"

namespace {

// Root mean square of a 16-bit PCM file in dB below full scale; nullopt when it does not decode.
std::optional<double> RmsDb(const std::string& name) {
    const std::string file = (content::AssetDir() / "Sounds" / (name + ".wav")).string();
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return std::nullopt;
    double sum = 0;
    size_t n = 0;
    if (wav.format == AUDIO_S16LSB)
        for (Uint32 i = 0; i + 1 < len; i += 2, ++n) {
            const double x = double(int16_t(uint16_t(buf[i] | (buf[i + 1] << 8)))) / 32768.0;
            sum += x * x;
        }
    SDL_FreeWAV(buf);
    if (n == 0) return std::nullopt;
    return 10 * std::log10(std::max(1e-12, sum / double(n)));
}

}  // namespace

TEST(SoundLevels, TheMusicSitsWellUnderATypicalEffect) {
    std::vector<double> effects;
    for (const char* e : {"mark_02", "puzzle_token_match_1", "swish_4", "qubodup-megaswosh2", "explodemini", "fireball",
                          "fast_simple_chop", "dodge", "purchase_item", "btn", "pop"}) {
        auto db = RmsDb(e);
        ASSERT_TRUE(db) << e << " does not decode as 16-bit PCM";
        effects.push_back(*db);
    }
    std::sort(effects.begin(), effects.end());
    const double typical = effects[effects.size() / 2];
    const double gainDb = 20 * std::log10(double(SoundSettings{}.MusicGain() / SoundSettings{}.EffectsGain()));
    for (const char* music : {"bgm2", "login"}) {
        auto db = RmsDb(music);
        ASSERT_TRUE(db) << music << " does not decode as 16-bit PCM";
        EXPECT_LE(*db + gainDb, typical - 6)
            << music << " plays at " << *db + gainDb << " dBFS RMS against a typical effect's " << typical;
    }
}
