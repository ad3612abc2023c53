#include "screens/Teacher.h"

#include <algorithm>

#include "battle/BossFx.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Ui.h"
#include "progress/GameConfig.h"
#include "screens/UIManager.h"
#include "screens/UiTweens.h"

using eng::text::Tr;
using eng::text::Trf;

namespace {

constexpr const char* kObjectName = "Teacher";
constexpr eng::Vec2 kHintSize{760, 260}, kCardSize{760, 330}, kWaitSize{760, 460};
constexpr float kChargeShare = 0.5f;  // the charge hint comes once the bar is half full

Enemy* Boss() {
    EnemyManager* m = EnemyManager::Instance();
    return m && !m->enemyList.empty() ? m->GetFirstEnemy() : nullptr;
}

}  // namespace

Teacher* Teacher::Of(eng::World& world) {
    eng::GameObject* obj = world.Find(kObjectName);
    return obj ? obj->GetComponent<Teacher>() : nullptr;
}

Teacher* Teacher::Install(eng::World& world) {
    if (Teacher* t = Of(world)) return t;
    return world.CreateObject(kObjectName)->AddComponent<Teacher>();
}

void Teacher::Awake() {
    if (world().prefs) settings_ = HintSettings::Read(*world().prefs);
}

void Teacher::OnDestroy() {
    // Also while the world is taken down, when the screens may be gone already: only the hint goes.
    if (eng::GameObject* hint = hint_.Get()) world().Destroy(hint);
}

std::string Teacher::ControlsText(PlayDevice device) {
    switch (device) {
        case PlayDevice::Keyboard:
            // box: HintUI Text 760x460
            return Tr("左右方向键或 A、D：移动\n上方向键、W 或空格：旋转\n下方向键或 S：直落\n按任意键开始");
        case PlayDevice::Pad:
            // box: HintUI Text 760x460
            return Tr("十字键或左摇杆：左右移动\nA：旋转　按住 X：慢降\nB 或十字键下：直落\n按任意键开始");
        case PlayDevice::Touch:
            // box: HintUI Text 760x460
            return Tr("按住左右箭头：移动\n绿色按钮：旋转　向下箭头：慢降\n双箭头：直落\n点任意按钮开始");
    }
    return "";
}

eng::GameObject* Teacher::HintObject() const {
    eng::GameObject* hint = hint_.Get();
    return hint && !hint->IsDestroyed() ? hint : nullptr;
}

std::string Teacher::HintText() const {
    eng::GameObject* hint = HintObject();
    if (!hint) return "";
    eng::GameObject* label = hint->Find("Text");
    auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "";
}

void Teacher::Replay() {
    settings_.seen.clear();
    settings_.stored = true;
    queue_.clear();
    if (world().prefs) settings_.Write(*world().prefs);
}

bool Teacher::TakeFirstDefeat() {
    if (settings_.Seen("defeat")) return false;
    MarkSeen("defeat");
    return true;
}

void Teacher::MarkSeen(std::string_view name) {
    if (settings_.Seen(name)) return;
    settings_.seen.insert(std::string(name));
    settings_.stored = true;
    if (world().prefs) settings_.Write(*world().prefs);
}

void Teacher::Queue(std::string_view name) {
    if (settings_.Seen(name) || shownName_ == name) return;
    if (std::find(queue_.begin(), queue_.end(), name) == queue_.end()) queue_.emplace_back(name);
}

void Teacher::FollowDevice() {
    const eng::Input& in = world().input();
    const eng::Pad& pad = in.pad();
    // A press the menus' focus took counts too: the title's start pressed by pad is the pad's hand.
    bool padHeld = false;
    for (int b = 0; b < int(eng::PadButton::Count); ++b) padHeld |= pad.HeldEvenIfClaimed(eng::PadButton(b));
    for (int d = 0; d < int(eng::PadDir::Count); ++d) padHeld |= pad.HeldEvenIfClaimed(eng::PadDir(d));
    if (padHeld && !padHeld_) device_ = PlayDevice::Pad;
    padHeld_ = padHeld;
    for (int k = 0; k < int(eng::Key::Count); ++k)
        if (in.GetKeyDown(eng::Key(k))) device_ = PlayDevice::Keyboard;
    // A finger is a touch screen's; the mouse leaves the hand as it was (a keyboard player clicks the
    // title's buttons too).
    for (const auto& p : in.PointerEvents())
        if (p.kind == eng::PointerInput::Kind::Down && p.id != eng::kMousePointer && p.id != eng::kPadPointer)
            device_ = PlayDevice::Touch;
    for (const auto& a : in.WidgetActions())
        if (a.pointer != eng::kMousePointer && a.pointer != eng::kPadPointer) device_ = PlayDevice::Touch;
}

