#include "screens/MainUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "ads/SDKManager.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Palette.h"
#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Layout.h"
#include "framework/AudioManager.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/LanguagePicker.h"
#include "screens/LoginUI.h"
#include "screens/OptionsUI.h"
#include "screens/ScreenLinks.h"
#include "screens/UIManager.h"

namespace {

constexpr float kPowerTravel = 530;  // canvas units the marker rides from empty to full

const char* const kPieceIcons[] = {"icon_block/Block_T",       "icon_block/Block_I", "icon_block/Block_O",
                                   "icon_block/Block_Z",       "icon_block/Block_L", "icon_block/Block_Z_Mirror",
                                   "icon_block/Block_L_Mirror"};

// The language the boss's caption was shown in: the boss's name inside it is looked up with the sentence,
// so a change of language shows both again (the one HUD there is at a time).
uint64_t captionLanguage = 0;

// Keys of the observers: the same handler name for the same HUD is one registration.
constexpr std::string_view kWatchNames[6] = {"UpdateGold",  "UpdateScore", "UpdateProp1",
                                             "UpdateProp2", "UpdateProp3", "UpdateProp4"};

}  // namespace

void MainUI::Awake() {
    OnButton("right/btnStop", [this] { showBg(); });
    OnButton("right/btnRank", [] { hud::Tip("该功能暂未开放", hud::TipKind::Refusal); });
    OnButton("right/btnAtlas", [this] { showAtlas(true); });
    OnButton("right/btnStrengthen", [this] { showStrengthen(true); });
    OnButton("bg/content/btnReturn", [this] { onReutnBtn(); });
    OnButton("bg/content/btnAtlas", [this] { showAtlas(false); });
    OnButton("bg/content/btnStrengthen", [this] { showStrengthen(false); });
    OnButton("bg/content/btnQuit", [this] { onSaveAndQuit(); });
    OnButton("bg/content/btnHome", [this] { onReturnManBtn(); });
    OnButton("bg/content/btnSound", [this] { showSound(); });
    // Only the pause panel's buttons: during play the pad steers the piece.
    SetFocus({"bg/content/btnReturn", "bg/content/btnAtlas", "bg/content/btnStrengthen", "bg/content/btnSound",
              "bg/content/btnHome", "bg/content/btnQuit"},
             "bg/content/btnReturn");
    // The language, under the pause panel: every text of the paused level changes at once.
    if (auto* picker = LanguagePicker::Attach(world(), Find("bg"), {0, -730}))
        for (eng::GameObject* b : picker->Buttons()) AddFocus(b);

    RoleManaager* role = RoleManaager::Instance();
    // box: MainUI up/label/levelTxt
    SetText("up/label/levelTxt", eng::text::Say("level:{0}", {std::to_string(role->Level())}));
    SetText("up/scoreTxt", std::to_string(role->Score->Value()));

    hpImg = Find<eng::Image>("up/bossHp/fill");
    powerImg = Find<eng::Image>("up/power/fill");
    iconTf = Find<eng::RectTransform>("up/power/icon");
    hpTxt = Find<eng::Text>("up/bossHp/Text");
    hpGhost = Find<eng::Image>("up/bossHp/ghost");
    powerGlow = Find<eng::Image>("up/power/glow");
    powerBar = Find("up/power");
    intent = Find("boss/intent");

    for (int n = 1; n <= 4; ++n)
        if (auto* icon = Find<eng::Image>("right/prop" + std::to_string(n) + "/icon"))
            icon->SetSprite(RoleManaager::getPropIcon(n));
}

void MainUI::AddEvent() {
    RoleManaager* role = RoleManaager::Instance();
    watched_[0] = role->Gold;
    watched_[1] = role->Score;
    watched_[2] = role->Prop1;
    watched_[3] = role->Prop2;
    watched_[4] = role->Prop3;
    watched_[5] = role->Prop4;
    watched_[0]->delegateMethod.Add({this, kWatchNames[0]}, [this](int v) { UpdateGold(v); });
    watched_[1]->delegateMethod.Add({this, kWatchNames[1]}, [this](int v) { UpdateScore(v); });
    watched_[2]->delegateMethod.Add({this, kWatchNames[2]}, [this](int v) { UpdateProp1(v); });
    watched_[3]->delegateMethod.Add({this, kWatchNames[3]}, [this](int v) { UpdateProp2(v); });
    watched_[4]->delegateMethod.Add({this, kWatchNames[4]}, [this](int v) { UpdateProp3(v); });
    watched_[5]->delegateMethod.Add({this, kWatchNames[5]}, [this](int v) { UpdateProp4(v); });
    for (int n = 1; n <= 4; ++n)
        AddHandler("right/prop" + std::to_string(n), &UIEventTrigger::onClick, "onBtnProp",
                   [this](eng::GameObject* obj, const eng::PointerEventData& e) { onBtnProp(obj, e); });
}

