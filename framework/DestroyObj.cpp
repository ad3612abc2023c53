/*
 * Start hands the delay to the world, which removes the object later.
 */
#include "framework/DestroyObj.h"

#include "engine/core/World.h"
#include "engine/res/Resources.h"

void DestroyObj::Load(const nlohmann::json& fields) { timer = eng::tmpl::Float(fields, "timer", timer); }

void DestroyObj::Start() { world().Destroy(&gameObject(), timer); }
