#pragma once
#include "framework/PlayerSettings.h"
#include "screens/UIBase.h"

/// The options screen 设置, opened from the title and from the pause panel: the bindings (their own
/// screen, BindUI) and the sound (the sound panel), the held moves' timing, the motion, the text size and the language.
/// Each value is a button that steps to the next choice (round to the first), so the screen works alike by pointer, pad
/// and keyboard; each change is in force and stored at once.
class OptionsUI : public UIBase {
public:
    std::string_view TypeName() const override { return "OptionsUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    /// Follows a change made elsewhere (the bindings screen) while the screen is open.
    void Update(float dt) override;

    /// The choices of the held moves' delay and repeat, in milliseconds, within MoveRepeat's ranges.
    static constexpr int kDelays[] = {50, 67, 83, 100, 133, 167, 200, 250, 300, 400, 500};
    static constexpr int kRepeats[] = {17, 33, 50, 67, 83, 100, 133, 167, 200, 300};

    /// The text of a motion level (as the screen shows it).
    static std::string MotionText(MotionLevel m);
    static std::string PaletteText(Palette p);

private:
    void Change(const std::function<void(PlayerSettings&)>& edit);
    void Refresh();
    PlayerSettings shown_;
};
