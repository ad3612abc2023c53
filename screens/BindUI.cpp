/*
 * Turns a press on a cell into a wait for the next key or pad button, and writes what comes to the
 * player's settings. Awake wires every cell of both pages once; ShowPage only switches which of
 * them are active. wait_ decides what Update does: empty, it watches for changed bindings; set, it
 * looks for a press. A change goes out through Bind to the options and comes back through Refresh,
 * which copies the bindings to shown_ and redraws the labels. Cell makes the path that ties an
 * action's slot to its object, so wiring, showing and drawing must all use it.
 */
#include "screens/BindUI.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Text.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "framework/SettingsManager.h"
#include "screens/Hud.h"

using eng::text::Tr;

namespace {

constexpr const char* kContent = "bg/content/";

// The path of one cell's object. For an action named left, slot 0 gives bg/content/left/key0 on
// the keys' page and bg/content/left/pad0 on the pad's.
std::string Cell(eng::Action a, bool pad, size_t slot) {
    return std::string(kContent) + eng::ActionName(a) + (pad ? "/pad" : "/key") + std::to_string(slot);
}

}  // namespace

// Keys with no case take the engine's own name, so a key added to the enum still gets a label. The
// label is worked out again at each Refresh and not kept.
std::string BindUI::KeyLabel(eng::Key k) {
    using K = eng::Key;
    switch (k) {
        // box: BindUI bg/content/left/key0/Text
        case K::Space: return Tr("空格");
        // box: BindUI bg/content/left/key0/Text
        case K::Left: return Tr("方向左");
        // box: BindUI bg/content/left/key0/Text
        case K::Right: return Tr("方向右");
        // box: BindUI bg/content/left/key0/Text
        case K::Up: return Tr("方向上");
        // box: BindUI bg/content/left/key0/Text
        case K::Down: return Tr("方向下");
        // box: BindUI bg/content/left/key0/Text
        case K::Return: return Tr("回车");
        // box: BindUI bg/content/left/key0/Text
        case K::KpEnter: return "KP" + Tr("回车");
        // box: BindUI bg/content/left/key0/Text
        case K::Backspace: return Tr("退格");
        case K::Escape: return "Esc";
        // The rest by the sign they bear or a short name, so that every name is drawn full size in its cell.
        case K::Tab: return "Tab";
        // Left and right are told apart because each is a key of its own and can be bound
        // separately.
        case K::LShift: return "L Shift";
        case K::RShift: return "R Shift";
        case K::LCtrl: return "L Ctrl";
        case K::RCtrl: return "R Ctrl";
        case K::LAlt: return "L Alt";
        case K::RAlt: return "R Alt";
        case K::Comma: return ",";
        case K::Period: return ".";
        case K::Slash: return "/";
        case K::Semicolon: return ";";
        case K::Apostrophe: return "'";
        case K::LeftBracket: return "[";
        case K::RightBracket: return "]";
        case K::Minus: return "Minus";  // "-" is an empty cell
        case K::Equals: return "=";
        case K::Backslash: return "\\";
        case K::Grave: return "`";
        case K::Insert: return "Ins";
        case K::Delete: return "Del";
        case K::Home: return "Home";
        case K::End: return "End";
        case K::PageUp: return "PgUp";
        case K::PageDown: return "PgDn";
        // The KP mark keeps these apart from the same signs on the main keys, such as "KP /" and
        // "/".
        case K::KpPlus: return "KP +";
        case K::KpMinus: return "KP -";
        case K::KpMultiply: return "KP *";
        case K::KpDivide: return "KP /";
        case K::KpPeriod: return "KP .";
        default: return eng::KeyName(k);
    }
}

// The pad's counterpart of KeyLabel, with the same fallback to the engine's name for a button that
// has no case.
std::string BindUI::ButtonLabel(eng::PadButton b) {
    using B = eng::PadButton;
    switch (b) {
        // box: BindUI bg/content/left/key0/Text
        case B::DpUp: return Tr("十字上");
        // box: BindUI bg/content/left/key0/Text
        case B::DpDown: return Tr("十字下");
        // box: BindUI bg/content/left/key0/Text
        case B::DpLeft: return Tr("十字左");
        // box: BindUI bg/content/left/key0/Text
        case B::DpRight: return Tr("十字右");
        case B::LeftShoulder: return "LB";
        case B::RightShoulder: return "RB";
        case B::Start: return "Start";
        case B::Back: return "Back";
        case B::A: return "A";
        case B::B: return "B";
        case B::X: return "X";
        case B::Y: return "Y";
        default: return eng::PadButtonName(b);
    }
}

