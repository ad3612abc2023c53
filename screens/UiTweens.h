#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

/// Tweens of widget layout and text, started at once; each dies with its widget's object.
namespace ui_tween {
/// The anchored position to `to` (canvas units) over `seconds`.
eng::Tween& Anchor(eng::RectTransform* rt, eng::Vec2 to, float seconds, eng::Ease ease = eng::Ease::OutQuad);
/// The anchored y to `y` (canvas units) over `seconds`, x unchanged.
eng::Tween& AnchorY(eng::RectTransform* rt, float y, float seconds, eng::Ease ease = eng::Ease::OutQuad);
/// The label's alpha to `alpha` (0..1) over `seconds`.
eng::Tween& Fade(eng::Text* text, float alpha, float seconds);
/// The image's alpha to `alpha` (0..1) over `seconds`.
eng::Tween& FadeImage(eng::Image* image, float alpha, float seconds);
}  // namespace ui_tween
