#pragma once
#include <deque>

#include "engine/core/World.h"

namespace eng {
class SpriteRenderer;
}

namespace eng::fx {

/// How much motion the effects show, for players whom shaking, flashing or busy pictures trouble. The
/// game sets it from the player's settings; every shake, flash and particle burst of the engine and the
/// game goes through it. A system of the world with no work of its own.
class Motion : public System {
public:
    /// Even at full, no more flashes than this begin within any one second (the limit for flashes
    /// that may set off seizures).
    static constexpr int kMaxFlashesPerSecond = 3;

    float shakeScale = 1;                         ///< the share of a shake's reach: 1, 0.5 reduced, 0 none
    int flashesPerSecond = kMaxFlashesPerSecond;  ///< at most this many (held to kMaxFlashesPerSecond)
    float particleShare = 1;                      ///< the share of a burst's particles thrown

    /// Whether a flash may begin at `now` (world seconds): fewer than flashesPerSecond began within the
    /// last second. Flashes begun in the same step are one flash (a cleared row's cells light together).
    /// Counts it when it may.
    bool TakeFlash(double now);

private:
    std::deque<double> starts_;
};

/// The world's motion settings (made, at full, the first time they are asked for).
Motion& MotionOf(World& world);

/// A white flash of `sprite` (at `strength`, 0..1) fading over `seconds`, when Motion lets one begin now;
/// false (nothing changed) when it does not.
bool Flash(World& world, SpriteRenderer& sprite, float seconds, float strength = 1);

}  // namespace eng::fx