void BindUI::Awake() {
    // The tabs first: the keys' page, then the pad's.
    std::vector<std::string> focus = {std::string(kContent) + "head/keys", std::string(kContent) + "head/pad"};
    OnButton(focus[0], [this] {
        PlaySound("btn");
        ShowPage(false);
    });
    OnButton(focus[1], [this] {
        PlaySound("btn");
        ShowPage(true);
    });
    // The cells of both pages are wired and listed here, though only one page shows at a time.
    for (size_t i = 0; i < size_t(eng::Action::Count); ++i) {
        const eng::Action a = eng::Action(i);
        for (size_t s = 0; s < eng::Bindings::kKeySlots; ++s) {
            // The action and slot are captured by value, since the callback runs long after the
            // loop variables are gone.
            OnButton(Cell(a, false, s), [this, a, s] { Listen(a, s, false); });
            focus.push_back(Cell(a, false, s));
        }
        for (size_t s = 0; s < eng::Bindings::kButtonSlots; ++s) {
            OnButton(Cell(a, true, s), [this, a, s] { Listen(a, s, true); });
            focus.push_back(Cell(a, true, s));
        }
    }
    OnButton(std::string(kContent) + "btnReset", [this] {
        // A wait left standing would take the next press and bind it over the fresh defaults.
        StopListening();
        Bind([](eng::Bindings& b) {
            b = eng::Bindings::Defaults();
            // True even when the defaults were in force already, so the button always stores,
            // sounds and redraws.
            return true;
        });
    });
    OnButton(std::string(kContent) + "btnReturn", [this] {
        PlaySound("btn");
        Close();
    });
    focus.push_back(std::string(kContent) + "btnReset");
    const std::string back = std::string(kContent) + "btnReturn";
    focus.push_back(back);
    SetFocus(focus, back);
    // Comes last because it hides the pad's cells and draws the first labels on the cells wired
    // above.
    ShowPage(false);
}

void BindUI::ShowPage(bool pad) {
    padPage_ = pad;
    // The waiting cell may be about to disappear, so the wait goes with it. This holds for a press
    // on the tab already shown too, which makes either tab a way to cancel.
    wait_.reset();
    if (auto* scope = gameObject().GetComponent<eng::FocusScope>()) scope->SetListening(false);
    for (size_t i = 0; i < size_t(eng::Action::Count); ++i) {
        const eng::Action a = eng::Action(i);
        for (size_t s = 0; s < eng::Bindings::kKeySlots; ++s)
            if (eng::GameObject* cell = Find(Cell(a, false, s))) cell->SetActive(!pad);
        for (size_t s = 0; s < eng::Bindings::kButtonSlots; ++s)
            if (eng::GameObject* cell = Find(Cell(a, true, s))) cell->SetActive(pad);
    }
    // The page shown has its tab lit, the other's is dimmed.
    for (bool tabPad : {false, true})
        if (auto* img = Find<eng::Image>(std::string(kContent) + (tabPad ? "head/pad" : "head/keys")))
            img->color = tabPad == pad ? eng::Color::White() : eng::Color{0.6f, 0.6f, 0.6f, 1};
    Refresh();
}

void BindUI::Listen(eng::Action action, size_t slot, bool pad) {
    // Must come before wait_ is set, because ShowPage clears it. The pages differ only when the
    // call does not come from a cell on show.
    if (pad != padPage_) ShowPage(pad);
    PlaySound("btn");
    // A cell chosen in frame 100 waits from frame 101, so the very press that chose it is not
    // taken as the new binding. Calling this during a wait moves the wait to the new cell.
    wait_ = Wait{action, slot, pad, long(world().Frame()) + 1};
    // The menu keeps the pad and the keys while it waits, but moves and presses nothing.
    if (auto* scope = gameObject().GetComponent<eng::FocusScope>()) scope->SetListening(true);
    Refresh();
}

