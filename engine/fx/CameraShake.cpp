#include "engine/fx/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/Motion.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

float CameraShake::Strength() const {
    if (seconds_ <= 0) return 0;
    double t = (world().Time() - start_) / double(seconds_);
    return t >= 1 ? 0.0f : amplitude_ * float(1 - t);
}

void CameraShake::Kick(float amplitude, float seconds) {
    // Compares with what is left of the running shake: 0.4 over 0.5 s is down to 0.2 after 0.25 s,
    // so 0.3 replaces it and 0.1 is ignored.
    if (amplitude <= 0 || seconds <= 0 || Strength() > amplitude) return;
    amplitude_ = amplitude;
    seconds_ = seconds;
    start_ = world().Time();
    updates_ = true;
}

void CameraShake::Update(float) {
    auto* cam = gameObject().GetComponent<Camera>();
    float a = Strength();
    if (!cam) return;
    if (a <= 0) {
        // Without this the picture would stay at its last offset.
        cam->shake = {0, 0};
        updates_ = false;
        return;
    }
    // Two unrelated frequencies, so the picture wanders rather than swings; from the clock, so it
    // needs no random numbers.
    double t = world().Time() - start_, tau = 2 * std::numbers::pi;
    cam->shake = {a * float(std::sin(t * tau * 23.0)), a * float(std::cos(t * tau * 17.0 + 1.3))};
}

namespace fx {
void Shake(World& world, float amplitude, float seconds) {
    amplitude *= MotionOf(world).shakeScale;  // the player's share of it: half, or none at all
    if (amplitude <= 0) return;
    Camera* cam = Camera::Main(world);
    if (!cam) return;
    GameObject& obj = cam->gameObject();
    auto* shake = obj.GetComponent<CameraShake>();
    if (!shake) shake = obj.AddComponent<CameraShake>();
    shake->Kick(amplitude, seconds);
}
}  // namespace fx

}  // namespace eng
