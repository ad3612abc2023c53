#include "screens/SetUI.h"

#include "framework/Defines.h"
#include "progress/RoleManaager.h"
#include "screens/ControllerUI.h"
#include "screens/UIManager.h"

namespace {

constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};

void Tint(eng::GameObject* obj, eng::Color c) {
    if (auto* img = obj->GetComponent<eng::Image>()) img->color = c;
}

void Place(eng::RectTransform* rt, float x, float y) {
    if (rt) rt->anchoredPosition = {x, y};
}

}  // namespace

void SetUI::Awake() {
    // The editor is scaled about its bottom edge (as the controls are), so its own centre stands
    // above the screen's middle; the limit, and the line that shows it, are the screen's middle.
    limitY_ = ScreenMiddleY();
    if (auto* line = Find<eng::RectTransform>("middle")) line->anchoredPosition.y = limitY_;
    left = Find<eng::RectTransform>("left");
    right = Find<eng::RectTransform>("right");
    down = Find<eng::RectTransform>("down");
    rotate = Find<eng::RectTransform>("rotate");
    fastDown = Find<eng::RectTransform>("fastdown");

    OnButton("returnBtn", [this] { onReturnBtn(); });
    OnButton("resetBtn", [this] { onResetBtn(); });
    SetFocus({"returnBtn", "resetBtn"}, "returnBtn");

    using P = const eng::PointerEventData&;
    for (eng::RectTransform* rt : {left, right, down, rotate, fastDown}) {
        if (!rt) continue;
        UIEventTrigger* t = Register(&rt->gameObject());
        UIEventTrigger::Assign(t->onDrag, {this, "onDragBtn"}, [this](eng::GameObject* o, P e) { onDragBtn(o, e); });
        UIEventTrigger::Assign(t->onDragEnd, {this, "onDragEndBtn"},
                               [this](eng::GameObject* o, P e) { onDragEndBtn(o, e); });
    }

    RoleManaager* role = RoleManaager::Instance();
    Place(left, role->leftPos_x, role->leftPos_y);
    Place(right, role->rightPos_x, role->rightPos_y);
    Place(down, role->downPos_x, role->downPos_y);
    Place(rotate, role->rotatePos_x, role->rotatePos_y);
    Place(fastDown, role->fastPos_x, role->fastPos_y);
}

void SetUI::onDragBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    auto* root = gameObject().GetComponent<eng::RectTransform>();
    auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    if (!root || !rt) return;
    eng::Vec2 local;
    if (!eng::ScreenPointToLocalPointInRectangle(*root, e.position, e.pressEventCamera, &local)) return;
    // The point is relative to the root's pivot; a button's anchored position is relative to its
    // anchor in the root's rectangle (the centre). They coincide when the pivot is the centre.
    const eng::Rect r = root->LocalRect();
    // With the pivot at the bottom edge of a root 600 high, r.y is 0 and a centred anchor lies at
    // 300, so a pointer at local y 450 gives an anchored y of 150.
    const eng::Vec2 anchor{r.x + r.w * rt->anchorMin.x, r.y + r.h * rt->anchorMin.y};
    rt->anchoredPosition = local - anchor;
    // Red only warns: the button still follows the pointer past the limit, and onDragEndBtn pulls
    // it back.
    Tint(obj, rt->anchoredPosition.y > limitY_ ? kRed : kWhite);
}

void SetUI::onDragEndBtn(eng::GameObject* obj, const eng::PointerEventData&) {
    auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    // Only the height is corrected: with a limit of -50, a button dropped at (200, 40) ends at
    // (200, -50).
    if (rt->anchoredPosition.y > limitY_) rt->anchoredPosition.y = limitY_;
    Tint(obj, kWhite);
}

// Takes the canvas's centre through screen space into the root's rectangle, then subtracts that
// rectangle's centre. With r.y 0, a height of 600 and a local y of 250, the result is -50. If a
// step fails, the limit is 0, the rectangle's own centre.
float SetUI::ScreenMiddleY() const {
    auto* root = gameObject().GetComponent<eng::RectTransform>();
    const eng::Canvas* canvas = eng::CanvasRootOf(gameObject());
    eng::Vec2 local;
    if (!root || !canvas ||
        !eng::ScreenPointToLocalPointInRectangle(*root, canvas->CanvasToScreen({0, 0}), nullptr, &local))
        return 0;
    // Relative to the buttons' anchor, the centre of the root's rectangle.
    const eng::Rect r = root->LocalRect();
    return local.y - (r.y + r.h / 2);
}

void SetUI::onReturnBtn() {
    PlaySound("btn");
    RoleManaager* role = RoleManaager::Instance();
    auto store = [](eng::RectTransform* rt, float& x, float& y) {
        if (!rt) return;
        x = rt->anchoredPosition.x;
        y = rt->anchoredPosition.y;
    };
    store(left, role->leftPos_x, role->leftPos_y);
    store(right, role->rightPos_x, role->rightPos_y);
    store(down, role->downPos_x, role->downPos_y);
    store(rotate, role->rotatePos_x, role->rotatePos_y);
    store(fastDown, role->fastPos_x, role->fastPos_y);
    role->Save();  // the layout is the player's as soon as it is kept
    if (UIManager* ui = UIManager::Instance())
        if (auto* controls = ui->GetUI<ControllerUI>("ControllerUI")) controls->UpdateCtlPos();
    Close();
}

void SetUI::onResetBtn() {
    PlaySound("btn");
    Place(left, Defines::leftPos_x, Defines::leftPos_y);
    Place(right, Defines::rightPos_x, Defines::rightPos_y);
    Place(down, Defines::downPos_x, Defines::downPos_y);
    Place(rotate, Defines::rotatePos_x, Defines::rotatePos_y);
    Place(fastDown, Defines::fastPos_x, Defines::fastPos_y);
}
