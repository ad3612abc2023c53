#pragma once
// Where a widget lies on its canvas, as the layout places it (through every scale above it), for tests
// that check what covers what by rectangles rather than by pixels.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace test_support {

/// The canvas rectangle `obj` covers now (an empty one when it is under no canvas).
inline eng::Rect CanvasBox(const eng::GameObject& obj) {
    eng::UiPlacement p;
    if (!eng::PlaceInCanvas(obj, &p)) return {};
    const eng::Vec2 a = p.toCanvas.Apply({p.rect.x, p.rect.y});
    const eng::Vec2 b = p.toCanvas.Apply({p.rect.x + p.rect.w, p.rect.y + p.rect.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

/// The two rectangles share no area (touching edges do not overlap).
inline bool Apart(const eng::Rect& a, const eng::Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

}  // namespace test_support
