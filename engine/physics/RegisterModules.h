#pragma once

namespace eng {

/// Registers Animator, Rigidbody2D, BoxCollider2D, CapsuleCollider2D and AudioSource with the template
/// registry under those type names. Idempotent.
void RegisterPhysicsAnimAudioComponents();

}  // namespace eng
