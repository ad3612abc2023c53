#pragma once
#include "framework/SoundSettings.h"
#include "screens/UIBase.h"

/// The sound panel, opened from the title screen and from the pause panel: the music and effects
/// volumes in steps of 10 (each change heard at once and stored at once), the mute, and return.
class SoundUI : public UIBase {
public:
    /// Volume added or taken by one press of + or -.
    static constexpr int kStep = 10;

    std::string_view TypeName() const override { return "SoundUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    /// Follows a change made elsewhere (the M key) while the panel is open.
    void Update(float dt) override;

    /// Adds `delta` to the music or the effects volume, held within 0..100.
    void ChangeMusic(int delta);
    void ChangeEffects(int delta);
    void ToggleMute();

private:
    void Apply(SoundSettings s);
    /// The bars, the numbers and the mute button's label, from the settings in force.
    void Refresh();
    SoundSettings shown_;
};
