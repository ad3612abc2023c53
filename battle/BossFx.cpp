#include "battle/BossFx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "battle/Enemy.h"
#include "board/Block.h"
#include "board/BoardFx.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Motion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "framework/AudioManager.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"
#include "screens/Hud.h"
#include "screens/UIManager.h"

namespace {

constexpr int R = Defines::RowCount;
constexpr int C = Defines::ColCount;
constexpr float kWarnCharge = 0.8f;  // from here on the coming blow is shown

// How hard each blow shakes the screen (world units; a unit is about 65 pixels of the 540-wide view).
float ShakeOf(AttackType type) {
    switch (type) {
        case AttackType::DeleteOne:
        case AttackType::RandomFire:
        case AttackType::RowRock: return 0.1f;
        case AttackType::DeleteTwo:
        case AttackType::RockHit:
        case AttackType::ChangeLight: return 0.13f;
        case AttackType::Sword:
        case AttackType::FallStone: return 0.06f;
        case AttackType::Throw:
        case AttackType::Change:
        case AttackType::FireBullet: return 0.04f;
        case AttackType::None: return 0;
    }
    return 0;
}

// The middle of the falling piece's cells on the board, or nullopt without one.
std::optional<eng::Vec3> PieceCentre(const rules::Grid& board) {
    MapManager* map = MapManager::Instance();
    if (!map) return std::nullopt;
    eng::Vec3 sum{};
    int n = 0;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (board.At(r, c) == BlockType::Model) {
                sum = sum + map->GetBlockPos(r, c);
                ++n;
            }
    if (n == 0) return std::nullopt;
    return sum * (1.0f / float(n));
}

// The coming blow's time into the attack clip: its "PlayAttack" event.
float BlowTime(const eng::Animator* ani) {
    const eng::AnimClip* clip = ani ? ani->FindClip("attack") : nullptr;
    if (!clip) return 0.4f;
    for (const auto& e : clip->events)
        if (e.function == "PlayAttack") return e.time;
    return clip->length * 0.5f;
}

}  // namespace

const char* BossFx::IntentName(AttackType type) {
    // Short names of our own, from what each boss does: source texts, looked up where shown.
    using eng::text::N_;
    switch (type) {
        // box: MainUI boss/intent
        case AttackType::DeleteOne: return N_("重砸");
        // box: MainUI boss/intent
        case AttackType::RockHit: return N_("巨拳");
        // box: MainUI boss/intent
        case AttackType::FireBullet: return N_("火球");
        // box: MainUI boss/intent
        case AttackType::Throw: return N_("投石");
        // box: MainUI boss/intent
        case AttackType::RandomFire: return N_("火焰");
        // box: MainUI boss/intent
        case AttackType::Change: return N_("幻术");
        // box: MainUI boss/intent
        case AttackType::Sword: return N_("剑劈");
        // box: MainUI boss/intent
        case AttackType::RowRock: return N_("石化");
        // box: MainUI boss/intent
        case AttackType::ChangeLight: return N_("巨浪");
        // box: MainUI boss/intent
        case AttackType::DeleteTwo: return N_("交叉斩");
        // box: MainUI boss/intent
        case AttackType::FallStone: return N_("落石");
        case AttackType::None: return "";
    }
    return "";
}

std::vector<rules::Place> BossFx::Target(AttackType type, const rules::Grid& board) {
    std::vector<rules::Place> out;
    auto settled = [&](int r, int c) {
        if (board.At(r, c) == BlockType::Static) out.push_back({r, c});
    };
    switch (type) {
        case AttackType::DeleteOne:  // one of the bottom three rows, drawn at the blow
            for (int r = R - 3; r < R; ++r)
                for (int c = 0; c < C; ++c) settled(r, c);
            break;
        case AttackType::RockHit:
        case AttackType::Sword:  // the falling piece, as it is now
            for (int r = 0; r < R; ++r)
                for (int c = 0; c < C; ++c)
                    if (board.At(r, c) == BlockType::Model) out.push_back({r, c});
            break;
        case AttackType::RandomFire:  // one of the two diagonals, drawn at the blow
        case AttackType::DeleteTwo:   // both diagonals
            for (int k = 0; k < C; ++k) {
                settled(R - 1 - k, k);
                settled(R - 1 - k, C - 1 - k);
            }
            break;
        case AttackType::RowRock:  // the lowest of the bottom seven rows with room for rock
            for (int r = R - 1; r >= R - 7 && out.empty(); --r)
                for (int c = 0; c < C; ++c)
                    if (BlockType t = board.At(r, c); t == BlockType::Empty || t == BlockType::Static)
                        out.push_back({r, c});
            break;
        case AttackType::ChangeLight:  // the bottom row is washed out
            for (int c = 0; c < C; ++c)
                if (board.At(R - 1, c) != BlockType::Empty) out.push_back({R - 1, c});
            break;
        case AttackType::FireBullet:
        case AttackType::Throw:
        case AttackType::FallStone:
        case AttackType::Change:
        case AttackType::None: break;
    }
    return out;
}