void MainUI::RemoveEvent() {
    for (int i = 0; i < 6; ++i) {
        if (watched_[i]) watched_[i]->delegateMethod.Remove({this, kWatchNames[i]});
        watched_[i].reset();
    }
    RemoveHandlers();
}

void MainUI::Show() {
    UIBase::Show();
    // A level never starts under the pause panel.
    ClosePausePanel();
    UpdateLevel();
    RoleManaager* role = RoleManaager::Instance();
    UpdateScore();
    UpdateScore(role->Score->Value());
    UpdateGold(role->Gold->Value());
    UpdateProp1(role->Prop1->Value());
    UpdateProp2(role->Prop2->Value());
    UpdateProp3(role->Prop3->Value());
    UpdateProp4(role->Prop4->Value());
}

void MainUI::UpdateLevel() {
    auto* role = RoleManaager::Instance();
    if (role) {
        // box: MainUI up/label/pericycleTxt
        SetText("up/label/pericycleTxt", eng::text::Say("{0}周目", {std::to_string(role->Pericycle->Value())}));
        // box: MainUI up/label/levelTxt
        SetText("up/label/levelTxt", eng::text::Say("level:{0}", {std::to_string(role->Level())}));
    }
    if (hpImg) hpImg->fillAmount = 1;
    if (hpGhost) hpGhost->fillAmount = 1;
    hpGhostHoldUntil_ = -1;
    if (powerImg) {
        world().tweens().KillTweensOf(&powerImg->gameObject());
        powerImg->fillAmount = 0;
    }
    if (powerGlow) powerGlow->color.a = 0;
    if (iconTf) iconTf->anchoredPosition = {0, 0};
    ShowIntent("", {});
    ShowBossStatus(0, false, {});
    // The boss created right after replaces this with its cycle-scaled hit points.
    if (role && role->Level() >= 1 && size_t(role->Level()) <= role->enemyDataArr.size()) {
        const EnemyData& boss = role->GetEnemyDataByLevel();
        // The boss's name stands over its hit points.
        // box: MainUI up/hpCaption
        SetText("up/hpCaption", eng::text::Say("{0}的血量", {eng::text::Tr(boss.ChineseName)}));
        captionLanguage = eng::text::Generation();
        if (hpTxt) {
            const std::string h = std::to_string(boss.Hp);
            hpTxt->text = h + "/" + h;
        }
    }
}

void MainUI::UpdateHp(int curHp, int maxHp) {
    if (hpTxt) hpTxt->text = std::to_string(curHp) + "/" + std::to_string(maxHp);
    // A boss without hit points shows an empty bar rather than a division by zero.
    const float fill = maxHp > 0 ? float(curHp) / float(maxHp) : 0.0f;
    if (hpImg) hpImg->fillAmount = fill;
    if (!hpGhost) return;
    // The loss shows for a moment as a pale trail, which then drains after the fill (FollowHpGhost); a
    // run of hits keeps one trail going. A new boss's full bar takes the trail along at once.
    if (fill >= hpGhost->fillAmount) {
        hpGhost->fillAmount = fill;
    } else if (hpGhostHoldUntil_ < 0) {
        hpGhostHoldUntil_ = world().Time() + 0.35;
    }
}

void MainUI::FollowHpGhost() {
    if (!hpGhost || !hpImg || hpGhostHoldUntil_ < 0 || world().Time() < hpGhostHoldUntil_) return;
    // A full bar drains in about two thirds of a second.
    hpGhost->fillAmount = std::max(hpImg->fillAmount, hpGhost->fillAmount - 1.5f * world().DeltaTime());
    if (hpGhost->fillAmount <= hpImg->fillAmount) hpGhostHoldUntil_ = -1;
}

