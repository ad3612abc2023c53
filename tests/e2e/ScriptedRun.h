#pragma once
// One scripted game in the program's own session (no process), its state dumped at chosen steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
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

/// What a headless run of the program is given: `velkaro --headless --seed S [--start] [--autoplay]
/// [--teach] --frames N --input SCRIPT --data-dir DIR`.
struct RunSetup {
    uint64_t seed = 4;
    std::string dataDir;  ///< empty: a fresh folder of the run's own, removed with it
    std::string script;   ///< input script lines, as --input reads them
    bool start = true;
    bool autoplay = false;
    bool teach = false;
    long frames = 60;

    RunSetup& Seed(uint64_t s) { return seed = s, *this; }
    RunSetup& DataDir(std::string d) { return dataDir = std::move(d), *this; }
    RunSetup& Script(std::string s) { return script = std::move(s), *this; }
    RunSetup& FromTitle() { return start = false, *this; }
    RunSetup& Autoplay() { return autoplay = true, *this; }
    RunSetup& Teach(bool t = true) { return teach = t, *this; }
    RunSetup& Frames(long n) { return frames = n, *this; }
};

/// One headless run in the program's own session (no process): the session, its options and its
/// runner, the log kept off the test's output while it lives.
class ScriptedRun {
public:
    explicit ScriptedRun(const RunSetup& setup) : quiet_(), own_(), session_(Config(setup, own_)), run_(Make(setup)) {}
    ~ScriptedRun() { eng::log::SetStderr(true); }
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    GameSession& session() { return session_; }
    Runner& runner() { return run_; }

private:
    struct Quiet {
        Quiet() { eng::log::SetStderr(false); }
    };
    static SessionConfig Config(const RunSetup& setup, const TempDir& own) {
        SessionConfig c;
        c.seed = setup.seed;
        c.dataDir = setup.dataDir.empty() ? own.path() : setup.dataDir;
        c.teach = setup.teach;
        return c;
    }
    Runner Make(const RunSetup& setup) {
        opt_.headless = true;
        opt_.start = setup.start;
        opt_.autoplay = setup.autoplay;
        opt_.frames = setup.frames;
        std::string error;
        auto events = ParseScript(setup.script, &error);
        EXPECT_TRUE(events) << error;
        return Runner(session_, opt_, events ? *events : std::vector<ScriptEvent>{}, nullptr);
    }

    Quiet quiet_;
    TempDir own_;
    GameSession session_;
    Options opt_;
    Runner run_;
};

/// The state dumped after each of `at` steps of one run of `script` (as --frames N would dump it),
/// from the title or, with `start`, from a level started at once.
inline std::map<long, nlohmann::json> DumpsAt(const std::string& script, std::set<long> at, bool start = true,
                                              uint64_t seed = 4) {
    RunSetup setup = RunSetup{}.Seed(seed).Script(script).Frames(*at.rbegin());
    if (!start) setup.FromTitle();
    ScriptedRun r(setup);
    Runner& run = r.runner();
    std::map<long, nlohmann::json> dumps;
    for (;;) {
        if (at.count(run.frame())) dumps[run.frame()] = r.session().Dump();
        if (run.Done()) break;
        run.Step();
    }
    return dumps;
}

/// The HUD's pause panel is open in the dump.
inline bool PausePanelShown(const nlohmann::json& dump) {
    auto hud = Screen(dump, "MainUI");
    return hud.is_object() && hud["texts"].contains("bg/content/title");
}

}  // namespace e2e
