/*
 * Builds the options rows and keeps their texts in step with the settings in force. Awake binds
 * each row's button; a click on a timing, motion, palette or text size row goes through Change,
 * which edits a copy of the settings, hands it to options::Set and calls Refresh. Refresh copies
 * the current settings into shown_ and writes the row texts from it. Update compares shown_ with
 * the current settings each frame, so a change made elsewhere reaches the rows too.
 */
#include "screens/OptionsUI.h"

#include <algorithm>
#include <iterator>

#include "board/MapManager.h"
#include "engine/text/Text.h"
#include "framework/SettingsManager.h"
#include "screens/BindUI.h"
#include "screens/LanguagePicker.h"
#include "screens/SoundUI.h"
#include "screens/UIManager.h"

using eng::text::Tr;
using eng::text::Trf;

namespace {

// The choice after `value` in `choices` (round to the first; a value not among them goes to the first
// one above it).
template <size_t N>
int NextOf(const int (&choices)[N], int value) {
    // The choices must ascend, as the first larger one wins: in kDelays 100 steps to 133, a stored
    // 120 also goes to 133, and 500 finds nothing larger and wraps to 50.
    for (int c : choices)
        if (c > value) return c;
    return choices[0];
}

// Steps an enum to its next value; it needs values that run from 0 without gaps and end in Count,
// which itself is never returned.
template <class E>
E NextOf(E e) {
    return E((size_t(e) + 1) % size_t(E::Count));
}

constexpr const char* kRows = "bg/content/";

}  // namespace

std::string OptionsUI::MotionText(MotionLevel m) {
    switch (m) {
        // box: OptionsUI bg/content/shake/value/Text
        case MotionLevel::Full: return Tr("完整");
        // box: OptionsUI bg/content/shake/value/Text
        case MotionLevel::Reduced: return Tr("减弱");
        default: return Tr("关闭");
    }
}

std::string OptionsUI::PaletteText(Palette p) {
    switch (p) {
        // box: OptionsUI bg/content/palette/value/Text
        case Palette::RedGreen: return Tr("红绿色弱");
        // box: OptionsUI bg/content/palette/value/Text
        case Palette::BlueYellow: return Tr("蓝黄色弱");
        // box: OptionsUI bg/content/palette/value/Text
        case Palette::HighContrast: return Tr("高对比度");
        // box: OptionsUI bg/content/palette/value/Text
        default: return Tr("默认");
    }
}

void OptionsUI::Awake() {
    // A row's name is the part of its path between "bg/content/" and "/value", so "shake" binds
    // "bg/content/shake/value". Refresh and the focus list below build their paths from the same
    // names, so a renamed row has to change in all three.
    auto row = [this](const char* name, std::function<void()> fn) {
        OnButton(std::string(kRows) + name + "/value", std::move(fn));
    };
    row("bind", [this] {
        PlaySound("btn");
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI<BindUI>("BindUI");
    });
    row("sound", [this] {
        PlaySound("btn");
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI<SoundUI>("SoundUI");
    });
    // The lambda only alters the settings it is given; storing, redrawing and the click sound are
    // left to Change.
    row("moveDelay", [this] { Change([](PlayerSettings& s) { s.move.delay = NextOf(kDelays, s.move.delay); }); });
    row("moveRepeat", [this] { Change([](PlayerSettings& s) { s.move.repeat = NextOf(kRepeats, s.move.repeat); }); });
    row("softDropDelay",
        [this] { Change([](PlayerSettings& s) { s.softDrop.delay = NextOf(kDelays, s.softDrop.delay); }); });
    row("softDropRepeat",
        [this] { Change([](PlayerSettings& s) { s.softDrop.repeat = NextOf(kRepeats, s.softDrop.repeat); }); });
    row("shake", [this] { Change([](PlayerSettings& s) { s.shake = NextOf(s.shake); }); });
    row("flash", [this] { Change([](PlayerSettings& s) { s.flash = NextOf(s.flash); }); });
    row("particles", [this] { Change([](PlayerSettings& s) { s.particles = NextOf(s.particles); }); });
    row("palette", [this] { Change([](PlayerSettings& s) { s.palette = NextOf(s.palette); }); });
    row("textSize",
        [this] { Change([](PlayerSettings& s) { s.textSize = NextOf(PlayerSettings::kTextSizes, s.textSize); }); });
    OnButton(std::string(kRows) + "btnReturn", [this] {
        PlaySound("btn");
        Close();
    });
    std::vector<std::string> focus;
    for (const char* name : {"bind", "sound", "moveDelay", "moveRepeat", "softDropDelay", "softDropRepeat", "shake",
                             "flash", "particles", "palette", "textSize"})
        focus.push_back(std::string(kRows) + name + "/value");
    const std::string back = std::string(kRows) + "btnReturn";
    SetFocus(focus, back);
    // The language row below them: one button per shipped language, each named in its own language.
    if (auto* picker = LanguagePicker::Attach(world(), Find(std::string(kRows) + "lang"), {200, 0}))
        for (eng::GameObject* b : picker->Buttons()) AddFocus(b);
    // Added after the language buttons, so that the return button comes last in the focus order,
    // whatever number of languages the picker offers.
    AddFocus(Find(back));
    Refresh();
}

void OptionsUI::Update(float) {
    // The texts are rewritten only when the settings differ from those last shown, not on every
    // frame.
    if (options::Current() != shown_) Refresh();
}

void OptionsUI::Change(const std::function<void(PlayerSettings&)>& edit) {
    PlayerSettings s = options::Current();
    // Kept from before the edit, so that the board is repainted only when the palette itself has
    // changed; stepping the text size, for example, leaves it alone.
    const Palette was = s.palette;
    edit(s);
    options::Set(s);
    // A level under the options screen shows the new colours at once.
    if (s.palette != was)
        if (MapManager* map = MapManager::Instance()) map->Repaint();
    // This also brings shown_ up to date, so the next Update finds no difference and does not
    // refresh a second time.
    Refresh();
    PlaySound("btn");
}

void OptionsUI::Refresh() {
    // Must come first: the timing, motion, palette and text size rows below read shown_, not the
    // settings themselves.
    shown_ = options::Current();
    auto value = [this](const char* name, const std::string& text) {
        SetText(std::string(kRows) + name + "/value/Text", text);
    };
    // box: OptionsUI bg/content/moveDelay/value/Text
    auto ms = [](int v) { return Trf("{0} 毫秒", {std::to_string(v)}); };
    // box: OptionsUI bg/content/bind/value/Text
    value("bind", Tr("修改"));
    // box: OptionsUI bg/content/sound/value/Text
    value("sound", Tr("调整"));
    value("moveDelay", ms(shown_.move.delay));
    value("moveRepeat", ms(shown_.move.repeat));
    value("softDropDelay", ms(shown_.softDrop.delay));
    value("softDropRepeat", ms(shown_.softDrop.repeat));
    value("shake", MotionText(shown_.shake));
    value("flash", MotionText(shown_.flash));
    value("particles", MotionText(shown_.particles));
    value("palette", PaletteText(shown_.palette));
    // box: OptionsUI bg/content/textSize/value/Text
    value("textSize", Trf("{0}%", {std::to_string(shown_.textSize)}));
}
