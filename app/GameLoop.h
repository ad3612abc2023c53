#pragma once
#include "engine/core/Component.h"

/// The application's lifecycle: starts the game at the first frame, adds gold on the Q key, mutes and
/// unmutes on the M key (anywhere in the game), and saves the progress when the application quits, is
/// paused, or on every second focus change.
class GameLoop : public eng::Component {
public:
    std::string_view TypeName() const override { return "GameLoop"; }
    void Start() override;
    void Update(float dt) override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    /// Gold added by one press of Q.
    static constexpr int kQGold = 250;

private:
    void Save();
    /// Start has read the stored progress; before that a save would replace it with a new player's.
    bool started_ = false;
    /// The focus toggle: armed by one focus change, spent (with a save) by the next.
    bool mbOnLine = false;
};
