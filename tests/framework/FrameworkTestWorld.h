#pragma once
// A headless world for the framework tests, with a preference store in a fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/RegisterModules.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "framework/GameContext.h"
#include "framework/Register.h"

class FrameworkTestWorld : public ::testing::Test {
protected:
    std::string dataDir;
    std::unique_ptr<eng::Prefs> prefs;
    eng::Resources res{VELKARO_ASSET_DIR};
    eng::NullAudio audio;
    eng::World w{3};

    void SetUp() override {
        eng::log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkaro-fw-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        prefs = std::make_unique<eng::Prefs>(dataDir);
        w.resources = &res;
        w.audio = &audio;
        w.prefs = prefs.get();
        SetGameWorld(&w);
        eng::RegisterEngineComponents();
        eng::RegisterPhysicsAnimAudioComponents();
        RegisterFrameworkComponents();
    }

    void TearDown() override {
        w.Clear();
        SetGameWorld(nullptr);
        std::filesystem::remove_all(dataDir);
        eng::log::SetStderr(true);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
};
