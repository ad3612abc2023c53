#include "screens/UIManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <numbers>

#include "board/MapManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "framework/Defines.h"
#include "screens/UiTweens.h"

namespace {

constexpr float kTipRise = 30;  // canvas units a tip over a level rises within its place

// Done and refused look apart at a glance: green springing in, or red shaking its head.
void StyleTip(eng::World& world, eng::GameObject* tip, hud::TipKind kind, eng::Image* panel, eng::Text* text,
              eng::RectTransform* rt) {
    if (kind == hud::TipKind::Success) {
        if (panel) panel->color = {0.06f, 0.32f, 0.14f, 0.88f};
        if (text) text->color = {0.82f, 1, 0.78f, 1};
        tip->SetLocalScale({0.8f, 0.8f, 1});
        world.tweens().Play(eng::tw::Scale(tip, 1, 0.2f)).SetEase(eng::Ease::OutBack);
    } else if (kind == hud::TipKind::Refusal) {
        if (panel) panel->color = {0.4f, 0.05f, 0.07f, 0.88f};
        if (text) text->color = {1, 0.86f, 0.8f, 1};
        if (rt) {
            eng::Ref<eng::RectTransform> ref(rt);
            const float x = rt->anchoredPosition.x;
            auto shake = std::make_unique<eng::Tween>(tip, 0.35f, nullptr, [ref, x](float p) {
                if (auto* r = ref.Get())
                    r->anchoredPosition.x = x + 22 * (1 - p) * std::sin(p * 6 * std::numbers::pi_v<float>);
            });
            shake->SetEase(eng::Ease::Linear);
            world.tweens().Play(std::move(shake));
        }
    }
}

}  // namespace

void UIManager::Awake() {
    SingleBase::Awake();
    canvasTf = world().Find("Canvas");
    dynamicParentTf = world().Find("DynamicCanvas");
    if (!canvasTf) eng::log::Error("UIManager: no object \"Canvas\"; screens will not show");
    if (!dynamicParentTf) eng::log::Error("UIManager: no object \"DynamicCanvas\"; tips will not show");
    uiList.clear();
    // The frame a game controller's focus draws over the screens' buttons.
    if (auto* focus = world().GetSystem<eng::FocusSystem>()) {
        focus->frameSprite = "UI/focus_frame";
        focus->ringSprite = "UI/focus_ring";
    }
}

eng::GameObject* UIManager::Build(const std::string& path, eng::GameObject* parent) {
    if (!world().resources) {
        eng::log::Error("UIManager: no resource store for \"" + path + "\"");
        return nullptr;
    }
    // A template that fails to load throws; turning that into a logged null lets the callers get
    // by with a null check.
    try {
        return world().resources->Instantiate(world(), path, parent);
    } catch (const std::exception& e) {
        eng::log::Error(std::string("UIManager: ") + e.what());
        return nullptr;
    }
}

eng::GameObject* UIManager::CreateScreenObject(const std::string& uiName) {
    eng::GameObject* obj = Build("UI/" + uiName, canvasTf);
    // Find compares object names, so without this name the screen could be neither reused nor
    // closed by name.
    if (obj) obj->SetName(uiName);
    return obj;
}

UIBase* UIManager::Find(const std::string& uiName) const {
    // An entry may outlast its screen: the reference can be empty, or the object can be marked
    // destroyed while still reachable. Both are passed over, so a closing screen is not handed out
    // again.
    for (auto& ref : uiList)
        if (UIBase* s = ref.Get(); s && !s->gameObject().IsDestroyed() && s->gameObject().Name() == uiName) return s;
    return nullptr;
}

bool UIManager::AnyCoversHud() const {
    for (auto& ref : uiList)
        if (UIBase* s = ref.Get(); s && !s->gameObject().IsDestroyed() && s->CoversHud()) return true;
    return false;
}

void UIManager::HideUI(const std::string& uiName) {
    if (UIBase* s = Find(uiName)) s->Hide();
}

void UIManager::CloseUI(const std::string& uiName) {
    UIBase* s = Find(uiName);
    if (!s) return;
    // The entry goes before the object does, so a lookup from here on no longer finds this screen.
    // Handlers still subscribed are taken off by UIBase::OnDestroy.
    uiList.erase(std::remove_if(uiList.begin(), uiList.end(), [s](const eng::Ref<UIBase>& r) { return r.Is(s); }),
                 uiList.end());
    world().Destroy(&s->gameObject());
}

