/*
 * Gives each test a preference store of its own and advances the world only when asked. SetUp
 * creates the folder, opens the store in it and lends it to the world; TearDown undoes this in an
 * order that keeps the store alive while the world is emptied.
 */
#pragma once
// A headless world for the framework tests, with a preference store in a fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/RegisterModules.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "framework/GameContext.h"
#include "framework/Register.h"
#include "tests/support/TestWorld.h"

class FrameworkTestWorld : public ::testing::Test, protected TestWorld {
protected:
    FrameworkTestWorld() : TestWorld(3) {}
    std::string dataDir;
    std::unique_ptr<eng::Prefs> prefs;

    void SetUp() override {
        eng::log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkaro-fw-XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl holds the real path only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        prefs = std::make_unique<eng::Prefs>(dataDir);
        w.prefs = prefs.get();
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