bool Teacher::AnyInput() const {
    const eng::Input& in = world().input();
    const eng::Pad& pad = in.pad();
    for (int k = 0; k < int(eng::Key::Count); ++k) {
        const auto key = eng::Key(k);
        // The mute and fullscreen keys act on the window, not on the game.
        if (key != eng::Key::M && key != eng::Key::F11 && in.GetKeyDown(key)) return true;
    }
    for (int b = 0; b < int(eng::PadButton::Count); ++b)
        if (pad.GetButtonDown(eng::PadButton(b))) return true;
    for (int d = 0; d < int(eng::PadDir::Count); ++d)
        if (pad.GetDirDown(eng::PadDir(d))) return true;
    for (const auto& p : in.PointerEvents())
        if (p.kind == eng::PointerInput::Kind::Down) return true;
    for (const auto& a : in.WidgetActions())
        if (a.kind == eng::WidgetAction::Kind::Click || a.kind == eng::WidgetAction::Kind::Press) return true;
    return false;
}

void Teacher::LevelStarted() {
    if (settings_.Seen("controls")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->Pause(PauseHolder::Teach);
    waiting_ = true;
    Show(ControlsText(device_), true, "");
    shownName_ = "controls";
    hideAt_ = -1;  // until the first input
}

void Teacher::Update(float) {
    // The input that started the level (the title's start) is not the first input of its wait.
    const bool waitedBefore = waiting_;
    FollowDevice();
    GameManager* gm = GameManager::Instance();
    const bool running = gm && gm->Phase() == LevelPhase::running;
    if (running && !running_) LevelStarted();
    running_ = running;
    if (waiting_ && (!running || !gm)) {
        // The level went before the player moved (back to the title): its wait goes with it.
        waiting_ = false;
        if (gm) gm->Resume(PauseHolder::Teach);
        Hide();
    }
    if (waiting_ && waitedBefore && AnyInput()) {
        waiting_ = false;
        gm->Resume(PauseHolder::Teach);
        MarkSeen("controls");
        // The controls stay a while longer, out of the way above the board.
        Show(HintText(), false, "");
        shownAt_ = world().Time();
        hideAt_ = shownAt_ + kHintSeconds;
    }
    if (waiting_) return;
    Watch();
    ShowNext();
}

bool Teacher::Busy() const {
    if (padHeld_ || waiting_ || hint_.Get() || !queue_.empty()) return true;
    GameManager* gm = GameManager::Instance();
    const bool running = gm && gm->Phase() == LevelPhase::running;
    if (running != running_ || (running && !gm->Paused())) return true;
    return CanBuyUpgrade() && !settings_.Seen("upgrade") && shownName_ != "upgrade";
}

void Teacher::Watch() {
    // Money counts wherever the player is (the victory screen pays it).
    if (CanBuyUpgrade()) Queue("upgrade");
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->Phase() != LevelPhase::running || gm->Paused()) return;
    if (gm->SoldierCount() > 0) Queue("row");
    if (Enemy* e = Boss(); e && e->Initialised() && e->enemyType != EnemyType::die) {
        if (e->MaxPower() > 0 && e->curPower / e->MaxPower() >= kChargeShare) Queue("charge");
        if (e->enemyType == EnemyType::attack) Queue("blow");
    }
}

