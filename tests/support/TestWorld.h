#pragma once
// One builder for the test worlds: the services of GameTestServices, and the parts of the game's world
// that a test asks for, each made as the game's templates make it (a manager on its own object under
// "Managers", the board under "Board", the canvases from their templates). Parts are made in the order
// they are asked for, so a test keeps the creation order (and so the frame order) that it relies on.
#include <cstdint>

#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/AudioManager.h"
#include "framework/GameWorld.h"
#include "framework/SettingsManager.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"
#include "tests/support/GameTestServices.h"

struct TestWorld : GameTestServices {
    explicit TestWorld(uint64_t seed) : GameTestServices(seed) {}

    /// Where the game's scene puts the board, and its scale.
    static constexpr eng::Vec3 kBoardPlace{-3.72f, 3.64f, 0};
    static constexpr float kBoardScale = 0.62f;

    /// "Board" with its MapManager at `place`, scaled by `scale`; no cells until InitMap.
    MapManager* MakeBoard(eng::Vec3 place = kBoardPlace, float scale = kBoardScale) {
        eng::GameObject* board = w.CreateObject("Board");
        board->SetLocalPosition(place);
        board->SetLocalScale({scale, scale, 1});
        return board->AddComponent<MapManager>();
    }
    /// The upgrade table and the player's progress, reset as at start-up; with `init` false, as the
    /// game makes them before its first frame (the progress holds nothing until Init).
    RoleManaager* MakeProgress(bool init = true) {
        Manager<GameConfig>("GameConfig");
        RoleManaager* role = Manager<RoleManaager>("RoleManaager");
        if (init) role->Init();
        return role;
    }
    /// The audio manager with its music player bound.
    AudioManager* MakeAudio() {
        eng::GameObject* obj = w.CreateObject("AudioManager", Managers());
        obj->AddComponent<eng::AudioSource>();
        auto* manager = obj->AddComponent<AudioManager>();
        manager->Init();
        return manager;
    }
    GameManager* MakeGame() { return Manager<GameManager>("GameManager"); }
    SettingsManager* MakeSettings() { return Manager<SettingsManager>("SettingsManager"); }
    EnemyManager* MakeEnemies() { return Manager<EnemyManager>("EnemyManager"); }
    /// The two canvases and the screen manager (pointer dispatch needs eng::InstallEngineSystems too).
    UIManager* MakeScreens() {
        res.Instantiate(w, "World/Canvas", nullptr);
        res.Instantiate(w, "World/DynamicCanvas", nullptr);
        return Manager<UIManager>("UIManager");
    }
    /// The whole starting world as the program builds it, and its first frame (progress reset, the
    /// title screen open).
    void MakeWholeGame() {
        eng::InstallEngineSystems(w);
        BuildGameWorld(w);
        w.Step();
    }

private:
    eng::Ref<eng::GameObject> managers_;
    eng::GameObject* Managers() {
        if (!managers_.Get()) managers_ = w.CreateObject("Managers");
        return managers_.Get();
    }
    template <class T>
    T* Manager(const char* name) {
        return w.CreateObject(name, Managers())->AddComponent<T>();
    }
};
