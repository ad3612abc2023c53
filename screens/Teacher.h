#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/HintSettings.h"

namespace eng {
class Prefs;
class World;
}  // namespace eng

/// The hand a player plays with, as the teaching shows its controls.
enum class PlayDevice { Keyboard, Pad, Touch };

/// The teaching of a new player's first minute: the level waits for the first input with the controls
/// of the device in use on the screen, then short hints, each once, at the moment it matters (the
/// first full row, the first charge, the boss's first blow, the first time gold buys an upgrade). What
/// was seen is kept in the hint settings. Lives on an object of its own ("Teacher"), made by the
/// session when the game teaches (a window, or `--teach`); without it nothing is taught.
///
/// A hint stands in the lane above the board (the controls of the first wait over the middle of the
/// empty board), so it never covers the piece, its landing outline or the prop buttons; only the first
/// wait stops the fall.
class Teacher : public eng::Component {
public:
    static constexpr std::string_view kName = "Teacher";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;
    void Update(float dt) override;
    /// With no input its Update has work only while a level starts, runs or goes, a pad button is let
    /// go, or a hint waits, shows or is due (on the title and a paused level it has none).
    bool Busy() const override;
    void OnDestroy() override;

    /// The teacher of `world`, or nullptr when the game does not teach.
    static Teacher* Of(eng::World& world);
    /// Makes the teacher of `world` (a session that teaches does it once).
    static Teacher* Install(eng::World& world);

    /// The level waits for the player's first input.
    bool Waiting() const { return waiting_; }
    /// The hint on the screen now ("" when none).
    std::string HintText() const;
    /// The hint's object while one is on the screen, else nullptr.
    eng::GameObject* HintObject() const;
    const HintSettings& Settings() const { return settings_; }
    PlayDevice Device() const { return device_; }
    /// Every hint is to be seen again: the next level waits and teaches as the first did.
    void Replay();
    /// The defeat screen's word for a new player's first defeat, once: true (and remembered) the first
    /// time it asks.
    bool TakeFirstDefeat();

    /// What the controls are on `device` (the first wait shows it).
    static std::string ControlsText(PlayDevice device);
    /// Seconds a hint stays, and at least when the next is waiting.
    static constexpr float kHintSeconds = 4.5f, kMinHintSeconds = 2.5f;

private:
    void FollowDevice();
    /// A level has just started: a new player's waits for the first input.
    void LevelStarted();
    /// The player's first input of the wait (a key, a pad press, a touch or a click).
    bool AnyInput() const;
    /// Queues the hints whose moment has come.
    void Watch();
    void ShowNext();
    /// Shows `text` in the lane above the board (or, for the first wait, over the empty board), with
    /// the boss's picture `icon` beside it when given.
    void Show(const std::string& text, bool overBoard, const std::string& icon);
    void Hide();
    void MarkSeen(std::string_view name);
    void Queue(std::string_view name);
    /// The canvas rectangle of the hint for the board as it is now.
    eng::Vec2 HintPlace(bool overBoard, eng::Vec2 size) const;

    HintSettings settings_;
    PlayDevice device_ = PlayDevice::Keyboard;
    bool padHeld_ = false;  // some pad button or direction was held at the last look
    bool running_ = false;  // a level was running at the last look
    bool waiting_ = false;
    std::deque<std::string> queue_;
    std::string shownName_;
    double shownAt_ = 0;
    double hideAt_ = -1;
    eng::Ref<eng::GameObject> hint_;
};

/// Every hint is to be seen again (the title's 重看教学): through the teacher when the game teaches,
/// else straight into the settings of `prefs`.
void ReplayTeaching(eng::World& world);