void Teacher::ShowNext() {
    if (hint_.Get() && hideAt_ >= 0) {
        // A hint whose next is waiting makes room for it sooner, so the next comes near its moment.
        const double end = queue_.empty() ? hideAt_ : std::min(hideAt_, shownAt_ + kMinHintSeconds);
        if (world().Time() < end) return;
        Hide();
    }
    while (!queue_.empty() && settings_.Seen(queue_.front())) queue_.pop_front();
    if (queue_.empty()) return;
    const std::string name = queue_.front();
    queue_.pop_front();
    std::string icon;
    std::string text;
    if (name == "row") {
        // box: HintUI Text
        text = Tr("消满一行，这一行就变成十名勇士，冲过去攻击怪物");
    } else if (name == "charge") {
        // box: HintUI Text
        text = Tr("上方的怪物能量条在涨：涨满时怪物就会出招");
    } else if (name == "blow") {
        Enemy* e = Boss();
        if (!e) return;
        // box: HintUI Text
        text = Trf("{0}的招式：{1}", {Tr(e->data.ChineseName), Tr(BossFx::IntentName(e->attackType))}) + "\n" +
               Tr(e->data.Des);
        icon = "Icon/" + e->data.Name;
    } else if (name == "upgrade") {
        // box: HintUI Text
        text = Tr("金币够升级勇士了：点右上角的勇士强化，勇士越强，伤害越高");
    } else {
        return;
    }
    Show(text, false, icon);
    shownName_ = name;
    shownAt_ = world().Time();
    hideAt_ = shownAt_ + kHintSeconds;
    MarkSeen(name);
}

eng::Vec2 Teacher::HintPlace(bool overBoard, eng::Vec2 size) const {
    UIManager* ui = UIManager::Instance();
    if (!ui) return {};
    const eng::Rect board = ui->BoardRect();
    if (overBoard) return {board.x + board.w / 2, board.y + board.h / 2};
    return {board.x + board.w / 2, board.y + board.h + UIManager::kLaneGap + size.y / 2};
}

void Teacher::Show(const std::string& text, bool overBoard, const std::string& icon) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->dynamicParentTf || !world().resources) return;
    eng::GameObject* hint = hint_.Get();
    if (!hint || hint->IsDestroyed()) {
        world().Guard("Teacher hint",
                      [&] { hint = world().resources->Instantiate(world(), "UI/HintUI", ui->dynamicParentTf); });
        if (!hint) return;
        hint_ = hint;
    }
    // A larger text takes a taller hint: it holds as many lines at every text size.
    eng::Vec2 size = overBoard ? kWaitSize : icon.empty() ? kHintSize : kCardSize;
    size.y *= eng::TextSizeScale(world());
    auto* rt = hint->GetComponent<eng::RectTransform>();
    eng::GameObject* label = hint->Find("Text");
    if (auto* t = label ? label->GetComponent<eng::Text>() : nullptr) t->text = text;
    // The boss's card: its picture at the left, the words beside it.
    if (auto* lt = label ? label->GetComponent<eng::RectTransform>() : nullptr) {
        lt->anchoredPosition = {icon.empty() ? 0.0f : 75.0f, 0};
        lt->sizeDelta = {icon.empty() ? -40.0f : -190.0f, -24};
    }
    if (eng::GameObject* pic = hint->Find("icon")) {
        pic->SetActive(!icon.empty());
        if (!icon.empty())
            if (auto* img = pic->GetComponent<eng::Image>()) img->SetSprite(icon);
        if (auto* prt = pic->GetComponent<eng::RectTransform>()) prt->anchoredPosition = {-size.x / 2 + 85, 0};
    }
    if (rt) {
        rt->sizeDelta = size;
        rt->anchoredPosition = HintPlace(overBoard, size);
    }
    hint->SetLocalScale({0.85f, 0.85f, 1});
    world().tweens().Play(eng::tw::Scale(hint, 1, 0.18f)).SetEase(eng::Ease::OutBack);
    ui->ReserveLane(overBoard ? 0.0f : size.y);
}

void Teacher::Hide() {
    shownName_.clear();
    hideAt_ = -1;
    if (eng::GameObject* hint = hint_.Get()) world().Destroy(hint);
    hint_ = {};
    if (UIManager* ui = UIManager::Instance()) ui->ReserveLane(0);
}

void ReplayTeaching(eng::World& world) {
    if (Teacher* t = Teacher::Of(world)) {
        t->Replay();
        return;
    }
    if (!world.prefs) return;
    HintSettings none;
    none.stored = true;
    none.Write(*world.prefs);
}
