#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/PointerDispatch.h"

namespace eng {

/// A picture in a rectangle. "sprite", "color", "fillAmount" (0..1, fills from the left when
/// "filled" is true), "raycastTarget" (takes pointer hits, default true), "preserveAspect".
class Image : public Component {
public:
    Image() { updates_ = false; }
    std::string_view TypeName() const override { return "Image"; }
    void Load(const nlohmann::json& fields) override;
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool filled = false;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool preserveAspect = false;
    void SetSprite(std::string_view path);
};

/// A text label in the CJK font. "text", "fontSize" (canvas units), "color", "alignment"
/// ("left"/"center"/"right" + optional "top"/"middle"/"bottom", e.g. "center middle"),
/// "outline" [r,g,b,a] (optional dark edge for readability), "raycastTarget" (default false).
/// Rich text: <color=#rrggbbaa>…</color> (also #rrggbb) changes the colour of the enclosed run.
class Text : public Component {
public:
    Text() { updates_ = false; }
    std::string_view TypeName() const override { return "Text"; }
    void Load(const nlohmann::json& fields) override;
    /// What the label shows now. Set directly, it is shown as it is until the next Show.
    std::string text;
    /// Shows `phrase` in the language in force, and again in another when the language changes
    /// (ShowTextsAgain). A layout's "text" is shown so, as the source text of the catalogue.
    void Show(text::Phrase phrase);
    /// Shows the label's phrase again in the language in force, unless the text was set directly since.
    void ShowAgain();
    float fontSize = 48;
    Color color = Color::White();
    enum class HAlign { Left, Center, Right } hAlign = HAlign::Center;
    enum class VAlign { Top, Middle, Bottom } vAlign = VAlign::Middle;
    bool hasOutline = false;
    Color outline{0, 0, 0, 0.6f};
    bool raycastTarget = false;
    /// The text with colour tags removed (what a player reads).
    std::string PlainText() const;

private:
    text::Phrase phrase_;
    std::string shown_;  // the text Show last made of phrase_
};

/// Every label of `world` shows its phrase again in the language in force (Text::ShowAgain).
void ShowTextsAgain(World& world);

/// A clickable widget. A click (press and release on it) calls every listener in the order added.
/// While pressed, the Image on its own object draws at 0.85 grey. Field "interactable" (default true).
class Button : public PointerHandler {
public:
    Button() { updates_ = false; }
    std::string_view TypeName() const override { return "Button"; }
    void Load(const nlohmann::json& fields) override;
    bool WantsClick() const override { return true; }
    bool WantsDown() const override { return true; }
    bool WantsUp() const override { return true; }
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    /// Adds a click listener; returns an id for RemoveListener.
    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    bool interactable = true;
    bool pressed = false;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

}  // namespace eng