// May be called with no wait standing, as the reset button does; then it just redraws.
void BindUI::StopListening() {
    wait_.reset();
    if (auto* scope = gameObject().GetComponent<eng::FocusScope>()) scope->SetListening(false);
    Refresh();
}

// The edit works on a copy of the settings. If it returns false the copy is dropped, and nothing
// is stored, sounded or redrawn.
void BindUI::Bind(const std::function<bool(eng::Bindings&)>& edit) {
    PlayerSettings s = options::Current();
    if (!edit(s.bindings)) return;
    options::Set(s);
    PlaySound("btn");
    Refresh();
}

void BindUI::Update(float) {
    if (!wait_) {
        // Catches bindings changed by something other than this screen while it is open.
        if (options::Current().bindings != shown_) Refresh();
        return;
    }
    if (long(world().Frame()) < wait_->from) return;
    const eng::Input& in = world().input();
    // A copy, because StopListening clears wait_ before the edit below reads the action and slot.
    const Wait w = *wait_;
    if (!w.pad) {
        // Looked at before the keys, so a cancel wins over a key pressed in the same frame.
        if (in.pad().RawEdges(eng::PadButton::B).pressed) return StopListening();
        // When two keys go down in one frame, the one earlier in the enum is taken.
        for (size_t i = 0; i < size_t(eng::Key::Count); ++i) {
            const eng::Key k = eng::Key(i);
            if (!in.GetKeyDown(k)) continue;
            if (eng::Bindings::Reserved(k)) {
                // box: TipUI Text
                hud::Tip(Tr("这个键留给游戏自己用"), hud::TipKind::Refusal);
                // The wait stands after a refusal, so the player can try another key without
                // choosing the cell again.
                return;
            }
            // Stops first, as Bind does not redraw when the edit returns false; the redraw here is
            // what clears the prompt from the cell in that case.
            StopListening();
            return Bind([&](eng::Bindings& b) { return b.BindKey(w.action, w.slot, k); });
        }
        return;
    }
    // The pad's B is not a cancel here but a button that can be chosen like the others, so the way
    // out is on the keyboard.
    if (in.GetKeyDown(eng::Key::Escape)) return StopListening();
    for (size_t i = 0; i < size_t(eng::PadButton::Count); ++i) {
        const eng::PadButton b = eng::PadButton(i);
        if (!in.pad().RawEdges(b).pressed) continue;
        StopListening();
        return Bind([&](eng::Bindings& bound) { return bound.BindButton(w.action, w.slot, b); });
    }
}

// Draws both pages, the hidden one included. Taking shown_ first also settles the comparison in
// Update, which would otherwise redraw in every idle frame after a change.
void BindUI::Refresh() {
    shown_ = options::Current().bindings;
    for (size_t i = 0; i < size_t(eng::Action::Count); ++i) {
        const eng::Action a = eng::Action(i);
        const eng::Bindings::Of& of = shown_.of[i];
        // The page counts as well as the slot: key slot 0 and pad slot 0 of one action differ only
        // in that.
        auto waiting = [this, a](bool pad, size_t s) {
            return wait_ && wait_->action == a && wait_->pad == pad && wait_->slot == s;
        };
        // The prompt goes before the bound key, so a waiting cell hides its old label until the
        // wait ends.
        for (size_t s = 0; s < of.keys.size(); ++s)
            // box: BindUI bg/content/left/key0/Text
            SetText(Cell(a, false, s) + "/Text", waiting(false, s) ? Tr("请按键")
                                                 : of.keys[s]      ? KeyLabel(*of.keys[s])
                                                                   : "-");
        for (size_t s = 0; s < of.buttons.size(); ++s)
            // box: BindUI bg/content/left/key0/Text
            SetText(Cell(a, true, s) + "/Text", waiting(true, s) ? Tr("请按键")
                                                : of.buttons[s]  ? ButtonLabel(*of.buttons[s])
                                                                 : "-");
    }
    if (auto* hint = Find<eng::Text>(std::string(kContent) + "hint")) {
        // box: BindUI bg/content/hint
        hint->text = !wait_ ? Tr("点一个格子，再按下要用的键")
                     // box: BindUI bg/content/hint
                     : wait_->pad ? Tr("按下手柄按钮（键盘 Esc 取消）")
                                  // box: BindUI bg/content/hint
                                  : Tr("按下键盘按键（手柄 B 取消）");
    }
}
