/*
 * Fills pictures, labels and buttons from template fields and runs button listeners on a click.
 * Each Load passes a member's present value as the fallback, so a missing field changes nothing. A
 * label's words go from a phrase through Show into text; after a language change ShowTextsAgain
 * walks the object tree and renews the labels whose text is still what Show made.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RichText.h"

namespace eng {

void Image::Load(const nlohmann::json& f) {
    if (auto path = tmpl::String(f, "sprite"); !path.empty()) SetSprite(path);
    color = tmpl::Colour(f, "color", color);
    filled = tmpl::Bool(f, "filled", filled);
    fillAmount = tmpl::Float(f, "fillAmount", fillAmount);
    raycastTarget = tmpl::Bool(f, "raycastTarget", raycastTarget);
    preserveAspect = tmpl::Bool(f, "preserveAspect", preserveAspect);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

void Image::SetSprite(std::string_view path) { sprite = SpriteOrPlaceholder(world(), path); }

void Text::Load(const nlohmann::json& f) {
    // Goes through Show, not straight into text, so that the phrase is kept and can be shown again
    // in another language.
    if (auto it = f.find("text"); it != f.end() && it->is_string()) Show(text::Say(it->get<std::string>()));
    fontSize = tmpl::Float(f, "fontSize", fontSize);
    color = tmpl::Colour(f, "color", color);
    if (auto it = f.find("alignment"); it != f.end() && it->is_string()) {
        std::string a = it->get<std::string>();
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        // Both "center middle" and Unity's "UpperLeft" / "MiddleCenter" spellings.
        if (a.find("left") != std::string::npos)
            hAlign = HAlign::Left;
        else if (a.find("right") != std::string::npos)
            hAlign = HAlign::Right;
        else if (a.find("center") != std::string::npos || a.find("centre") != std::string::npos)
            hAlign = HAlign::Center;
        // Chosen apart from the horizontal part: "UpperLeft" is lowered to "upperleft" and gives
        // Left above and Top here, while a plain "left" leaves vAlign as it was.
        if (a.find("top") != std::string::npos || a.find("upper") != std::string::npos)
            vAlign = VAlign::Top;
        else if (a.find("bottom") != std::string::npos || a.find("lower") != std::string::npos)
            vAlign = VAlign::Bottom;
        else if (a.find("middle") != std::string::npos)
            vAlign = VAlign::Middle;
    }
    if (auto it = f.find("outline"); it != f.end()) {
        if (it->is_array()) {
            hasOutline = true;
            outline = tmpl::Colour(f, "outline", outline);
        } else if (it->is_boolean()) {
            // A boolean switches the edge and leaves its colour alone; an array sets both.
            hasOutline = it->get<bool>();
        }
    }
    raycastTarget = tmpl::Bool(f, "raycastTarget", raycastTarget);
    followsTextSize = tmpl::Bool(f, "followsTextSize", followsTextSize);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

float Text::ShownSize() const { return followsTextSize ? fontSize * TextSizeScale(world()) : fontSize; }

// Only looks the system up, without adding it as TextSizeOf does. A stored scale of 2 is held to
// 1.5, so a following label of fontSize 48 is drawn at 72.
float TextSizeScale(const World& world) {
    const TextSize* size = world.GetSystem<TextSize>();
    return size ? std::clamp(size->scale, 1.0f, TextSize::kLargest) : 1.0f;
}

TextSize& TextSizeOf(World& world) {
    if (auto* s = world.GetSystem<TextSize>()) return *s;
    return *world.AddSystem(std::make_unique<TextSize>());
}

void Text::Show(text::Phrase phrase) {
    phrase_ = std::move(phrase);
    text = phrase_.Shown();
    // Kept so that ShowAgain can tell words written directly into text from those made here.
    shown_ = text;
}

void Text::ShowAgain() {
    if (text != shown_ || phrase_.source.empty()) return;
    text = phrase_.Shown();
    shown_ = text;
}

namespace {
// Works depth first and skips a destroyed object with its whole subtree. Active and enabled states
// aren't checked, so hidden labels it reaches change too.
void ShowAgainUnder(GameObject& obj) {
    if (obj.IsDestroyed()) return;
    for (auto& c : obj.Components())
        if (auto* t = dynamic_cast<Text*>(c.get())) t->ShowAgain();
    for (GameObject* ch : obj.Children()) ShowAgainUnder(*ch);
}
}  // namespace

void ShowTextsAgain(World& world) {
    for (GameObject* root : world.Roots()) ShowAgainUnder(*root);
}

std::string Text::PlainText() const {
    std::string out;
    for (auto& r : ParseRichText(text, color)) out += r.text;
    return out;
}

void Button::Load(const nlohmann::json& f) {
    interactable = tmpl::Bool(f, "interactable", interactable);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable) pressed = true;
}

// Clears without asking interactable, so a button disabled in mid-press doesn't stay pressed.
void Button::OnPointerUp(const PointerEventData&) { pressed = false; }

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A listener may remove listeners or close the screen that holds this button: call a copy, and
    // stop once the button is gone.
    Ref<Button> self(this);
    // World and name are fetched before the loop, while the button surely exists. Since the loop
    // runs over the copy, a listener added during a click waits for the next one, and one removed
    // during it can still run.
    World& w = world();
    std::string who = DescribeObject(&gameObject());
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
        if (!self.Get()) break;
        if (fn) w.Guard(who, fn);
    }
}

int Button::AddListener(std::function<void()> fn) {
    // Ids count up and aren't reused after a removal, so an old id can't remove a later listener.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                     listeners_.end());
}

}  // namespace eng
