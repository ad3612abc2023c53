/*
 * Runs the life cycle shared by the screens and gives them helpers that look up child widgets by
 * path. Show subscribes through AddEvent; Hide, Close and OnDestroy each test `subscribed` before
 * RemoveEvent and then clear it, so whichever comes first does the removal. Handlers added with
 * AddHandler are remembered in added_ until RemoveHandlers takes them off. A level hold is
 * separate from the subscriptions: Hide leaves it in place, and OnDestroy releases it.
 */
#include "screens/UIBase.h"

#include "ads/SDKManager.h"
#include "board/GameManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "framework/AudioManager.h"
#include "screens/UIManager.h"

UIEventTrigger* UIBase::Register(const std::string& name) {
    eng::GameObject* o = Find(name);
    if (!o) return nullptr;
    return UIEventTrigger::Get(o);
}

UIEventTrigger* UIBase::Register(eng::GameObject* obj) { return UIEventTrigger::Get(obj); }

eng::GameObject* UIBase::Find(const std::string& name) const { return gameObject().Find(name); }

void UIBase::Show() {
    // Runs without testing `subscribed`, so a screen already shown must be unsubscribed first, as
    // UIManager::ShowUI does.
    AddEvent();
    subscribed = true;
    gameObject().SetActive(true);
}

void UIBase::Hide() {
    if (subscribed) RemoveEvent();
    subscribed = false;
    gameObject().SetActive(false);
}

void UIBase::Close() {
    if (subscribed) RemoveEvent();
    subscribed = false;
    // CloseUI looks the screen up by its object's name, so that name must still be the one it was
    // opened under.
    if (UIManager* ui = UIManager::Instance())
        ui->CloseUI(gameObject().Name());
    else
        world().Destroy(&gameObject());
}

void UIBase::OnCloseBtn(eng::GameObject*, const eng::PointerEventData&) {
    PlaySound("btn");
    Close();
}

void UIBase::PlaySound(const std::string& name) { sound::Effect(name); }

void UIBase::OnDestroy() {
    if (subscribed) RemoveEvent();
    subscribed = false;
    // Closed without its own close action (every screen closed on the way to the title): a hold
    // left behind would keep the next level still for good.
    ReleaseLevel();
}

void UIBase::HoldLevel(PauseHolder who) {
    // Only one holder is remembered, so the old one is resumed before it is overwritten; otherwise
    // nothing could release it later.
    if (levelHold_ && *levelHold_ != who) ReleaseLevel();
    levelHold_ = who;
    if (GameManager* gm = GameManager::Instance()) gm->Pause(who);
}

void UIBase::ReleaseLevel() {
    if (!levelHold_) return;
    const PauseHolder who = *levelHold_;
    // Cleared before Resume, so a nested ReleaseLevel would find nothing to release.
    levelHold_.reset();
    if (GameManager* gm = GameManager::Instance()) gm->Resume(who);
}

bool UIBase::AddHandler(const std::string& path, UIEventTrigger::Callback UIEventTrigger::*which, std::string_view name,
                        Handler fn) {
    UIEventTrigger* t = Register(path);
    if (!t) {
        eng::log::Error(gameObject().Name() + ": no widget \"" + path + "\" for " + std::string(name));
        return false;
    }
    (t->*which).Add({this, name}, std::move(fn));
    // `name` is kept as a view, so its characters must outlive the entry; string literals do.
    added_.push_back({t, which, name});
    return true;
}

void UIBase::RemoveHandlers() {
    auto added = std::move(added_);
    added_.clear();
    // A forwarder destroyed meanwhile yields null and is skipped.
    for (auto& a : added)
        if (UIEventTrigger* t = a.trigger.Get()) (t->*a.which).Remove({this, a.name});
}

bool UIBase::OnButton(const std::string& path, std::function<void()> fn) {
    auto* b = Find<eng::Button>(path);
    if (!b) {
        eng::log::Error(gameObject().Name() + ": no button \"" + path + "\"");
        return false;
    }
    // Not recorded in added_, so RemoveHandlers leaves this listener on; a call from AddEvent
    // would repeat at each Show.
    b->AddListener(std::move(fn));
    return true;
}

void UIBase::SetText(const std::string& path, const std::string& text) {
    // insert reports true only for a new path, which limits the logging; both overloads share the
    // set.
    if (auto* t = Find<eng::Text>(path))
        t->text = text;
    else if (missingTexts_.insert(path).second)
        eng::log::Error(gameObject().Name() + ": no label \"" + path + "\"");
}

void UIBase::AfterRewardVideo(std::function<void()> watched, std::function<void()> refused) {
    SDKManager* ads = SDKManager::Instance();
    if (!ads) return;
    eng::Ref<UIBase> self(this);
    ads->SendAdMsg(
        ADMsgType::Reward,
        [self, watched = std::move(watched)] {
            UIBase* screen = self.Get();
            // In WinUI, pressing Next while the video is pending sets leaving_, so the late reward
            // is skipped. `refused` gets no such check and must not rely on the screen.
            if (!screen || screen->leaving_ || screen->gameObject().IsDestroyed()) return;
            watched();
        },
        std::move(refused));
}

void UIBase::SetText(const std::string& path, eng::text::Phrase phrase) {
    if (auto* t = Find<eng::Text>(path))
        t->Show(std::move(phrase));
    else if (missingTexts_.insert(path).second)
        eng::log::Error(gameObject().Name() + ": no label \"" + path + "\"");
}

void UIBase::SetFocus(const std::vector<std::string>& paths, const std::string& back, bool frames) {
    auto* scope = gameObject().GetComponent<eng::FocusScope>();
    if (!scope) scope = gameObject().AddComponent<eng::FocusScope>();
    // The scope may be left from an earlier call; AddFocus appends instead.
    scope->Clear();
    auto widget = [this](const std::string& path) {
        eng::GameObject* w = Find(path);
        if (!w) eng::log::Error(gameObject().Name() + ": no widget \"" + path + "\" to focus");
        return w;
    };
    for (const std::string& path : paths) scope->Add(widget(path), frames);
    scope->SetBack(back.empty() ? nullptr : widget(back));
}

void UIBase::AddFocus(eng::GameObject* widget, bool frame) {
    auto* scope = gameObject().GetComponent<eng::FocusScope>();
    if (!scope) scope = gameObject().AddComponent<eng::FocusScope>();
    scope->Add(widget, frame);
}
