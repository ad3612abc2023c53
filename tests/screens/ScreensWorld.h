#pragma once
// The whole game world, headless, as the program builds it (canvases, scene, managers), with the
// save record in a fresh folder. Screens are driven through the UI system's widget actions, the way
// scripted input and players reach them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/SDKManager.h"
#include "app/GameSession.h"
#include "app/RecordingAudio.h"
#include "board/GameManager.h"
#include "engine/adkit/OfflineAdKit.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"
#include "framework/EventMgr.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"

/// How the offline kit's videos end in these windowless worlds.
using AdMode = eng::OfflineAdKit::HeadlessOutcome;

class ScreensWorld : public ::testing::Test {
protected:
    /// Makes the world's ad kit; empty: the offline kit (set before SetUp).
    std::function<std::unique_ptr<eng::AdKit>(eng::World&)> makeAdKit;
    std::string dataDir;
    std::unique_ptr<GameSession> session;
    eng::World* w = nullptr;

    void SetUp() override {
        eng::log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkaro-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        SessionConfig c;
        c.seed = 11;
        c.dataDir = dataDir;
        c.makeAdKit = makeAdKit;
        session = std::make_unique<GameSession>(c);
        w = &session->world();
        w->Step();  // start-up: progress reset, the title opens
    }

    void TearDown() override {
        session.reset();
        EventMgr::onLeft = EventMgr::onRight = EventMgr::onDown = EventMgr::onRotate = EventMgr::onFastDown = nullptr;
        std::filesystem::remove_all(dataDir);
        eng::log::SetStderr(true);
    }

    /// How the offline kit's next videos end.
    void SetAdMode(AdMode mode) { dynamic_cast<eng::OfflineAdKit&>(*session->adKit()).headlessOutcome = mode; }

    UIManager& ui() { return *UIManager::Instance(); }
    RoleManaager& role() { return *RoleManaager::Instance(); }
    GameManager& game() { return *GameManager::Instance(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) w->Step();
    }
    /// Steps until `done` holds, at most `limit` steps; false when it never did.
    template <class F>
    bool StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            w->Step();
        }
        return done();
    }

    /// A widget action on "<Screen>/<child path>", run at the next step.
    void Act(eng::WidgetAction::Kind kind, const std::string& path, eng::Vec2 to = {}) {
        eng::WidgetAction a;
        a.kind = kind;
        a.path = path;
        a.to = to;
        w->input().QueueWidgetAction(a);
    }
    /// Clicks the widget in the next step.
    void Click(const std::string& path) {
        Act(eng::WidgetAction::Kind::Click, path);
        w->Step();
    }
    void Press(const std::string& path) {
        Act(eng::WidgetAction::Kind::Press, path);
        w->Step();
    }
    void Release(const std::string& path) {
        Act(eng::WidgetAction::Kind::Release, path);
        w->Step();
    }

    /// The title's start button: HUD and a level.
    void StartLevel() {
        Click("LoginUI/bg/startBtn");
        ASSERT_NE(ui().GetUI<UIBase>("MainUI"), nullptr);
        ASSERT_TRUE(game().IsPlaying());
    }

    eng::GameObject* Obj(const std::string& path) const { return w->Find("Canvas/" + path); }
    std::string TextAt(const std::string& path) const {
        eng::GameObject* o = Obj(path);
        auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::vector<std::string> Tips() const { return UIManager::Instance()->TipsOnScreen(); }
    /// Steps until the background loader has a rewarded video cached (its first load starts 3 s after
    /// start-up, the next one at the loader's tick after a show; each takes the offline kit 1 s).
    bool WaitForVideo() {
        return StepUntil([] { return SDKManager::Instance()->rewardAd->rewardVideoAdLoadSuccess; }, 300);
    }
    /// Sound effects started since `mark` (an index into the history).
    std::vector<std::string> SoundsSince(size_t mark) const {
        std::vector<std::string> out;
        const auto& fx = session->audio().Effects();
        for (size_t i = mark; i < fx.size(); ++i) out.push_back(fx[i].name);
        return out;
    }
    size_t SoundMark() const { return session->audio().Effects().size(); }
};
