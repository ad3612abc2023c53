#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

#include "framework/PropertyElement.h"
#include "screens/UIBase.h"

/// The in-game HUD: boss hit points and power, score, gold, level and cycle, next piece, props, pause panel.
class MainUI : public UIBase {
public:
    std::string_view TypeName() const override { return "MainUI"; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void Show() override;

    /// Escape or a pad's Start opens and closes the pause panel while a level is played.
    void Update(float dt) override;

    void UpdateHp(int curHp, int maxHp);
    void UpdatePower(float val);
    void UpdateTetrisIcon(int type, int rotate);
    /// Writes the score as a plain number into "up/scoreTxt".
    void UpdateScore();
    void UpdateScore(int value);
    void UpdateGold(int value);
    void UpdateProp1(int value);
    void UpdateProp2(int value);
    void UpdateProp3(int value);
    void UpdateProp4(int value);
    void UpdateLevel();
    /// The score and the big score swell and settle back.
    void PunchScore();
    /// Names what the boss is about to do over it (world point `where`); an empty name hides it.
    void ShowIntent(const std::string& name, eng::Vec3 where);
    /// The freeze's remaining blows and the slow badge beside the boss (world point `where`).
    void ShowBossStatus(int iceBlows, bool slowed, eng::Vec3 where);
    /// The power bar and its marker run down to empty (the boss has died).
    void DrainPower();
    /// A soldier's damage in the numbers' own lane over the boss (its world point `where`), beside the
    /// board and under the prop buttons. Hits of the same damage coming faster than a number can be read
    /// merge into it ("10 ×3"); once they stop, it climbs a place and fades, and the next stands below.
    void ShowDamage(int damage, eng::Vec3 where);
    /// The damage numbers on the screen now (for tests and the dump), oldest first.
    std::vector<eng::GameObject*> DamageNumbers() const;
    /// Seconds within which a hit of the same damage merges into the last number.
    static constexpr float kNumberRise = 0.5f;

    /// A prop button: uses the prop, or at a count of 0 asks for a video that grants one.
    void onBtnProp(eng::GameObject* obj, const eng::PointerEventData& e);
    /// Opens the pause panel, pausing play (holding the level until the panel closes).
    void showBg();
    /// The player has left the game (its window lost the focus or was minimised): during a level under
    /// way the pause panel opens as the pause button opens it (without the button's sound), and the
    /// level stays paused until the player closes the panel.
    void PauseWhileAway();
    /// Closes the pause panel and resumes play.
    void onReutnBtn();  // name kept as stored and called
    /// Hides the pause panel and its banner and lets go of its hold on the level (without the button's
    /// sound): a result screen opening over the HUD does it, and so does every level start.
    void ClosePausePanel();
    bool PausePanelOpen() const;
    /// Opens the enemy gallery; with `_continue` (from play) play is paused and resumes when it closes.
    void showAtlas(bool _continue);
    /// Opens the upgrade screen; `_continue` as for showAtlas.
    void showStrengthen(bool _continue);
    /// Opens the sound panel over the pause panel.
    void showSound();
    /// Quits; the application-quit handling saves the progress.
    void onSaveAndQuit();
    /// Ends the level and goes back to the title screen.
    void onReturnManBtn();

    eng::Image* hpImg = nullptr;
    eng::Image* powerImg = nullptr;
    eng::RectTransform* iconTf = nullptr;
    eng::Text* hpTxt = nullptr;
    /// The hit points' trailing bar, which drains after the fill, and the power bar's glow.
    eng::Image* hpGhost = nullptr;
    eng::Image* powerGlow = nullptr;
    /// The power bar, which throbs as a whole, and the attack's name over the boss: touched every frame
    /// while the boss charges, so found once.
    eng::GameObject* powerBar = nullptr;
    eng::GameObject* intent = nullptr;

private:
    /// Shows the pause panel and its banner, holding the level.
    void OpenPausePanel();
    void UpdateProp(int index, int value);
    /// Places a child of "boss" at the canvas point of a world point.
    void PlaceOverBoss(eng::GameObject* obj, eng::Vec3 where, eng::Vec2 shift);
    float pulse_ = 0;  // the power bar's throb, in turns
    /// The hit points' trail drains down to the fill once the world's clock passes this (-1: still).
    void FollowHpGhost();
    double hpGhostHoldUntil_ = -1;
    /// The observables subscribed by AddEvent, kept so RemoveEvent unsubscribes from the same ones
    /// even after the progress was reset and its counters replaced.
    std::shared_ptr<PropertyElement<int>> watched_[6];
    struct Number {
        eng::Ref<eng::GameObject> obj;
        double born = 0;  // the time of its last hit
        int damage = 0, count = 0;
    };
    std::vector<Number> numbers_;
    /// Moves the numbers up their lane, fades them and lets them go.
    void FollowNumbers();
};
