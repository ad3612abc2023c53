#pragma once
#include "engine/core/Component.h"

/// The application's lifecycle: starts the game at the first frame, adds gold on the Q key, mutes and
/// unmutes on the M key (anywhere in the game), saves the progress when the application quits, is
/// paused, or on every second focus change, and pauses a level under way (its pause panel open) when
/// the application is paused or loses the focus.
class GameLoop : public eng::Component {
public:
    std::string_view TypeName() const override { return "GameLoop"; }
    void Start() override;
    void Update(float dt) override;
    bool Busy() const override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    /// Gold added by one press of Q.
    static constexpr int kQGold = 250;

private:
    void Save();
    void PauseLevel();
    /// Start has read the stored progress; before that a save would replace it with a new player's.
    bool started_ = false;
    /// The focus toggle: armed by one focus change, spent (with a save) by the next.
    bool mbOnLine = false;
};
