/*
 * Builds one game world with its services, tears it down in a fixed order and turns its state into
 * JSON. The constructor registers the components, creates the services and hangs them on the
 * world, makes that world the current one, and only then builds the game's objects, which may look
 * all of this up. The world holds plain pointers to services the session owns, or to a preference
 * store lent by the caller. The dump reads the live managers through their global instances, so it
 * needs a fully built world.
 */
#include "app/GameSession.h"

#include <filesystem>
#include <functional>

#include "ads/Register.h"
#include "app/AssetDir.h"
#include "app/GameLoop.h"
#include "app/PointerRecorder.h"
#include "app/RecordingAudio.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/Register.h"
#include "board/Block.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Register.h"
#include "board/TetrisBase.h"
#include "engine/Engine.h"
#include "engine/adkit/OfflineAdKit.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "framework/AudioManager.h"
#include "framework/GameContext.h"
#include "framework/GameWorld.h"
#include "framework/Language.h"
#include "framework/Register.h"
#include "framework/SettingsManager.h"
#include "progress/Register.h"
#include "progress/RoleManaager.h"
#include "progress/SaveData.h"
#include "screens/LoginUI.h"
#include "screens/MainUI.h"
#include "screens/Register.h"
#include "screens/Teacher.h"
#include "screens/UIManager.h"

void RegisterAllComponents() {
    static bool done = false;
    // Each session's constructor calls this; the static flag lets the registrations run once in a
    // process however many sessions are opened.
    if (done) return;
    done = true;
    eng::RegisterEngineComponents();
    RegisterFrameworkComponents();
    RegisterBoardComponents();
    RegisterBattleComponents();
    RegisterProgressComponents();
    RegisterScreensComponents();
    RegisterAdsComponents();
    eng::ComponentRegistry::Get().Register<GameLoop>("GameLoop");
}

// The order matters: the language needs the preferences and the resources, the ad kit needs the
// engine's systems, and the build needs all of them in place.
GameSession::GameSession(const SessionConfig& config) : config_(config) {
    RegisterAllComponents();
    std::string unfound;
    resources_ = std::make_unique<eng::Resources>(config.assetDir.empty() ? FindAssetDir("", &unfound).value_or("")
                                                                          : config.assetDir);
    world_ = std::make_unique<eng::World>(config.seed);
    eng::World* w = world_.get();
    // The callback holds a plain pointer to the world and asks it for the current frame number, so
    // it must not be called after the world is gone.
    audio_ = std::make_unique<RecordingAudio>(eng::MakeAudioBackend(config.headless), [w] { return long(w->Frame()); });
    if (config.prefs) {
        // A lent store is used but not owned: ownPrefs_ stays empty and the session never deletes
        // it. Either way prefs_ is the pointer the rest of the class uses.
        prefs_ = config.prefs;
    } else {
        ownPrefs_ =
            std::make_unique<eng::Prefs>(config.dataDir.empty() ? eng::Prefs::DefaultDataDir() : config.dataDir);
        prefs_ = ownPrefs_.get();
    }
    world_->resources = resources_.get();
    world_->audio = audio_.get();
    world_->prefs = prefs_;
    world_->headless = config.headless;
    // Before anything is built, so every label is made in the language of the run.
    language::Use(language::Choose(config.language, prefs_, language::Shipped(*resources_)), *resources_);
    SetGameWorld(world_.get());
    eng::InstallEngineSystems(*world_);
    // After the engine's systems, so the kit's events arrive after this step's pointer input.
    if (config.makeAdKit) {
        adKit_ = config.makeAdKit(*world_);
    } else {
        auto offline = std::make_unique<eng::OfflineAdKit>(*world_);
        // A name the kit does not know yields no outcome, and the kit then keeps its own default.
        if (auto outcome = eng::OfflineAdKit::OutcomeFromName(config.ads)) offline->headlessOutcome = *outcome;
        adKit_ = std::move(offline);
    }
    world_->adKit = adKit_.get();
    try {
        BuildGameWorld(*world_);
        // The board's cells: without them a level shows its HUD over nothing.
        for (const char* level : {"Model/block"}) resources_->CheckTemplate(level);
        // Comes last, over a finished world. Without it Teacher::Of finds nothing and the dump's
        // "teach" is null.
        if (config.teach) Teacher::Install(*world_);
    } catch (...) {
        // A constructor that throws runs no destructor: leave no half-built world behind.
        world_->Clear();
        adKit_.reset();
        world_.reset();
        SetGameWorld(nullptr);
        throw;
    }
}

std::unique_ptr<GameSession> GameSession::Open(const SessionConfig& config, std::string* error) {
    try {
        return std::make_unique<GameSession>(config);
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception become a message; others pass through to the
        // caller. The caller may pass a null error if it does not want the text.
        if (error) *error = std::string("the game cannot start: ") + e.what();
        return nullptr;
    }
}

