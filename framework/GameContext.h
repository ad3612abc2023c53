#pragma once
#include <string>

namespace eng {
class World;
}

/// The world the game runs in. Set when the game world is built (and by tests building their own).
eng::World& GameWorld();
eng::World* GameWorldOrNull();
void SetGameWorld(eng::World* world);