void UIManager::CloseAllUI() {
    // The loop works on a moved-out list, so code run by RemoveEvent sees no open screens and
    // can't disturb the iteration. Screens go newest first.
    auto list = std::move(uiList);
    uiList.clear();
    for (size_t i = list.size(); i-- > 0;) {
        UIBase* s = list[i].Get();
        if (!s) continue;
        if (s->subscribed) s->RemoveEvent();
        // Marks the handlers as gone, so OnDestroy doesn't call RemoveEvent a second time.
        s->subscribed = false;
        world().Destroy(&s->gameObject());
    }
}

void UIManager::ShowTip(eng::text::Phrase msg, hud::TipKind kind) {
    eng::GameObject* tip = Build("UI/TipUI", dynamicParentTf);
    if (!tip) return;
    eng::GameObject* label = tip->Find("Text");
    auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
    auto* panel = tip->GetComponent<eng::Image>();
    if (text) text->Show(std::move(msg));
    auto* rt = tip->GetComponent<eng::RectTransform>();
    // A larger text takes a taller tip: it holds as many lines at every text size.
    if (rt) rt->sizeDelta.y *= eng::TextSizeScale(world());
    PruneTips();
    int slot = 0;
    // Only over a level's HUD is there a board to keep clear of.
    const eng::Rect board = Find("MainUI") ? BoardRect() : eng::Rect{};
    if (rt && board.w > 0) {
        // Over a level, in the lowest free place of the lane above the board: never over the piece, its
        // outline or the prop buttons, and never over another tip. It rises a little within its place.
        while (
            std::any_of(tips_.begin(), tips_.end(), [slot](const ShownTip& t) { return t.inLane && t.slot == slot; }))
            ++slot;
        rt->sizeDelta.x = std::min(rt->sizeDelta.x, board.w - 2 * kLaneGap);
        rt->anchoredPosition = TipPlace(slot, rt->sizeDelta.y);
        // It rises by its own position, so that its place can move under it (ReserveLane).
        world().tweens().Play(eng::tw::LocalMoveY(tip, kTipRise, 1.0f));
    } else if (rt) {
        ui_tween::AnchorY(rt, 200, 1.0f);
    } else {
        world().tweens().Play(eng::tw::LocalMoveY(tip, 200, 1.0f));
    }
    StyleTip(world(), tip, kind, panel, text, rt);
    // It fades away over its last third of a second instead of vanishing.
    if (text) ui_tween::Fade(text, 0, 0.3f).SetDelay(0.88f);
    if (panel) ui_tween::FadeImage(panel, 0, 0.3f).SetDelay(0.88f);
    StartRoutine("TipLife", DestroyAfter(tip, 1.2));
    tips_.push_back({tip, slot, rt && board.w > 0});
}

void UIManager::PruneTips() const {
    tips_.erase(std::remove_if(tips_.begin(), tips_.end(),
                               [](const ShownTip& t) { return !t.obj.Get() || t.obj.Get()->IsDestroyed(); }),
                tips_.end());
}

std::vector<eng::GameObject*> UIManager::TipObjects() const {
    PruneTips();
    std::vector<eng::GameObject*> out;
    for (auto& shown : tips_) out.push_back(shown.obj.Get());
    return out;
}

std::vector<std::string> UIManager::TipsOnScreen() const {
    PruneTips();
    std::vector<std::string> out;
    for (auto& shown : tips_) {
        eng::GameObject* tip = shown.obj.Get();
        eng::GameObject* label = tip->Find("Text");
        auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
        out.push_back(text ? text->text : std::string());
    }
    return out;
}

eng::Rect UIManager::BoardRect() const {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasBoard()) return {};
    const eng::Vec2 first = WorldToCanvas(map->GetBlockPos(0, 0));
    const eng::Vec2 last = WorldToCanvas(map->GetBlockPos(Defines::RowCount - 1, Defines::ColCount - 1));
    const float cellW = (last.x - first.x) / float(Defines::ColCount - 1);
    const float cellH = (first.y - last.y) / float(Defines::RowCount - 1);
    return {first.x - cellW / 2, last.y - cellH / 2, last.x - first.x + cellW, first.y - last.y + cellH};
}

