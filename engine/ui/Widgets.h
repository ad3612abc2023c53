#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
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
/// "outline" [r,g,b,a] (optional dark edge for readability), "raycastTarget" (default false),
/// "followsTextSize" (default false: drawn larger when the player chooses a larger text, TextSize).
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
    /// Whether the player's text size applies to the label (the HUD's and the tips' small texts).
    bool followsTextSize = false;
    /// The size the label is drawn at, in canvas units: fontSize, times the player's text size when it
    /// follows it (before the renderer shrinks a label too long for its box).
    float ShownSize() const;
    /// The text with colour tags removed (what a player reads).
    std::string PlainText() const;

private:
    text::Phrase phrase_;
    std::string shown_;  // the text Show last made of phrase_
};

/// The player's text size: the share of their size at which the labels that follow it are drawn (1, the
/// layouts' own; 1.25; 1.5). The game sets it from the player's settings. A system of the world with no
/// work of its own.
class TextSize : public System {
public:
    static constexpr float kLargest = 1.5f;
    float scale = 1;  ///< held to 1..kLargest where it is used
};

/// The world's text size (made, at 1, the first time it is asked for).
TextSize& TextSizeOf(World& world);
/// The share the labels that follow the text size are drawn at in `world`: 1..TextSize::kLargest.
float TextSizeScale(const World& world);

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
