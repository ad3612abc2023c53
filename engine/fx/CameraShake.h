#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Shakes the drawing of its camera (Camera::shake on the same object): a kick of up to `amplitude`
/// world units that dies out over `seconds`. Drawing only; the camera itself stays where it is.
class CameraShake : public Component {
public:
    CameraShake() { updates_ = false; }
    std::string_view TypeName() const override { return "CameraShake"; }
    void Update(float dt) override;
    /// Starts a shake; one still running is kept when it is the stronger of the two now.
    void Kick(float amplitude, float seconds);
    /// The shake's strength now (world units), 0 when still.
    float Strength() const;

private:
    float amplitude_ = 0, seconds_ = 0;
    double start_ = 0;
};

namespace fx {
/// Shakes the main camera's drawing (adds a CameraShake to it the first time), by the share of the
/// reach Motion allows; nothing without a camera or with shakes off.
void Shake(World& world, float amplitude, float seconds);
}  // namespace fx

}  // namespace eng
