#pragma once
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

/// Writes a window's mouse and touch input to a recording as widget actions (press / release on the
/// widget under the pointer, or a drag to a canvas point), so a recording replays at any window size.
class PointerRecorder {
public:
    explicit PointerRecorder(std::ostream& out) : out_(out) {}
    /// One pointer event of the window, in logical pixels, during `frame`.
    void Record(eng::World& world, const eng::PointerInput& p, long frame);

private:
    std::ostream& out_;
    eng::Ref<eng::GameObject> pressed_;
    std::string pressedPath_;
    long pressFrame_ = 0;
    eng::Vec2 pressPos_{};
    bool dragged_ = false;
};

/// The path a script names a widget by: its path without the canvas ("MainUI/right/btnStop").
std::string WidgetPath(const eng::GameObject* obj);