// The objects are cleared first, while the ad kit, the services and the global world pointer still
// exist for them to use. The kit follows, since it was made for this world, then the world itself,
// and last the global pointer is set to null so that it does not dangle. The constructor's catch
// block keeps the same order.
GameSession::~GameSession() {
    world_->Clear();
    adKit_.reset();
    world_.reset();
    SetGameWorld(nullptr);
}

void GameSession::StartFromTitle() {
    // Under the world's guard, as the title's button is: a broken template is logged, never fatal.
    world_->Guard("the start from the title", [] {
        UIManager* ui = UIManager::Instance();
        // With the title screen there, its own button handler does the work, so both ways of
        // starting stay alike. Otherwise the main screen is shown first and the level is started
        // on it.
        if (auto* login = ui->GetUI<LoginUI>("LoginUI")) {
            login->onStartBtn();
            return;
        }
        ui->ShowUI<MainUI>("MainUI");
        GameManager::Instance()->OnStartGame();
    });
}

namespace {

// The board as rows of one character a cell; null without a board.
template <class CellChar>
nlohmann::json BoardRows(CellChar glyph) {
    // Walks the board row by row and leaves the choice of character to the glyph function, so the
    // "board" and "kinds" grids have the same shape and can be compared cell by cell.
    MapManager* mm = MapManager::Instance();
    if (!mm->HasBoard()) return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < Defines::RowCount; ++r) {
        std::string line;
        for (int c = 0; c < Defines::ColCount; ++c) line += glyph(*mm, r, c);
        rows.push_back(line);
    }
    return rows;
}

// The cell state's number is the index into the string: 0 gives '.', 1 '#', 2 '@' and 3 'o'. A
// further state needs a character of its own here, as index 4 would read the string's closing
// zero.
char StateGlyph(const MapManager& mm, int r, int c) { return ".#@o"[int(mm.TypeAt(r, c))]; }

// The piece kind each cell shows: its type number 0..6, '.' for none.
char KindGlyph(const MapManager& mm, int r, int c) {
    const int kind = mm.KindAt(r, c);
    // One digit a cell keeps the columns aligned, which holds only for kinds below 10: kind 3
    // gives '3', but 10 would give ':'.
    return kind == kNoKind ? '.' : char('0' + kind);
}

nlohmann::json Piece() {
    GameManager* gm = GameManager::Instance();
    if (!gm->currentTetris) return nullptr;
    const TetrisBase& t = *gm->currentTetris;
    nlohmann::json shape = nlohmann::json::array();
    for (auto& row : t.blockArr) {
        std::string s;
        // Only filled or empty is told here, whatever the block's type, so the strings show the
        // piece's outline in its present rotation.
        for (auto v : row) s += v == BlockType::Empty ? '.' : 'X';
        shape.push_back(s);
    }
    return {{"type", t.TypeNumber()}, {"row", t.rowIndex}, {"col", t.colIndex}, {"shape", shape}};
}

const char* StateName(EnemyType t) {
    switch (t) {
        case EnemyType::idle: return "idle";
        case EnemyType::attack: return "attack";
        case EnemyType::die: return "die";
        case EnemyType::hit: return "hit";
    }
    return "?";
}

nlohmann::json Boss() {
    // Only the first enemy is reported, and null stands for a level without one.
    Enemy* e = EnemyManager::Instance()->GetFirstEnemy();
    if (!e) return nullptr;
    return {{"name", e->data.Name},
            {"chineseName", e->data.ChineseName},
            {"attack", AttackTypeName(e->attackType)},
            {"hp", e->CurHp},
            {"maxHp", e->MaxHp},
            {"state", StateName(e->enemyType)},
            {"power", e->curPower},
            {"maxPower", e->MaxPower()},
            {"cutSkillTime", e->cutSkillTime},
            {"slowFlag", e->slowFlag}};
}

// Gathers the texts below an object, keyed by the path of names from it; the object's own name and
// text are left out. A Title inside a Panel is stored as "Panel/Title". An inactive or destroyed
// child is skipped with everything beneath it. Of two texts with the same path, the later one
// replaces the earlier.
void CollectTexts(const eng::GameObject& obj, const std::string& prefix, nlohmann::json& out) {
    for (auto* ch : obj.Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        std::string path = prefix.empty() ? ch->Name() : prefix + "/" + ch->Name();
        if (auto* t = ch->GetComponent<eng::Text>()) out[path] = t->text;
        CollectTexts(*ch, path, out);
    }
}