void MainUI::UpdatePower(float val) {
    if (powerImg) powerImg->fillAmount = val;
    if (iconTf) iconTf->anchoredPosition.x = val * kPowerTravel;
    // From 80 % the bar throbs, faster as it fills; it is called once a frame while the boss charges,
    // so it holds still whenever the charge does.
    constexpr float kWarn = 0.8f;
    float throb = 0;
    if (val >= kWarn) {
        pulse_ += (2.0f + 8.0f * (val - kWarn) / (1 - kWarn)) * world().DeltaTime();
        throb = val >= 1 ? 1.0f : 0.5f + 0.5f * std::sin(pulse_ * 2 * float(std::numbers::pi));
    } else {
        pulse_ = 0;
    }
    if (powerGlow) {
        powerGlow->fillAmount = val;
        powerGlow->color.a = val >= kWarn ? 0.15f + 0.45f * throb : 0.0f;
    }
    if (powerBar) {
        const float k = 1 + 0.04f * throb * (val >= kWarn ? 1.0f : 0.0f);
        if (powerBar->LocalScale().x != k) powerBar->SetLocalScale({k, k, 1});
    }
}

void MainUI::DrainPower() {
    if (!powerImg) return;
    eng::Ref<MainUI> self(this);
    const float from = powerImg->fillAmount;
    auto t = std::make_unique<eng::Tween>(&powerImg->gameObject(), 0.45f, nullptr, [self, from](float p) {
        MainUI* m = self.Get();
        if (!m) return;
        const float v = from * (1 - p);
        m->powerImg->fillAmount = v;
        if (m->iconTf) m->iconTf->anchoredPosition.x = v * kPowerTravel;
        if (m->powerGlow) {
            m->powerGlow->fillAmount = v;
            m->powerGlow->color.a *= 1 - p;
        }
    });
    world().tweens().Play(std::move(t));
    if (powerBar) powerBar->SetLocalScale({1, 1, 1});
}

void MainUI::PlaceOverBoss(eng::GameObject* obj, eng::Vec3 where, eng::Vec2 shift) {
    auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    UIManager* ui = UIManager::Instance();
    if (!rt || !ui) return;
    eng::Vec2 at = ui->WorldToCanvas(where) + shift;
    // Kept whole on the screen: the boss stands by its right edge, and a badge cut in half hides its count.
    const eng::Canvas* canvas = ui->canvasTf ? ui->canvasTf->GetComponent<eng::Canvas>() : nullptr;
    if (canvas) {
        constexpr float kMargin = 12;
        const float half = std::max(0.0f, canvas->referenceWidth / 2 - rt->sizeDelta.x / 2 - kMargin);
        at.x = std::clamp(at.x, -half, half);
    }
    rt->anchoredPosition = at;
}

void MainUI::ShowIntent(const std::string& name, eng::Vec3 where) {
    if (!intent) return;
    if (name.empty()) {
        intent->SetActive(false);
        return;
    }
    auto* label = intent->GetComponent<eng::Text>();
    if (!intent->ActiveSelf() || (label && label->text != eng::text::Tr(name))) {
        if (label) {
            label->Show(eng::text::Say(name));
            // In the warnings' colours, which a palette sets.
            label->color = Warnings().intent;
            label->outline = Warnings().intentEdge;
            label->hasOutline = true;
        }
        intent->SetActive(true);
        // It springs up over the boss's head.
        world().tweens().KillTweensOf(intent);
        intent->SetLocalScale({0.5f, 0.5f, 1});
        world().tweens().Play(eng::tw::Scale(intent, 1, 0.2f)).SetEase(eng::Ease::OutBack);
    }
    // Above the numbers' lane over the boss.
    PlaceOverBoss(intent, where, {0, 265});
}

void MainUI::ShowBossStatus(int iceBlows, bool slowed, eng::Vec3 where) {
    if (eng::GameObject* ice = Find("boss/ice")) {
        ice->SetActive(iceBlows > 0);
        if (iceBlows > 0) SetText("boss/ice/Num", std::to_string(iceBlows));
    }
    if (eng::GameObject* slow = Find("boss/slow")) slow->SetActive(slowed);
    // The slow's own button shows it at work for as long as it lasts.
    if (eng::GameObject* active = Find("right/prop3/active")) active->SetActive(slowed);
    PlaceOverBoss(Find("boss/ice"), where, {150, 60});
    PlaceOverBoss(Find("boss/slow"), where, {150, -70});
}

