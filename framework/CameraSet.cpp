/*
 * Sets the camera's half-height once in Start, from the screen size and the reference size read by
 * Load.
 */
#include "framework/CameraSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"

void CameraSet::Load(const nlohmann::json& fields) {
    initWidth = eng::tmpl::Float(fields, "initWidth", initWidth);
    initHeight = eng::tmpl::Float(fields, "initHeight", initHeight);
}

// A narrower screen gets a taller view. With a 1125 x 2436 reference, a 1080 x 1920 screen gives 9
// * 0.4618 / 0.5625, about 7.39; the reference aspect itself gives 9.
float CameraSet::FitSize(float width, float height) {
    factWidth = width;
    factHeight = height;
    // The one phone screen the layout was first tuned on keeps its own base size.
    initOrthoSize = (factWidth == 750 && factHeight == 1334) ? 10.0f : 9.0f;
    return initOrthoSize * (initWidth / initHeight) / (factWidth / factHeight);
}

void CameraSet::Start() {
    auto* camera = gameObject().GetComponent<eng::Camera>();
    if (!camera) {
        eng::log::Error("CameraSet: no camera on " + gameObject().Path());
        return;
    }
    camera->orthographicSize = FitSize(float(world().screenWidth), float(world().screenHeight));
}
