#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelPause.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "screens/UIEventTrigger.h"

/// Base of every screen: a UI object made from "UI/" + name, driven by a class of the same name.
class UIBase : public eng::Component {
public:
    /// The forwarder of the child at `name` (attached on first use); nullptr when there is no such child.
    UIEventTrigger* Register(const std::string& name);
    UIEventTrigger* Register(eng::GameObject* obj);
    /// The child at path `name` under the screen's root, or nullptr.
    eng::GameObject* Find(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        eng::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    /// The screen's subscriptions are made here and undone in RemoveEvent.
    virtual void AddEvent() {}
    virtual void RemoveEvent() {}
    /// Subscribes, then makes the screen visible and able to take input.
    virtual void Show();
    /// Unsubscribes, then hides the screen; it stays registered.
    virtual void Hide();
    /// Unsubscribes, then closes (destroys) the screen through the manager.
    virtual void Close();
    /// A ready-made close button handler: sound "btn", then Close.
    virtual void OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    /// The screen lies over the HUD: while it is open, Escape (or a pad's Start) neither pauses nor
    /// resumes the level beneath. Each screen says so of itself.
    virtual bool CoversHud() const { return false; }
    /// Plays a sound effect through the audio manager.
    void PlaySound(const std::string& name);
    /// True while the screen's subscriptions are in place (between AddEvent and RemoveEvent).
    bool subscribed = false;

    /// Holds the level still as `who` (GameManager::Pause) until ReleaseLevel or until the screen
    /// goes, however it goes; a screen holds one holder at most.
    void HoldLevel(PauseHolder who);
    /// Lets go of the hold taken by HoldLevel (GameManager::Resume); nothing when none is held.
    void ReleaseLevel();
    /// The holder this screen holds the level as, if any.
    std::optional<PauseHolder> LevelHold() const { return levelHold_; }

    /// A screen destroyed while subscribed (world teardown) takes its handlers off first, so no
    /// observable or forwarder keeps calling into it; a screen that holds the level lets go of it.
    void OnDestroy() override;

protected:
    using Handler = std::function<void(eng::GameObject*, const eng::PointerEventData&)>;
    /// Adds `fn` under this screen's key `name` to one callback of the forwarder of the child at `path`
    /// and remembers it for RemoveHandlers; false (logged) when there is no such child.
    bool AddHandler(const std::string& path, UIEventTrigger::Callback UIEventTrigger::*which, std::string_view name,
                    Handler fn);
    /// Takes off every handler added through AddHandler, once each.
    void RemoveHandlers();
    /// Adds a click listener to the Button at `path`; false (logged) when there is none.
    bool OnButton(const std::string& path, std::function<void()> fn);
    /// Sets the label at `path`, to `text` as it is (a number, a name); a path with no label is logged
    /// once per screen and path.
    void SetText(const std::string& path, const std::string& text);
    /// Shows `phrase` in the label at `path`, in the language in force and again in another when the
    /// language changes (eng::Text::Show).
    void SetText(const std::string& path, eng::text::Phrase phrase);
    /// Asks for a rewarded video (nothing without an ad manager). Its outcome comes from the ad pump
    /// frames later, when the player may have gone on: `watched` runs only if the screen is still there
    /// and not leaving by then; `refused` (may be empty) runs when the video was not watched to the end.
    void AfterRewardVideo(std::function<void()> watched, std::function<void()> refused);
    /// Set once the player has chosen a way out of the screen: a late video outcome does nothing then.
    bool leaving_ = false;
    /// The widgets (child paths) a game controller moves the focus between on this screen, the first
    /// focused first, and the one its B button presses (empty: none); `frames` false draws no focus frame
    /// (a widget as large as the screen). Replaces an earlier list.
    void SetFocus(const std::vector<std::string>& paths, const std::string& back = "", bool frames = true);
    /// Adds one widget to the focus list (a screen that builds its widgets); `frame` as FocusScope::Add.
    void AddFocus(eng::GameObject* widget, bool frame = true);

private:
    struct Added {
        eng::Ref<UIEventTrigger> trigger;
        UIEventTrigger::Callback UIEventTrigger::*which;
        std::string_view name;
    };
    std::vector<Added> added_;
    std::optional<PauseHolder> levelHold_;
    std::set<std::string> missingTexts_;
};
