/*
 * Fills the shared component registry with the engine's types by name, once per process, and gives
 * a world the systems that dispatch UI input, move focus, run physics and handle sprite
 * visibility.
 */
#include "engine/Engine.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterModules.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Ui.h"

namespace eng {

void RegisterEngineComponents() {
    // The registry is shared between worlds, so one pass is enough and later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = ComponentRegistry::Get();

    // render
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Camera>("Camera");

    // fx
    r.Register<ParticleBurst>("ParticleBurst");
    r.Register<CameraShake>("CameraShake");

    // ui
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");

    // anim, physics, audio
    RegisterPhysicsAnimAudioComponents();
}

void InstallEngineSystems(World& world) {
    // A UI or focus system already in the world is kept, so a second call does not add another.
    if (!world.GetSystem<UiSystem>()) world.AddSystem(std::make_unique<UiSystem>());
    if (!world.GetSystem<FocusSystem>()) world.AddSystem(std::make_unique<FocusSystem>());
    PhysicsSystem::Of(world);  // before visibility, so bodies have moved when it looks
    InstallVisibilitySystem(world);
}

}  // namespace eng
