/*
 * Turns raw pointer input into script lines that name widgets, not screen positions. A press is
 * kept by pointer id from Down, Move may mark it as a drag, and Up writes it out, so lines appear
 * in order of release while each carries its own frame.
 */
#include "app/PointerRecorder.h"

#include <cmath>

#include "app/Script.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

std::string WidgetPath(const eng::GameObject* obj) {
    if (!obj) return "";
    std::string p = obj->Path();
    // Removes one leading canvas name, so "Canvas/MainUI/Start" becomes "MainUI/Start". Searching
    // backwards from position 0 matches only at the very start.
    for (const char* root : {"Canvas/", "DynamicCanvas/"})
        if (p.rfind(root, 0) == 0) return p.substr(std::string(root).size());
    return p;
}

int PointerRecorder::FreeFinger() const {
    // Finds the lowest number from 1 up that no open press uses: with 1 and 3 taken it gives 2.
    // The mouse has 0 to itself.
    for (int n = 1;; ++n) {
        bool taken = false;
        for (auto& [id, press] : presses_) taken = taken || press.finger == n;
        if (!taken) return n;
    }
}

void PointerRecorder::Record(eng::World& world, const eng::PointerInput& p, long frame) {
    using Kind = eng::PointerInput::Kind;
    auto* ui = world.GetSystem<eng::UiSystem>();
    if (!ui) return;
    switch (p.kind) {
        case Kind::Down: {
            presses_.erase(p.id);  // a press whose release was lost is not written
            Press press;
            // The widget is fixed at the press, even if the pointer is elsewhere by the release.
            press.pressed = ui->HitTest(world, p.pos);
            press.path = WidgetPath(press.pressed.Get());
            press.frame = frame;
            press.pos = p.pos;
            press.finger = p.id == eng::kMousePointer ? 0 : FreeFinger();
            presses_[p.id] = press;
            break;
        }
        case Kind::Move:
            // Distance is measured from the press point, and the mark stays set if the pointer
            // comes back.
            if (auto it = presses_.find(p.id);
                it != presses_.end() && it->second.pressed &&
                std::hypot(p.pos.x - it->second.pos.x, p.pos.y - it->second.pos.y) > eng::UiSystem::kDragThreshold)
                it->second.dragged = true;
            break;
        case Kind::Up: {
            auto it = presses_.find(p.id);
            if (it == presses_.end()) break;
            const Press press = it->second;
            presses_.erase(it);
            // A press that hit no widget has no name to replay, so it leaves no line.
            if (press.path.empty()) break;
            ScriptEvent e;
            e.path = press.path;
            e.frame = press.frame;
            e.finger = press.finger;
            if (press.dragged) {
                // The whole drag replays at the press: from the widget to where it was let go.
                e.kind = ScriptEvent::Kind::Drag;
                // Stays in the pointer's own coordinates if no canvas is found to convert them.
                e.to = p.pos;
                if (eng::GameObject* canvasObj = world.Find("Canvas"))
                    if (auto* canvas = canvasObj->GetComponent<eng::Canvas>()) e.to = canvas->ScreenToCanvas(p.pos);
                out_ << FormatScriptEvent(e) << "\n";
            } else {
                // Both lines are written now: a press at frame 10 let go at frame 14 gives a Press
                // line with 10 and a Release line with 14.
                e.kind = ScriptEvent::Kind::Press;
                out_ << FormatScriptEvent(e) << "\n";
                e.kind = ScriptEvent::Kind::Release;
                e.frame = frame;
                out_ << FormatScriptEvent(e) << "\n";
            }
            break;
        }
    }
}
