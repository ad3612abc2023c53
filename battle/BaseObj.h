#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody2D;
class CapsuleCollider2D;
class Animator;
class AudioSource;
struct AudioClip;
}  // namespace eng

/// A soldier sent by a cleared row: falls to the ground, runs at the nearest enemy and, on touching
/// it, deals the damage of the current soldier level and leaves the game.
class BaseObj : public eng::Component {
public:
    std::string_view TypeName() const override { return "BaseObj"; }
    void Start() override;
    void Update(float dt) override;
    void OnCollisionEnter(const eng::Collision& other) override;
    void OnBecameInvisible() override;

    eng::Animator* ani = nullptr;
    /// Set once the soldier has touched the ground; from then on it runs.
    bool isGround = false;
    /// The enemy's object chosen at the first frame.
    eng::Ref<eng::GameObject> target;
    std::shared_ptr<eng::AudioClip> hitClip;
    eng::AudioSource* source = nullptr;

    /// True when the horizontal scale is positive: the artwork then faces smaller x.
    bool IsRight() const;
    /// Mirrors the soldier by negating its horizontal scale.
    void Flip();
    /// Builds the template "Model/" + name at the top level, placed at world position `pos`.
    void CreateEffect(const std::string& name, eng::Vec3 pos);

    /// World units per second along the ground.
    static constexpr float kRunSpeed = 2.0f;
    /// World units a running soldier is drawn below its body: on the ground in front of the board.
    static constexpr float kDrawnBelow = 0.42f;

private:
    /// The soldier's picture fades out over `seconds` (it reached a boss that takes no more hits).
    void FadeOut(float seconds);
    eng::Rigidbody2D* body = nullptr;
    eng::CapsuleCollider2D* cap = nullptr;
    // Contacts are queued per fixture pair; a soldier strikes once however many arrive in one step.
    bool struck = false;
};