void UIManager::ReserveLane(float height) {
    if (height == laneReserved_) return;
    laneReserved_ = height;
    // The tips standing in the lane make room for what now lies at its foot.
    PruneTips();
    for (const ShownTip& t : tips_)
        if (auto* rt = t.obj.Get()->GetComponent<eng::RectTransform>(); rt && t.inLane)
            rt->anchoredPosition = TipPlace(t.slot, rt->sizeDelta.y);
}

eng::Vec2 UIManager::TipPlace(int slot, float h) const {
    const eng::Rect board = BoardRect();
    const float foot = board.y + board.h + kLaneGap + (laneReserved_ > 0 ? laneReserved_ + kLaneGap : 0.0f);
    return {board.x + board.w / 2, foot + h / 2 + float(slot) * (h + kTipRise + kLaneGap)};
}

eng::Vec2 UIManager::WorldToCanvas(eng::Vec3 pos) const {
    const eng::Camera* cam = eng::Camera::Main(world());
    const eng::Canvas* canvas = canvasTf ? canvasTf->GetComponent<eng::Canvas>() : nullptr;
    if (!cam || !canvas) return {pos.x, pos.y};
    // Two steps: the camera takes the world point to the screen, then the canvas turns that into
    // its own units.
    return canvas->ScreenToCanvas(cam->WorldToScreen(pos));
}

void UIManager::ShowTxt(const std::string& msg, eng::Color color, eng::Vec3 pos) {
    eng::GameObject* obj = Build("UI/HpTxt", canvasTf);
    if (!obj) return;
    auto* text = obj->GetComponent<eng::Text>();
    if (text) {
        text->text = msg;
        text->color = color;
    }
    // A canvas child sits at its anchored position (canvas units); the world point is mapped there.
    eng::Vec2 from = WorldToCanvas(pos), to = WorldToCanvas(pos + eng::Vec3{0, 2, 0});
    // Both ends are mapped once, so the text rises by what 2 world units measure on the canvas now
    // and doesn't follow later camera movement.
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) {
        rt->anchoredPosition = from;
        ui_tween::Anchor(rt, to, 0.5f, eng::Ease::OutBack);
    } else {
        obj->SetLocalPosition({from.x, from.y, 0});
        world().tweens().Play(eng::tw::LocalMove(obj, {to.x, to.y, 0}, 0.5f)).SetEase(eng::Ease::OutBack);
    }
    // Fading starts as the 0.5 s rise ends and is over at 1.0 s, which leaves 0.2 s before the
    // object is destroyed.
    if (text) ui_tween::Fade(text, 0, 0.5f).SetDelay(0.5f);
    // By the world's clock rather than a routine of this manager: a burst of hits makes many of them.
    world().Destroy(obj, 1.2f);
}

void UIManager::ShowBanner(eng::text::Phrase text, eng::Color color, eng::Vec3 pos) {
    eng::GameObject* obj = Build("UI/Banner", canvasTf);
    if (!obj) return;
    auto* label = obj->GetComponent<eng::Text>();
    if (label) {
        label->Show(std::move(text));
        label->color = color;
    }
    eng::Vec2 at = WorldToCanvas(pos);
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) {
        rt->anchoredPosition = at;
        ui_tween::Anchor(rt, {at.x, at.y + 60}, 0.9f, eng::Ease::Linear);
    }
    obj->SetLocalScale({0.4f, 0.4f, 1});
    world().tweens().Play(eng::tw::Scale(obj, 1, 0.22f)).SetEase(eng::Ease::OutBack);
    if (label) ui_tween::Fade(label, 0, 0.3f).SetDelay(0.55f);
    // Removed by the world's clock, not a routine of this manager: a banner is only a picture.
    world().Destroy(obj, 0.9f);
}

// The reference is taken by value so that it lives in the coroutine across the wait. If the object
// has been destroyed meanwhile, it yields null and nothing is done.
eng::Routine UIManager::DestroyAfter(eng::Ref<eng::GameObject> obj, double seconds) {
    co_await eng::Wait(seconds);
    if (eng::GameObject* o = obj.Get()) world().Destroy(o);
}
