/*
 * Logs the warning for an absent manager, staying quiet while the game world is being cleared.
 */
#include "framework/Managers.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/GameContext.h"

namespace managers {

void ReportMissing(std::string_view name) {
    // With no game world set, the warning is still logged.
    if (eng::World* w = GameWorldOrNull(); w && w->Clearing()) return;
    eng::log::Warning("no " + std::string(name) + " in this world: what needs it does nothing");
}

}  // namespace managers