std::vector<int> BossFx::Columns(AttackType type, eng::Random rng) {
    // The draws in the order the blow makes them (EnemyAttacks.cpp, FireBullet::Awake).
    switch (type) {
        case AttackType::FireBullet: return {rng.Range(0, C - 1)};
        case AttackType::FallStone: {
            const int left = rng.Range(0, C / 2 - 1);
            return {left, rng.Range(C / 2, C - 1)};
        }
        default: return {};
    }
}

std::vector<rules::Place> BossFx::Drawn(AttackType type, const rules::Grid& board, eng::Random rng) {
    if (type != AttackType::Throw) return {};
    for (int tries = 0; tries < 10000; ++tries) {
        const int row = rng.Range(R / 2, R - 1);
        const int col = rng.Range(0, C - 1);
        if (board.At(row, col) != BlockType::Model) return {{row, col}};
    }
    return {};
}

void BossFx::RowStruck(int row) {
    if (BoardFx* board = BoardFx::Of()) board->RowStruck(row);
}

Enemy* BossFx::Boss() const {
    // Asked several times a frame: the boss is found once and kept while it lives.
    if (Enemy* e = boss_.Get()) return e;
    boss_ = gameObject().GetComponent<Enemy>();
    return boss_.Get();
}

void BossFx::Start() { sprite_ = gameObject().GetComponent<eng::SpriteRenderer>(); }

eng::Vec3 BossFx::Hand() const {
    if (eng::GameObject* hand = gameObject().Find("hand")) return hand->Position();
    return gameObject().Position() + eng::Vec3{-0.7f, 0.3f, 0};
}

void BossFx::Burst(const std::string& model, eng::Vec3 at) {
    world().Guard("BossFx " + model, [&] { SimpleFactory::CreateModel(model, nullptr, at); });
}

void BossFx::Update(float) {
    FollowIntent();
    FollowStatus();
    if (eng::GameObject* rock = rock_.Get()) {
        // RockHit's rock flies at the piece through the wind-up and meets it at the blow.
        MapManager* map = MapManager::Instance();
        std::optional<eng::Vec3> aim = map && map->HasBoard() ? PieceCentre(map->Cells()) : std::nullopt;
        const double span = std::max(0.05, blowAt_ - rockStart_);
        const float p = float(std::clamp((world().Time() - rockStart_) / span, 0.0, 1.0));
        eng::Vec3 to = aim ? *aim : rock->Position();
        eng::Vec3 at = eng::Lerp(rockFrom_, to, p * p);
        at.y += 1.6f * std::sin(p * float(std::numbers::pi));
        rock->SetPosition(at);
        rock->SetLocalRotation(rock->LocalRotation() + 12);
    }
}

void BossFx::FollowIntent() {
    Enemy* e = Boss();
    if (!e || !e->Initialised()) return;
    const bool over = e->enemyType == EnemyType::die || e->ignoreHits;
    const float charge = e->MaxPower() > 0 ? e->curPower / e->MaxPower() : 0.0f;
    const bool charging = e->enemyType != EnemyType::attack;
    if (!over && charging && lastCharge_ < kWarnCharge && charge >= kWarnCharge) sound::Effect("charge");
    lastCharge_ = charging ? charge : 0.0f;
    if (!charging && !windingUp_) return;  // between the blow and the end of the attack
    const bool show = !over && (windingUp_ || charge >= kWarnCharge) && e->attackType != AttackType::None;
    if (!show) {
        if (intentShown_) ClearIntent();
        return;
    }
    // The name is shown once and stays over the boss; it is placed again only if the boss has moved.
    const eng::Vec3 at = gameObject().Position();
    if (!intentShown_ || shownAttack_ != e->attackType || at != intentAt_) {
        hud::Intent(IntentName(e->attackType), at);
        intentShown_ = true;
        shownAttack_ = e->attackType;
        intentAt_ = at;
    }
    // Only the wind-up marks cells, and not when the freeze will stop the blow; the marks follow the
    // piece, so they are placed every frame of the wind-up.
    const bool mark = windingUp_ && e->cutSkillTime == 0;
    if (!mark && !marked_) return;
    BoardFx* board = mark ? BoardFx::Of() : BoardFx::Find();
    MapManager* map = MapManager::Instance();
    marked_ = mark;
    if (!board || !map || !map->HasBoard()) return;
    if (mark) {
        const rules::Grid cells = map->Cells();
        std::vector<rules::Place> cellsHit = Target(e->attackType, cells);
        for (const auto& p : Drawn(e->attackType, cells, world().Rng())) cellsHit.push_back(p);
        board->Mark(cellsHit, Columns(e->attackType, world().Rng()));
    } else {
        board->Unmark();
    }
}