void MainUI::UpdateTetrisIcon(int type, int rotate) {
    eng::GameObject* icon = Find("blockShow/icon");
    if (!icon) return;
    if (type >= 0 && type <= 6)
        if (auto* img = icon->GetComponent<eng::Image>()) img->SetSprite(kPieceIcons[type]);
    // Quarter turns clockwise, as the piece is turned when it spawns.
    if (rotate >= 0 && rotate <= 3) icon->SetLocalRotation(-90.0f * float(rotate));
}

void MainUI::UpdateScore() { SetText("up/scoreTxt", std::to_string(RoleManaager::Instance()->Score->Value())); }

void MainUI::PunchScore() {
    const UIManager* ui = UIManager::Instance();
    const eng::Canvas* canvas = ui && ui->canvasTf ? ui->canvasTf->GetComponent<eng::Canvas>() : nullptr;
    for (const char* path : {"up/scoreTxt", "up/score"}) {
        eng::GameObject* obj = Find(path);
        if (!obj) continue;
        // The score's panel, which its label fills, swells only as far as the screen's edge: past it the
        // label's first character was cut off. (The big score's few digits stand in the middle of theirs.)
        float peak = 1.4f;
        if (auto* rt = obj->GetComponent<eng::RectTransform>(); rt && canvas && std::string_view(path) == "up/score") {
            const eng::Rect r = rt->CanvasRect();
            const float room = canvas->referenceWidth / 2 - std::fabs(r.x + r.w / 2);
            if (r.w > 0) peak = std::clamp(2 * room / r.w, 1.0f, peak);
        }
        world().tweens().KillTweensOf(obj);
        eng::Ref<eng::GameObject> ref(obj);
        // Up to 1.4 in the first fifth, then back with a little give.
        auto t = std::make_unique<eng::Tween>(obj, 0.32f, nullptr, [ref, peak](float p) {
            eng::GameObject* o = ref.Get();
            if (!o) return;
            float s = p < 0.2f ? eng::Lerp(1, peak, p / 0.2f)
                               : 1 + (peak - 1) * (1 - eng::Evaluate(eng::Ease::OutBack, (p - 0.2f) / 0.8f));
            o->SetLocalScale({s, s, 1});
        });
        t->SetEase(eng::Ease::Linear);
        world().tweens().Play(std::move(t));
    }
}

void MainUI::UpdateScore(int value) {
    // box: MainUI up/score/Text
    SetText("up/score/Text", eng::text::Say("得分：{0}", {std::to_string(value)}));
}

void MainUI::UpdateGold(int value) { SetText("up/Gold/Text", std::to_string(value)); }

void MainUI::UpdateProp(int index, int value) {
    const std::string base = "right/prop" + std::to_string(index);
    SetText(base + "/Num", std::to_string(value));
    if (eng::GameObject* badge = Find(base + "/AdIcon")) badge->SetActive(value == 0);
}

void MainUI::UpdateProp1(int value) { UpdateProp(1, value); }
void MainUI::UpdateProp2(int value) { UpdateProp(2, value); }
void MainUI::UpdateProp3(int value) { UpdateProp(3, value); }
void MainUI::UpdateProp4(int value) { UpdateProp(4, value); }

void MainUI::onBtnProp(eng::GameObject* obj, const eng::PointerEventData&) {
    auto* role = RoleManaager::Instance();
    if (!obj || !role) return;
    const std::string& name = obj->Name();
    if (name.size() != 5 || name.compare(0, 4, "prop") != 0 || name[4] < '1' || name[4] > '4') return;
    const int index = name[4] - '0';
    PropertyElement<int>* count = role->PropCount(index);
    if (!count) return;
    if (count->Value() >= 1) {
        role->UseProp(index);
        role->Save();  // a prop spent is progress
        return;
    }
    if (!SDKManager::Instance()) {
        eng::log::Warning("no ad manager: no video for prop " + std::to_string(index));
        return;
    }
    // The outcome runs later from the ad pump: reach everything through the managers, not this HUD.
    SDKManager::Instance()->SendAdMsg(
        ADMsgType::Reward,
        [index] {
            auto* r = RoleManaager::Instance();
            if (!r) return;
            if (PropertyElement<int>* c = r->PropCount(index)) c->SetValue(eng::SaturatingAdd(c->Value(), 1));
            r->Save();
            // box: TipUI Text
            hud::Tip(eng::text::Say("获得道具：{0}", {eng::text::Tr(RoleManaager::getPropName(index))}),
                     hud::TipKind::Success);
        },
        [] { hud::Tip("看完广告才能获得奖励", hud::TipKind::Refusal); });
}

