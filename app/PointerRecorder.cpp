#include "app/PointerRecorder.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

std::string WidgetPath(const eng::GameObject* obj) {
    if (!obj) return "";
    std::string p = obj->Path();
    for (const char* root : {"Canvas/", "DynamicCanvas/"})
        if (p.rfind(root, 0) == 0) return p.substr(std::string(root).size());
    return p;
}

void PointerRecorder::Record(eng::World& world, const eng::PointerInput& p, long frame) {
    using Kind = eng::PointerInput::Kind;
    auto* ui = world.GetSystem<eng::UiSystem>();
    if (!ui) return;
    switch (p.kind) {
        case Kind::Down:
            pressed_ = ui->HitTest(world, p.pos);
            pressedPath_ = WidgetPath(pressed_.Get());
            pressFrame_ = frame;
            pressPos_ = p.pos;
            dragged_ = false;
            break;
        case Kind::Move:
            if (pressed_ && std::hypot(p.pos.x - pressPos_.x, p.pos.y - pressPos_.y) > eng::UiSystem::kDragThreshold)
                dragged_ = true;
            break;
        case Kind::Up: {
            if (pressedPath_.empty()) break;
            if (dragged_) {
                // The whole drag replays at the press: from the widget to where it was let go.
                eng::Vec2 to = p.pos;
                if (eng::GameObject* canvasObj = world.Find("Canvas"))
                    if (auto* canvas = canvasObj->GetComponent<eng::Canvas>()) to = canvas->ScreenToCanvas(p.pos);
                char xy[64];
                std::snprintf(xy, sizeof xy, " %g %g", double(to.x), double(to.y));
                out_ << pressFrame_ << " drag " << pressedPath_ << xy << "\n";
            } else {
                out_ << pressFrame_ << " press " << pressedPath_ << "\n";
                out_ << frame << " release " << pressedPath_ << "\n";
            }
            pressed_.Reset();
            pressedPath_.clear();
            break;
        }
    }
}
