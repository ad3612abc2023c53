/*
 * Holds the player's settings in memory and pushes them into the engine. Awake reads them from the
 * preference store and applies them; SetSettings replaces them, applies them and then merges them
 * into the store. Without a store, the manager starts from the defaults and a change lasts as long
 * as the manager does.
 */
#include "framework/SettingsManager.h"

#include "engine/core/World.h"
#include "engine/fx/Motion.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Widgets.h"
#include "framework/HintSettings.h"
#include "framework/SoundSettings.h"

void SettingsManager::Awake() {
    SingleBase::Awake();
    if (eng::Prefs* prefs = world().prefs) {
        std::string problems;
        settings_ = PlayerSettings::FromJson(prefs->GetValue(SoundSettings::kPrefsKey), &problems);
        if (!problems.empty())
            eng::log::Warning("prefs: the settings in " + prefs->FilePath() + ": " + problems +
                              "; using the defaults for those");
    }
    // Runs even without a store, so that the engine still receives the default bindings, motion
    // and text size.
    Apply();
}

void SettingsManager::Apply() {
    world().input().actions().SetBindings(settings_.bindings);
    eng::fx::Motion& motion = eng::fx::MotionOf(world());
    // A level that is neither Full nor Reduced gives 0: shake maps to 1, 0.5 or 0.
    auto level = [](MotionLevel m, float full, float reduced) {
        return m == MotionLevel::Full ? full : m == MotionLevel::Reduced ? reduced : 0.0f;
    };
    motion.shakeScale = level(settings_.shake, 1, 0.5f);
    motion.flashesPerSecond = int(level(settings_.flash, eng::fx::Motion::kMaxFlashesPerSecond, 1));
    motion.particleShare = level(settings_.particles, 1, 0.35f);
    // The text size is a percentage: 125 becomes a scale of 1.25.
    eng::TextSizeOf(world()).scale = float(settings_.textSize) / 100.0f;
}

void SettingsManager::SetSettings(const PlayerSettings& s) {
    if (s == settings_) return;
    settings_ = s;
    Apply();
    if (eng::Prefs* prefs = world().prefs) settings_store::Merge(*prefs, settings_.ToJson());
}

namespace options {

const PlayerSettings& Current() {
    static const PlayerSettings defaults;
    return SettingsManager::Instance() ? SettingsManager::Instance()->Settings() : defaults;
}

void Set(const PlayerSettings& s) {
    if (auto* m = SettingsManager::Instance()) m->SetSettings(s);
}

}  // namespace options
