// The four props: bomb, freeze, slow and hammer, and what each does.
#include "progress/Props.h"

#include <string>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/Block.h"
#include "board/BoardFx.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Rules.h"
#include "board/TetrisBase.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "framework/AudioManager.h"
#include "framework/GameContext.h"
#include "framework/SimpleFactory.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"

namespace {

constexpr int kBombRows = 3;  // the bomb clears the bottom three rows

Block* CellAt(int r, int c) {
    auto* mm = MapManager::Instance();
    if (!mm || r < 0 || size_t(r) >= mm->blockArr.size() || c < 0 || size_t(c) >= mm->blockArr[size_t(r)].size())
        return nullptr;
    return mm->blockArr[size_t(r)][size_t(c)].Get();
}

void Burst(const char* model, eng::Vec3 at);

// One cell of a sweep: its scale back to normal over 0.01 s, then it empties, unless the falling piece
// covers it by then. The piece is drawn into its cells and erased from them only as it moves: emptying
// one of them would leave the piece unseen there until it moved or locked, and the bomb's drop would
// then write the stack into the piece's cells as if they were free.
// What leaves the cell is seen to go (its picture dissolves, and `burst` flies from it).
void AppendClear(eng::Sequence& seq, int r, int c, const char* burst) {
    Block* b = CellAt(r, c);
    if (!b) return;
    seq.Append(eng::tw::Scale(&b->gameObject(), 1, 0.01f));
    seq.AppendCallback([r, c, burst] {
        if (Block* cell = CellAt(r, c); cell && cell->type != BlockType::Model) {
            const BlockType was = cell->type;
            cell->type = BlockType::Empty;
            cell->SetTypeToSp();
            if (was == BlockType::Empty) return;
            if (BoardFx* fx = BoardFx::Of()) fx->StruckCell(r, c, was);
            Burst(burst, cell->gameObject().Position());
        }
    });
}

void Burst(const char* model, eng::Vec3 at) {
    if (!model) return;
    GameWorld().Guard(model, [&] { SimpleFactory::CreateModel(model, nullptr, at); });
}

// The bomb goes off over the bottom rows: a blast at each third of them, a shake and its own sound.
void Blast() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    sound::Effect("bomb");
    eng::fx::Shake(map->world(), 0.18f, 0.45f);
    for (int c : {1, 5, 8}) {
        const eng::Vec3 at = map->GetBlockPos(Defines::RowCount - 2, c);
        Burst("boom", at);
        Burst("fx_bomb", at);
    }
}

// The bottom three rows go, everything above drops three rows.
bool UseBomb() {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasBoard()) {
        eng::log::Warning("bomb used with no board");
        return false;
    }
    if (auto* t = CurrentPiece()) t->WipeFrame();
    Blast();
    auto& seq = map->world().tweens().NewSequence();
    for (int r = Defines::RowCount - kBombRows; r <= Defines::RowCount - 1; ++r)
        for (int c = 0; c < Defines::ColCount; ++c) AppendClear(seq, r, c, nullptr);
    seq.AppendCallback([] {
        auto* m = MapManager::Instance();
        if (!m || !m->HasBoard()) return;
        const rules::Grid before = m->Cells();
        rules::Grid after = before;
        rules::DropRows(after, kBombRows);
        // The piece's cells are left alone, and so is a cell whose own or source object the teardown
        // of a finished level has already taken away.
        for (int i = Defines::RowCount - 1; i >= kBombRows; --i)
            for (int c = 0; c < Defines::ColCount; ++c)
                if (before.At(i, c) != BlockType::Model && m->HasCell(i, c) && m->HasCell(i - kBombRows, c))
                    m->ChangeType(i, c, after.At(i, c), after.KindAt(i, c));
        if (auto* t = CurrentPiece()) t->DrawFrame();
        if (BoardFx* fx = BoardFx::Of()) fx->Dropped(kBombRows);
    });
    return true;
}

Enemy* BossFor(const char* prop) {
    EnemyManager* enemies = EnemyManager::Instance();
    Enemy* boss = enemies ? enemies->GetFirstEnemy() : nullptr;
    if (!boss) eng::log::Warning(std::string(prop) + " used with no boss");
    return boss;
}

// The boss's next three blows do nothing.
bool UseFreeze() {
    Enemy* boss = BossFor("freeze");
    if (!boss) return false;
    boss->Freeze(3);
    return true;
}

// Pieces fall at half speed for the rest of this level, once per boss.
bool UseSlow() {
    Enemy* boss = BossFor("slow");
    if (!boss) return false;
    if (!boss->Slow()) {
        hud::Tip("当前怪物已被减速", hud::TipKind::Refusal);
        return false;
    }
    if (GameManager* gm = GameManager::Instance()) gm->UseSlowProp(2.0f);
    return true;
}

// Every rock is knocked out, nothing drops.
bool UseHammer() {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasBoard()) {
        hud::Tip("当前无障碍物", hud::TipKind::Refusal);
        return false;
    }
    auto& seq = map->world().tweens().NewSequence();
    bool found = false;
    for (int r = 0; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && b->type == BlockType::Obstacle) {
                AppendClear(seq, r, c, "fx_debris");
                found = true;
            }
    if (!found) {
        seq.Kill();
        hud::Tip("当前无障碍物", hud::TipKind::Refusal);
        return false;
    }
    sound::Effect("hammer");
    return true;
}

constexpr PropInfo kProps[] = {
    {PropKind::Bomb,
     // box: TipUI Text
     eng::text::N_("炸弹"),
     // box: TipUI Text
     eng::text::N_("炸弹可炸掉最底下3排"), "Icon/powerIcon1", UseBomb},
    {PropKind::Freeze,
     // box: TipUI Text
     eng::text::N_("冰冻"),
     // box: TipUI Text
     eng::text::N_("冰冻可阻止BOSS使用技能3次"), "Icon/powerIcon2", UseFreeze},
    {PropKind::Slow,
     // box: TipUI Text
     eng::text::N_("减速"),
     // box: TipUI Text
     eng::text::N_("减速可降低下落速度"), "Icon/powerIcon3", UseSlow},
    {PropKind::Hammer,
     // box: TipUI Text
     eng::text::N_("锤子"),
     // box: TipUI Text
     eng::text::N_("锤子可敲掉场面上的所有障碍物"), "Icon/powerIcon4", UseHammer},
};

}  // namespace

const PropInfo* FindProp(int index) {
    for (const PropInfo& p : kProps)
        if (int(p.kind) == index) return &p;
    return nullptr;
}

void RoleManaager::UseProp(int index) {
    const PropInfo* prop = FindProp(index);
    if (!prop) {
        eng::log::Warning("no prop " + std::to_string(index));
        return;
    }
    if (!prop->use()) return;
    PropertyElement<int>* count = PropCount(index);
    count->SetValue(count->Value() - 1);
    hud::Tip("使用成功", hud::TipKind::Success);
}
