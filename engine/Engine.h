#pragma once

namespace eng {

class World;

/// Registers every engine component type (SpriteRenderer, Camera, ParticleBurst, CameraShake, Animator, Rigidbody2D,
/// colliders, AudioSource, RectTransform, Canvas, Image, Text, Button) with the template registry. Idempotent.
void RegisterEngineComponents();
/// Installs the engine's per-step systems into a world: UI pointer dispatch, the pad's focus and sprite visibility
/// (physics installs itself with the first body).
void InstallEngineSystems(World& world);

}  // namespace eng