void BossFx::ClearIntent() {
    intentShown_ = false;
    marked_ = false;
    if (BoardFx* board = BoardFx::Find()) board->Unmark();
    // Also while the world is taken down, when the screens may be gone already.
    if (UIManager::Instance()) hud::Intent("", {});
}

void BossFx::FollowStatus() {
    Enemy* e = Boss();
    if (!e || !e->Initialised()) return;
    const bool over = e->enemyType == EnemyType::die || e->ignoreHits;
    const int ice = over ? 0 : e->cutSkillTime;
    const bool slow = !over && e->slowFlag;
    if (ice == shownIce_ && slow == shownSlow_) return;
    hud::BossStatus(ice, slow, gameObject().Position());
    if (slow != shownSlow_) {
        // The slow holds for the rest of the level: the board shows it all that time, and its start is heard.
        if (slow) sound::Effect("slow");
        GameManager* gm = GameManager::Instance();
        if (BoardFx* board = slow ? BoardFx::Of() : BoardFx::Find())
            board->Slowed(slow, gm ? gm->FallInterval() : 2.0f);
    }
    if (ice > 0 && !ice_.Get()) {
        // The freeze: the boss behind a block of ice while it still has blows to stop.
        eng::GameObject* block = world().CreateObject("ice", &gameObject());
        auto* sr = block->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite("Effect/ice");
        sr->size = {2.1f, 2.1f};
        sr->layer = sprite_ ? sprite_->layer : 5;
        sr->order = 5;
        sr->color.a = 0.85f;
        ice_ = block;
        Burst("fx_shatter", gameObject().Position());  // frost flying as it closes round the boss
        block->SetLocalScale({0.3f, 0.3f, 1});
        world().tweens().Play(eng::tw::Scale(block, 1, 0.2f)).SetEase(eng::Ease::OutBack);
    } else if (ice == 0) {
        if (eng::GameObject* block = ice_.Get()) world().Destroy(block);
    }
    shownIce_ = ice;
    shownSlow_ = slow;
}

void BossFx::WindUp() {
    windingUp_ = true;
    Enemy* e = Boss();
    blowAt_ = world().Time() + double(BlowTime(e ? e->ani : nullptr));
    if (!e || e->attackType != AttackType::RockHit || e->cutSkillTime > 0) return;
    eng::GameObject* rock = world().CreateObject("rockShot");
    auto* sr = rock->AddComponent<eng::SpriteRenderer>();
    sr->SetSprite("Effect/stone");
    sr->size = {0.8f, 0.8f};
    sr->layer = 8;
    rockFrom_ = Hand();
    rockStart_ = world().Time();
    rock->SetPosition(rockFrom_);
    rock_ = rock;
    world().Destroy(rock, float(blowAt_ - rockStart_) + 0.5f);  // never left behind
}

void BossFx::Blow(const rules::Grid& before) {
    windingUp_ = false;
    ClearIntent();
    Enemy* e = Boss();
    if (!e) return;
    eng::fx::Shake(world(), ShakeOf(e->attackType), 0.3f);
    BoardFx* board = BoardFx::Of();
    if (e->attackType == AttackType::ChangeLight) {
        // No named sound of its own: the ground rumbles as the stack heaves up.
        sound::Effect("rumble");
        eng::fx::Shake(world(), 0.14f, 0.45f);
        if (board) board->Risen();
        return;
    }
    if (board) board->Struck(before);
    if (e->attackType == AttackType::RockHit) {
        if (eng::GameObject* rock = rock_.Get()) world().Destroy(rock);
        if (auto at = PieceCentre(before)) Burst("fx_debris", *at);
    }
}

void BossFx::Blocked() {
    windingUp_ = false;
    ClearIntent();
    if (eng::GameObject* rock = rock_.Get()) world().Destroy(rock);
    // The ice takes the blow and cracks; the last one breaks it away (the count follows next frame).
    sound::Effect("ice_shatter");
    Burst("fx_shatter", gameObject().Position() + eng::Vec3{0, 0.3f, 0});
    eng::fx::Shake(world(), 0.05f, 0.2f);
    if (eng::GameObject* block = ice_.Get())
        if (auto* sr = block->GetComponent<eng::SpriteRenderer>()) eng::fx::Flash(world(), *sr, 0.2f);
}