nlohmann::json Screens(const eng::World& world) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& ref : UIManager::Instance()->uiList) {
        UIBase* s = ref.Get();
        // The list holds references that can outlive their screens; an entry whose screen is gone
        // is passed over.
        if (!s) continue;
        nlohmann::json texts = nlohmann::json::object();
        // A hidden screen is still listed, with "shown" false and no texts, so a reader can tell
        // it from one that does not exist.
        bool shown = s->gameObject().ActiveInHierarchy();
        if (shown) CollectTexts(s->gameObject(), "", texts);
        list.push_back({{"name", s->gameObject().Name()}, {"shown", shown}, {"texts", texts}});
    }
    // The offline ad kit's video and banner, which only a window shows, over every screen.
    for (const eng::GameObject* root : world.Roots())
        if (root->Name() == eng::OfflineAdKit::kCanvasName && root->ActiveSelf() && !root->IsDestroyed()) {
            nlohmann::json texts = nlohmann::json::object();
            CollectTexts(*root, "", texts);
            // The canvas counts as shown only when at least one active text was found under it.
            list.push_back({{"name", root->Name()}, {"shown", !texts.empty()}, {"texts", texts}});
        }
    return list;
}

}  // namespace

// The managers are used without null checks, so this may run only while the session's world is the
// current one and holds them all.
nlohmann::json GameSession::Dump() const {
    nlohmann::json d;
    d["frame"] = world_->Frame();
    d["seed"] = config_.seed;
    d["board"] = BoardRows(StateGlyph);
    d["kinds"] = BoardRows(KindGlyph);
    d["piece"] = Piece();
    GameManager* gm = GameManager::Instance();
    d["next"] = {{"type", gm->NextType()}, {"rotate", gm->NextRotate()}};
    RoleManaager* rm = RoleManaager::Instance();
    nlohmann::json unlock = nlohmann::json::array();
    for (bool b : rm->unlockList) unlock.push_back(b);
    d["player"] = {{"level", rm->Level()},
                   {"cycle", rm->Pericycle->Value()},
                   {"gold", rm->Gold->Value()},
                   {"score", rm->Score->Value()},
                   {"sumGold", rm->sumGold},
                   {"props", {rm->Prop1->Value(), rm->Prop2->Value(), rm->Prop3->Value(), rm->Prop4->Value()}},
                   {"soldierLv", rm->SoldierLv},
                   {"downTime", rm->downTime()},
                   {"showCycle", rm->ShowPericycle},
                   {"unlock", unlock},
                   {"rewarded", rm->GetRewardFlag},
                   {"fallInterval", gm->FallInterval()}};
    d["boss"] = Boss();
    d["soldiers"] = gm->SoldierCount();
    d["screens"] = Screens(*world_);
    d["tips"] = UIManager::Instance()->TipsOnScreen();
    d["music"] = audio_->MusicName();
    nlohmann::json effects = nlohmann::json::array();
    for (auto& e : audio_->Effects()) effects.push_back({{"frame", e.frame}, {"name", e.name}});
    d["effects"] = effects;
    d["language"] = eng::text::Language();
    // The settings in force: the sound's and the player's others, as they are stored.
    nlohmann::json settings = AudioManager::Instance()->Settings().ToJson();
    const nlohmann::json others = options::Current().ToJson();
    // Both groups share one flat object; if a key were in both, the value written here would win
    // over the sound's.
    for (auto& [key, value] : others.items()) settings[key] = value;
    d["settings"] = settings;
    if (Teacher* teacher = Teacher::Of(*world_)) {
        static const char* const kDevices[] = {"keyboard", "pad", "touch"};
        d["teach"] = {{"waiting", teacher->Waiting()},
                      {"hint", teacher->HintText()},
                      {"device", kDevices[int(teacher->Device())]},
                      {"seen", teacher->Settings().ToJson()}};
    } else {
        d["teach"] = nullptr;
    }
    d["routines"] = world_->routines().Count();
    auto* focus = world_->GetSystem<eng::FocusSystem>();
    // Null both when the world has no focus system and when no widget holds the focus.
    eng::GameObject* focused = focus ? focus->Focused(*world_) : nullptr;
    d["focus"] = focused ? nlohmann::json(WidgetPath(focused)) : nlohmann::json(nullptr);
    nlohmann::json holders = nlohmann::json::array();
    for (PauseHolder h : gm->Holds().Holders()) holders.push_back(std::string(PauseHolderName(h)));
    // The play flag stays set through a level's ending, whose fall has stopped for good.
    const bool falling = gm->Phase() == LevelPhase::running && gm->IsPlaying();
    d["flow"] = {{"phase", LevelPhaseName(gm->Phase())}, {"playing", falling}, {"pausedBy", holders}};
    if (prefs_->Has("saveData")) {
        // This is the record as stored, not the live progress under "player"; the two differ while
        // changes are unsaved. Parsing runs with exceptions off, so broken text yields a discarded
        // value, and a record nested too deep is given the same mark. Both end up as null, just as
        // a missing record does.
        const std::string record = prefs_->GetString("saveData");
        // Bounded as the store is: a record nested thousands deep would overflow the stack when written.
        auto parsed = eng::JsonDepthWithin(record, eng::kMaxStoreDepth)
                          ? nlohmann::json::parse(record, nullptr, false)
                          : nlohmann::json(nlohmann::json::value_t::discarded);
        d["saved"] = parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
    } else {
        d["saved"] = nullptr;
    }
    return d;
}
