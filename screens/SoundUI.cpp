/*
 * Draws the sound settings and edits them by button. Each volume or mute press copies the settings
 * in force, changes one field and passes the copy to Apply, which clamps, stores and redraws. The
 * panel's own state is just shown_, the settings last drawn, which Update compares with those in
 * force.
 */
#include "screens/SoundUI.h"

#include <algorithm>
#include <string>

#include "board/GameManager.h"
#include "engine/core/World.h"
#include "engine/text/Text.h"
#include "framework/AudioManager.h"
#include "screens/Hud.h"
#include "screens/Teacher.h"

void SoundUI::Awake() {
    OnButton("bg/content/music/down", [this] { ChangeMusic(-kStep); });
    OnButton("bg/content/music/up", [this] { ChangeMusic(kStep); });
    OnButton("bg/content/effects/down", [this] { ChangeEffects(-kStep); });
    OnButton("bg/content/effects/up", [this] { ChangeEffects(kStep); });
    OnButton("bg/content/btnMute", [this] { ToggleMute(); });
    OnButton("bg/content/btnTeach", [this] {
        PlaySound("btn");
        ReplayTeaching(world());
        hud::Tip("下一关开始时重新教学", hud::TipKind::Success);
    });
    OnButton("bg/content/btnReturn", [this] {
        PlaySound("btn");
        Close();
    });
    SetFocus({"bg/content/music/down", "bg/content/music/up", "bg/content/effects/down", "bg/content/effects/up",
              "bg/content/btnMute", "bg/content/btnTeach", "bg/content/btnReturn"},
             "bg/content/btnReturn");
    // The teaching is replayed from the title; over a level under way it would only wait for the next.
    GameManager* gm = GameManager::Instance();
    // Decided once, on opening. A paused level keeps its running phase, so the button is hidden
    // when the panel comes from the pause panel; with no GameManager it shows.
    if (eng::GameObject* teach = Find("bg/content/btnTeach"))
        teach->SetActive(!gm || gm->Phase() != LevelPhase::running);
    Refresh();
}

void SoundUI::Update(float) {
    if (sound::Settings() != shown_) Refresh();
}

void SoundUI::Apply(SoundSettings s) {
    // The callers add their step unchecked, so the range is enforced here: 95 + 10 arrives as 105
    // and is stored as 100.
    s.music = std::clamp(s.music, 0, 100);
    s.effects = std::clamp(s.effects, 0, 100);
    sound::SetSettings(s);
    Refresh();
    // After the change, so that the press sounds at the new loudness.
    PlaySound("btn");
}

void SoundUI::ChangeMusic(int delta) {
    SoundSettings s = sound::Settings();
    s.music += delta;
    Apply(s);
}

void SoundUI::ChangeEffects(int delta) {
    SoundSettings s = sound::Settings();
    s.effects += delta;
    Apply(s);
}

void SoundUI::ToggleMute() {
    SoundSettings s = sound::Settings();
    // The volumes stay as they are, so unmuting brings back the same loudness.
    s.muted = !s.muted;
    Apply(s);
}

void SoundUI::Refresh() {
    // Must be renewed on each redraw, or Update would see a difference and redraw every time.
    shown_ = sound::Settings();
    auto row = [this](const std::string& path, int volume) {
        SetText(path + "/bar/value", std::to_string(volume));
        // The fill is a share of 1: volume 70 gives 0.7.
        if (auto* fill = Find<eng::Image>(path + "/bar/fill")) fill->fillAmount = float(volume) / 100.0f;
    };
    row("bg/content/music", shown_.music);
    row("bg/content/effects", shown_.effects);
    if (shown_.muted)
        // box: SoundUI bg/content/btnMute/Text
        SetText("bg/content/btnMute/Text", eng::text::Say("静音：开"));
    else
        // box: SoundUI bg/content/btnMute/Text
        SetText("bg/content/btnMute/Text", eng::text::Say("静音：关"));
}
