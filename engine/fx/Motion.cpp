/*
 * Rations how many sprite flashes begin within a second and fades the ones let through. Flash
 * first asks the world's single Motion; only when that agrees does a tween bring the sprite's
 * flash down from `strength` to zero.
 */
#include "engine/fx/Motion.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace eng::fx {

bool Motion::TakeFlash(double now) {
    const int most = std::clamp(flashesPerSecond, 0, kMaxFlashesPerSecond);
    if (most == 0) return false;
    if (!starts_.empty() && now - starts_.back() < World::kStep / 2) return true;  // the same step's flash
    while (!starts_.empty() && now - starts_.front() >= 1.0 - World::kStep / 2) starts_.pop_front();
    if (int(starts_.size()) >= most) return false;
    starts_.push_back(now);
    return true;
}

Motion& MotionOf(World& world) {
    if (auto* m = world.GetSystem<Motion>()) return *m;
    return *world.AddSystem(std::make_unique<Motion>());
}

bool Flash(World& world, SpriteRenderer& sprite, float seconds, float strength) {
    if (!MotionOf(world).TakeFlash(world.Time())) return false;
    sprite.flash = strength;
    Ref<SpriteRenderer> ref(&sprite);
    world.tweens().Play(std::make_unique<Tween>(&sprite.gameObject(), seconds, nullptr, [ref, strength](float p) {
        if (auto* s = ref.Get()) s->flash = strength * (1 - p);
    }));
    return true;
}

}  // namespace eng::fx