void BossFx::FlyFromHand(eng::SpriteRenderer& sr, float seconds, float arc) {
    const eng::Vec3 hand = Hand();
    eng::Ref<eng::SpriteRenderer> ref(&sr);
    auto from = std::make_shared<eng::Vec2>();
    auto t = std::make_unique<eng::Tween>(
        &sr.gameObject(), seconds,
        [ref, from, hand] {
            if (auto* s = ref.Get()) {
                eng::Vec3 at = s->gameObject().Position();
                *from = {hand.x - at.x, hand.y - at.y};
            }
        },
        [ref, from, arc](float p) {
            if (auto* s = ref.Get()) {
                s->offset = *from * (1 - p);
                s->offset.y += arc * std::sin(p * float(std::numbers::pi));
            }
        });
    t->SetEase(eng::Ease::Linear);
    world().tweens().Play(std::move(t));
    sr.offset = {hand.x - sr.gameObject().Position().x, hand.y - sr.gameObject().Position().y};
}

void BossFx::Launched(eng::GameObject& projectile) {
    Burst("fx_launch", Hand());
    if (auto* sr = projectile.GetComponent<eng::SpriteRenderer>()) FlyFromHand(*sr, 0.2f, 0.6f);
}

void BossFx::Thrown(int row, int col) {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasCell(row, col)) return;
    Burst("fx_launch", Hand());
    // The rock's own cell shows it flying in from the goblin's hand; the tween is the board's, so the
    // cell's next rock (which kills the cell's own tweens) cannot leave it hanging.
    Block* cell = map->blockArr[size_t(row)][size_t(col)].Get();
    BoardFx* board = BoardFx::Of();
    if (!cell || !cell->sp || !board) return;
    const eng::Vec3 hand = Hand(), at = cell->gameObject().Position();
    const eng::Vec2 from{hand.x - at.x, hand.y - at.y};
    eng::Ref<eng::SpriteRenderer> ref(cell->sp);
    cell->sp->offset = from;
    auto t = std::make_unique<eng::Tween>(&board->gameObject(), 0.25f, nullptr, [ref, from](float p) {
        if (auto* s = ref.Get()) {
            s->offset = from * (1 - p);
            s->offset.y += 1.4f * std::sin(p * float(std::numbers::pi));
        }
    });
    t->SetEase(eng::Ease::Linear);
    world().tweens().Play(std::move(t));
}

void BossFx::Hit(int damage, bool killed) {
    const eng::Vec3 at = gameObject().Position();
    hud::DamageNumber(damage, at);
    if (sprite_) {
        // A white flash and a small knock back, away from the soldiers coming from the board.
        eng::GameObject* self = &gameObject();
        // Soldiers hit more often than three times a second: a hit beyond the flashes allowed shows as
        // the knock back and its number alone.
        world().tweens().KillTweensOf(self);
        const bool lit = eng::fx::MotionOf(world()).TakeFlash(world().Time());
        sprite_->flash = lit ? 1.0f : 0.0f;
        sprite_->offset = {0.14f, 0};
        eng::Ref<eng::SpriteRenderer> ref(sprite_);
        world().tweens().Play(std::make_unique<eng::Tween>(self, 0.18f, nullptr, [ref, lit](float p) {
            if (auto* s = ref.Get()) {
                if (lit) s->flash = 1 - p;
                s->offset = {0.14f * (1 - p), 0};
            }
        }));
    }
    if (!killed) return;
    // The killing blow: a burst, a stinger and the word at once; the charge drains away.
    windingUp_ = false;
    ClearIntent();
    if (eng::GameObject* rock = rock_.Get()) world().Destroy(rock);
    Burst("fx_boss_burst", at);
    Burst("boom", at);
    sound::Effect("boss_down");
    eng::fx::Shake(world(), 0.16f, 0.45f);
    MapManager* map = MapManager::Instance();
    const eng::Vec3 middle = map ? (map->GetBlockPos(6, 0) + map->GetBlockPos(6, C - 1)) * 0.5f : at;
    hud::Banner("击败！", {1, 0.86f, 0.3f, 1}, middle);
    hud::DrainPower();
}

void BossFx::OnDestroy() {
    // The boss goes at the end of a level: what was shown of it goes too.
    if (eng::GameObject* rock = rock_.Get()) world().Destroy(rock);
    if (intentShown_) ClearIntent();
    if ((shownIce_ > 0 || shownSlow_) && UIManager::Instance()) hud::BossStatus(0, false, {});
    if (shownSlow_)
        if (BoardFx* board = BoardFx::Find()) board->Slowed(false);
}
