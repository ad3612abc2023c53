#pragma once
// What a hand-built game test world needs: the asset store and a silent audio backend, declared before
// the world because its teardown still loads and plays; every component type registered; and the world
// made the game's world for as long as the fixture lives.
#include <cstdint>

#include "app/GameSession.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/res/Resources.h"
#include "framework/GameContext.h"

struct GameTestServices {
    eng::Resources res{VELKARO_ASSET_DIR};
    eng::NullAudio audio;
    eng::World w;

    explicit GameTestServices(uint64_t seed) : w(seed) {
        w.resources = &res;
        w.audio = &audio;
        SetGameWorld(&w);
        RegisterAllComponents();
    }
    ~GameTestServices() {
        w.Clear();
        if (GameWorldOrNull() == &w) SetGameWorld(nullptr);
    }
    GameTestServices(const GameTestServices&) = delete;
    GameTestServices& operator=(const GameTestServices&) = delete;
};
