/*
 * Routine calls are forwarded to the world's scheduler with this component as the key, so it must
 * be attached to an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace eng {

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }

// The owner test makes an unattached component answer false; world() has no such test.
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::StartRoutine(std::string name, Routine routine) {
    world().routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) { world().routines().Stop(this, name, false); }

void Component::StopAllRoutines() { world().routines().Stop(this, {}, true); }

bool Component::IsRoutineRunning(std::string_view name) const { return world().routines().IsRunning(this, name); }

}  // namespace eng
