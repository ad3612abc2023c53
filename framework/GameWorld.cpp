#include "framework/GameWorld.h"

#include "engine/core/World.h"
#include "engine/res/Resources.h"

void BuildGameWorld(eng::World& world) {
    if (!world.resources) throw eng::ResourceError("World/", "no resource store");
    // Order matters: the screen manager finds the canvases, the managers find the board.
    for (const char* path : {"World/Canvas", "World/DynamicCanvas", "World/Camera", "World/Scene", "World/Managers"})
        world.resources->Instantiate(world, path, nullptr);
}