namespace {
// The damage numbers' lane, in canvas units from the boss's point: its foot, where a number stands while
// hits merge into it, and its top, a number's height and a gap higher, where it fades once they stop.
constexpr float kLaneFoot = 110, kLaneTop = 80;
constexpr eng::Vec2 kNumberSize{240, 64};
constexpr float kNumberFade = 0.5f, kNumberClimb = 0.12f;
}  // namespace

void MainUI::ShowDamage(int damage, eng::Vec3 where) {
    UIManager* ui = UIManager::Instance();
    eng::GameObject* lane = Find("boss");
    if (!ui || !lane || !world().resources) return;
    const double now = world().Time();
    Number* last = numbers_.empty() ? nullptr : &numbers_.back();
    if (last && (!last->obj.Get() || last->obj.Get()->IsDestroyed())) last = nullptr;
    if (!last || last->damage != damage || now - last->born >= kNumberRise) {
        eng::GameObject* obj = nullptr;
        world().Guard("MainUI damage", [&] { obj = world().resources->Instantiate(world(), "UI/HpTxt", lane); });
        if (!obj) return;
        if (auto* text = obj->GetComponent<eng::Text>()) {
            text->color = {1, 0.93f, 0.55f, 1};
            text->fontSize = 52;
        }
        if (auto* rt = obj->GetComponent<eng::RectTransform>()) {
            // Beside the board, never over a cell of it (the piece and its outline stay clear), and its top
            // under the lowest prop button, whatever the boss's height.
            eng::Vec2 at = ui->WorldToCanvas(where);
            const eng::Rect board = ui->BoardRect();
            if (board.w > 0) at.x = std::max(at.x, board.x + board.w + kNumberSize.x / 2 + 4);
            const eng::Canvas* canvas = ui->canvasTf ? ui->canvasTf->GetComponent<eng::Canvas>() : nullptr;
            if (canvas) at.x = std::min(at.x, canvas->referenceWidth / 2 - kNumberSize.x / 2);
            float foot = at.y + kLaneFoot;
            if (auto* prop = Find<eng::RectTransform>("right/prop4"))
                foot = std::min(foot, prop->CanvasRect().y - kLaneTop - kNumberSize.y / 2 - 4);
            rt->sizeDelta = kNumberSize;
            rt->anchoredPosition = {at.x, foot};
        }
        // The number before it, done, makes room at once.
        for (Number& n : numbers_)
            if (eng::GameObject* o = n.obj.Get()) o->SetLocalPosition({0, kLaneTop, 0});
        numbers_.push_back({obj, now, damage, 0});
        last = &numbers_.back();
    }
    ++last->count;
    last->born = now;
    eng::GameObject* obj = last->obj.Get();
    if (auto* text = obj->GetComponent<eng::Text>()) {
        text->text =
            last->count > 1 ? std::to_string(damage) + " ×" + std::to_string(last->count) : std::to_string(damage);
        text->color.a = 1;
    }
    // It pops at every hit, so a merged hit is seen to come.
    world().tweens().KillTweensOf(obj);
    obj->SetLocalScale({1.15f, 1.15f, 1});
    world().tweens().Play(eng::tw::Scale(obj, 1, 0.15f)).SetEase(eng::Ease::OutQuad);
}

std::vector<eng::GameObject*> MainUI::DamageNumbers() const {
    std::vector<eng::GameObject*> out;
    for (const Number& n : numbers_)
        if (eng::GameObject* o = n.obj.Get(); o && !o->IsDestroyed()) out.push_back(o);
    return out;
}

void MainUI::FollowNumbers() {
    if (numbers_.empty()) return;
    const double now = world().Time();
    for (Number& n : numbers_) {
        eng::GameObject* o = n.obj.Get();
        if (!o || o->IsDestroyed()) continue;
        // Seconds since its last hit: it stands at the foot while hits may still merge, then climbs to the
        // top and fades there.
        const float quiet = float(now - n.born);
        if (quiet >= kNumberRise + kNumberFade) {
            world().Destroy(o);
            continue;
        }
        if (quiet >= kNumberRise) {
            const float climb = eng::Evaluate(eng::Ease::OutQuad, std::min(1.0f, (quiet - kNumberRise) / kNumberClimb));
            o->SetLocalPosition({0, std::max(o->LocalPosition().y, kLaneTop * climb), 0});
        }
        if (auto* text = o->GetComponent<eng::Text>())
            text->color.a = quiet <= kNumberRise ? 1.0f : 1.0f - (quiet - kNumberRise) / kNumberFade;
    }
    numbers_.erase(std::remove_if(numbers_.begin(), numbers_.end(),
                                  [](const Number& n) { return !n.obj.Get() || n.obj.Get()->IsDestroyed(); }),
                   numbers_.end());
}

