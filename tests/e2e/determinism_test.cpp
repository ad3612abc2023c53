// Determinism, pinned: fixed runs of the computer player, hashed every 600 frames (the dumped board,
// piece, player and boss, and the game's named sounds started in those 600 frames, each with its
// frame) and held against the hashes kept in autoplay_hashes.txt beside this file. Sounds of the
// game's own feedback may come and go; the named ones must keep their frames.
// When a change of behaviour is meant, rewrite the file and commit it with the change (README, "Test"):
//   VELKARO_UPDATE_HASHES=1 build/dev/tests/test_e2e --gtest_filter='*Determinism*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/log/Log.h"
#include "tests/e2e/Harness.h"

namespace {

constexpr long kFrames = 20000;
constexpr long kEvery = 600;

const std::string kHashFile = (std::filesystem::path(__FILE__).parent_path() / "autoplay_hashes.txt").string();

/// One line per checked frame: the frame, the hash of the state there and the hash of the named sounds
/// started since the checked frame before.
struct Pinned {
    std::string state, sounds;
};
using Hashes = std::map<long, Pinned>;

// The sounds the game's rules name, played by the rules at their moments (the music is not an effect).
const std::set<std::string> kNamedSounds = {
    "mark_02",  "puzzle_token_match_1", "swish_4", "qubodup-megaswosh2", "explodemini",
    "fireball", "fast_simple_chop",     "dodge",   "purchase_item",      "btn",
    "pop"};

std::string Fnv(const std::string& text) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string StateHash(const nlohmann::json& dump) {
    std::string text;
    for (const char* key : {"board", "piece", "player", "boss"})
        text += dump[key].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return Fnv(text);
}

/// The named sounds of the dump's effects started after frame `since`, one "<frame> <name>" a line, in
/// the order they started. The dump keeps the last 200 effects: it must reach back far enough.
std::string NamedSoundsSince(const nlohmann::json& dump, long since) {
    const auto& effects = dump["effects"];
    EXPECT_TRUE(effects.size() < 200 || effects[0]["frame"].get<long>() <= since + 1)
        << "the dump's effects at frame " << dump["frame"] << " do not reach back to frame " << since + 1;
    std::string text;
    for (const auto& e : effects) {
        const long frame = e["frame"].get<long>();
        const std::string name = e["name"].get<std::string>();
        if (frame > since && kNamedSounds.count(name)) text += std::to_string(frame) + " " + name + "\n";
    }
    return text;
}

/// The run the program makes with --headless --seed S --start --autoplay --frames 20000.
Hashes Play(uint64_t seed) {
    e2e::TempDir dir;
    Options opt;
    opt.headless = true;
    opt.seed = seed;
    opt.start = true;
    opt.autoplay = true;
    opt.frames = kFrames;
    SessionConfig cfg;
    cfg.seed = seed;
    cfg.dataDir = dir.path();
    GameSession session(cfg);
    Runner run(session, opt, {}, nullptr);
    Hashes out;
    std::string sounds;  // named sounds since the last checked frame
    long heard = 0;      // frame up to which they were gathered
    while (!run.Done()) {
        run.Step();
        const bool check = run.frame() % kEvery == 0 || run.frame() == kFrames;
        // Every 100 frames, so that the dump's last 200 effects always reach back to the last look.
        if (!check && run.frame() % 100 != 0) continue;
        const nlohmann::json dump = session.Dump();
        sounds += NamedSoundsSince(dump, heard);
        heard = run.frame();
        if (!check) continue;
        out[run.frame()] = {StateHash(dump), Fnv(sounds)};
        sounds.clear();
    }
    return out;
}

/// Every seed's pinned hashes, from lines "<seed> <frame> <hash>"; '#' starts a comment.
std::map<uint64_t, Hashes> ReadPinned() {
    std::map<uint64_t, Hashes> pinned;
    std::ifstream in(kHashFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint64_t seed = 0;
        long frame = 0;
        Pinned hash;
        if (fields >> seed >> frame >> hash.state >> hash.sounds) pinned[seed][frame] = hash;
    }
    return pinned;
}

void WritePinned(const std::map<uint64_t, Hashes>& pinned) {
    std::ofstream out(kHashFile, std::ios::trunc);
    out << "# <seed> <frame> <hash of the dumped board, piece, player and boss> <hash of the named sounds started\n"
           "# since the frame before, each with its frame>, from\n"
           "# velkaro --headless --seed <seed> --start --autoplay --frames 20000, checked by determinism_test.cpp.\n";
    for (auto& [seed, hashes] : pinned)
        for (auto& [frame, hash] : hashes)
            out << seed << ' ' << frame << ' ' << hash.state << ' ' << hash.sounds << '\n';
}

class Determinism : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Determinism, AutoplayRunKeepsItsPinnedStateEvery600Frames) {
    const uint64_t seed = GetParam();
    eng::log::SetStderr(false);
    const Hashes played = Play(seed);
    eng::log::SetStderr(true);
    ASSERT_EQ(played.size(), size_t(kFrames / kEvery + 1));

    std::map<uint64_t, Hashes> pinned = ReadPinned();
    if (std::getenv("VELKARO_UPDATE_HASHES")) {
        pinned[seed] = played;
        WritePinned(pinned);
        GTEST_SKIP() << "rewrote the hashes of seed " << seed << " in " << kHashFile;
    }
    const Hashes& want = pinned[seed];
    ASSERT_FALSE(want.empty()) << "no hashes for seed " << seed << " in " << kHashFile;
    for (auto& [frame, hash] : played) {
        auto it = want.find(frame);
        ASSERT_TRUE(it != want.end() && it->second.state == hash.state)
            << "seed " << seed << " plays differently from frame " << frame
            << " on (the board, piece, player or boss). If the change of behaviour is meant, rewrite the hashes: "
               "VELKARO_UPDATE_HASHES=1 build/dev/tests/test_e2e --gtest_filter='*Determinism*'";
        ASSERT_EQ(it->second.sounds, hash.sounds)
            << "seed " << seed << ": the named sounds of the 600 frames up to frame " << frame
            << " start at other frames, or others play. If that is meant, rewrite the hashes as above.";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Determinism, ::testing::Values(1, 2, 3, 7, 11),
                         [](const ::testing::TestParamInfo<uint64_t>& p) { return "seed" + std::to_string(p.param); });

}  // namespace
