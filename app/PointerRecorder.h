#pragma once
#include <map>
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
/// The mouse's actions name no pointer; each touch names its finger ("finger 1" for the first finger
/// down, the lowest number not held by another finger for the next), so several fingers replay as
/// several.
class PointerRecorder {
public:
    explicit PointerRecorder(std::ostream& out) : out_(out) {}
    /// One pointer event of the window, in logical pixels, during `frame`.
    void Record(eng::World& world, const eng::PointerInput& p, long frame);

private:
    struct Press {
        eng::Ref<eng::GameObject> pressed;
        std::string path;
        long frame = 0;
        eng::Vec2 pos{};
        bool dragged = false;
        int finger = 0;  // 0 for the mouse
    };
    int FreeFinger() const;
    std::ostream& out_;
    std::map<eng::PointerId, Press> presses_;
};

/// The path a script names a widget by: its path without the canvas ("MainUI/right/btnStop").
std::string WidgetPath(const eng::GameObject* obj);
