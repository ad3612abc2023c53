#pragma once
#include "framework/PlayerSettings.h"
#include "framework/SingleBase.h"

/// Holds the player's settings beside the sound's (PlayerSettings): read from the preference store when
/// the world is built, the bindings given to the action map at once, stored again when they change.
class SettingsManager : public SingleBase<SettingsManager> {
public:
    static constexpr std::string_view kName = "SettingsManager";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;

    const PlayerSettings& Settings() const { return settings_; }
    /// Makes `s` the settings in force (the bindings at once) and stores them when they change.
    void SetSettings(const PlayerSettings& s);

private:
    /// Puts the settings in force: the action map's bindings, the effects' motion, the text size.
    void Apply();
    PlayerSettings settings_;
};

namespace options {
/// The settings in force (the defaults without the manager).
const PlayerSettings& Current();
void Set(const PlayerSettings& s);
}  // namespace options