void MainUI::Update(float) {
    FollowHpGhost();
    FollowNumbers();
    if (captionLanguage != eng::text::Generation()) {
        captionLanguage = eng::text::Generation();
        RoleManaager* role = RoleManaager::Instance();
        if (role && role->Level() >= 1 && size_t(role->Level()) <= role->enemyDataArr.size())
            // box: MainUI up/hpCaption
            SetText("up/hpCaption",
                    eng::text::Say("{0}的血量", {eng::text::Tr(role->GetEnemyDataByLevel().ChineseName)}));
    }
    // As in any desktop game, Escape (or a pad's Start) pauses and resumes; only over a level in play,
    // and not while another screen lies over the HUD.
    if (!world().input().actions().Pressed(eng::Action::Pause)) return;
    auto* ui = UIManager::Instance();
    if (!ui || !ui->Find("ControllerUI") || ui->AnyCoversHud()) return;
    eng::GameObject* bg = Find("bg");
    if (!bg) return;
    if (bg->ActiveSelf())
        onReutnBtn();
    else
        showBg();
}

void MainUI::showBg() {
    PlaySound("btn");
    OpenPausePanel();
}

void MainUI::OpenPausePanel() {
    HoldLevel(PauseHolder::Panel);
    if (eng::GameObject* bg = Find("bg")) bg->SetActive(true);
    if (SDKManager::Instance()) SDKManager::Instance()->bannerAd->LoadBannerAd();
}

void MainUI::PauseWhileAway() {
    // Only a level under way: the title, a level's ending and its result screen have nothing to pause.
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->Phase() != LevelPhase::running || PausePanelOpen()) return;
    // Also beneath a screen that holds the level itself (the gallery, a video, the cycle notice): when
    // it closes, or a video ends while the player is away, the panel is there and the level stays still.
    OpenPausePanel();
}

void MainUI::onReutnBtn() {
    PlaySound("btn");
    ClosePausePanel();
}

void MainUI::ClosePausePanel() {
    eng::GameObject* bg = Find("bg");
    if (bg && bg->ActiveSelf()) {
        bg->SetActive(false);
        if (SDKManager::Instance()) SDKManager::Instance()->CloseBannerAd();
    }
    ReleaseLevel();
}

bool MainUI::PausePanelOpen() const {
    eng::GameObject* bg = Find("bg");
    return bg && bg->ActiveSelf();
}

// Opened during play (`_continue`), the gallery and the upgrade screen hold the level themselves
// while they are open.
void MainUI::showAtlas(bool _continue) {
    PlaySound("btn");
    screen_links::OpenEnemyGallery(_continue);
}

void MainUI::showStrengthen(bool _continue) {
    PlaySound("btn");
    screen_links::OpenStrengthen(_continue);
}

void MainUI::showSound() {
    PlaySound("btn");
    // Over the pause panel, where the level is already held still.
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI<OptionsUI>("OptionsUI");
}

void MainUI::onSaveAndQuit() { world().RequestQuit(); }

void MainUI::onReturnManBtn() {
    // The level ends first, so that letting go of the pause below restarts nothing; the pause
    // panel's banner must not follow the player to the title.
    if (auto* enemies = EnemyManager::Instance()) enemies->Stop();
    if (GameManager* gm = GameManager::Instance()) gm->OnReset();
    ClosePausePanel();
    if (UIManager* ui = UIManager::Instance()) ui->CloseAllUI();
    if (auto* enemies = EnemyManager::Instance()) enemies->OnDeleteAll();
    // This HUD is gone by the time the board has been cleared away: the step names no screen.
    auto toTitle = [] {
        sound::Music("login", true);
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI<LoginUI>("LoginUI");
    };
    if (MapManager::Instance())
        MapManager::Instance()->DeleteAll(toTitle);
    else
        toTitle();
}
