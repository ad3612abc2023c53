#pragma once
// One scripted game in the program's own session (no process), its state dumped at chosen steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/SaveData.h"
#include "tests/e2e/Harness.h"

namespace e2e {

/// A save record that puts the player at `level` of `cycle`, the soldiers at level 1 and the fall at 1 s.
inline SaveData RecordAt(int level, int cycle = 1) {
    SaveData d;
    d.Level = level;
    d.Pericycle = cycle;
    d.ShowPericycle = cycle;
    d.SoldierLv = 1;
    d.downTime = 1;
    return d;
}

/// Stores `d` as the save record of the data folder `dir`.
inline void StoreRecord(const std::string& dir, const SaveData& d) {
    eng::Prefs prefs(dir);
    prefs.SetString("saveData", d.ToJson());
}

/// The state dumped after each of `at` steps of one run of `script` (as --frames N would dump it),
/// from the title or, with `start`, from a level started at once.
inline std::map<long, nlohmann::json> DumpsAt(const std::string& script, std::set<long> at, bool start = true,
                                              uint64_t seed = 4) {
    eng::log::SetStderr(false);
    TempDir dir;
    std::string error;
    auto events = ParseScript(script, &error);
    EXPECT_TRUE(events) << error;
    SessionConfig c;
    c.seed = seed;
    c.dataDir = dir.path();
    GameSession s(c);
    Options opt;
    opt.headless = true;
    opt.start = start;
    opt.frames = *at.rbegin();
    Runner run(s, opt, events ? *events : std::vector<ScriptEvent>{}, nullptr);
    std::map<long, nlohmann::json> dumps;
    for (;;) {
        if (at.count(run.frame())) dumps[run.frame()] = s.Dump();
        if (run.Done()) break;
        run.Step();
    }
    eng::log::SetStderr(true);
    return dumps;
}

/// The HUD's pause panel is open in the dump.
inline bool PausePanelShown(const nlohmann::json& dump) {
    auto hud = Screen(dump, "MainUI");
    return hud.is_object() && hud["texts"].contains("bg/content/title");
}

}  // namespace e2e
