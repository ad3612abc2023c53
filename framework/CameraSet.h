#pragma once
#include "engine/core/Component.h"

/// Fits the orthographic camera of its object to the screen once, at the first frame: the view keeps
/// the reference aspect's width. Template fields: "initWidth", "initHeight" (reference screen, pixels).
class CameraSet : public eng::Component {
public:
    CameraSet() { updates_ = false; }  // nothing to do in every step
    std::string_view TypeName() const override { return "CameraSet"; }
    void Load(const nlohmann::json& fields) override;
    void Start() override;

    /// Reference half-height of the view in world units (chosen at the first frame).
    float initOrthoSize = 5;
    /// Reference screen width and height in pixels. The world's camera (World/Camera) sets the
    /// game's own portrait 1125 x 2436; these landscape values are only the component's defaults.
    float initWidth = 2560;
    float initHeight = 1440;

    /// The half-height the fit gives for a screen of `width` x `height` pixels.
    float FitSize(float width, float height);

private:
    float factWidth = 0;
    float factHeight = 0;
};
