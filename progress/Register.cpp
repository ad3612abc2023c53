/*
 * Enters the two progress component types in the engine's registry, each under its class name.
 */
#include "progress/Register.h"

#include "engine/res/Resources.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"

void RegisterProgressComponents() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<RoleManaager>("RoleManaager");
    r.Register<GameConfig>("GameConfig");
}
