/*
 * Holds one process-wide pointer to the current world without owning it; GameWorld throws while it
 * is null.
 */
#include "framework/GameContext.h"

#include <stdexcept>

namespace {
eng::World* g_world = nullptr;
}

eng::World& GameWorld() {
    if (!g_world) throw std::logic_error("no game world");
    return *g_world;
}
eng::World* GameWorldOrNull() { return g_world; }
void SetGameWorld(eng::World* world) { g_world = world; }
