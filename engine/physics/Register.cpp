/*
 * Binds five component classes to the names templates use; for the three physics ones the string
 * equals what the class's own TypeName returns.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterModules.h"
#include "engine/res/Resources.h"

namespace eng {

void RegisterPhysicsAnimAudioComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Animator>("Animator");
    r.Register<Rigidbody2D>("Rigidbody2D");
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<CapsuleCollider2D>("CapsuleCollider2D");
    r.Register<AudioSource>("AudioSource");
}

}  // namespace eng
