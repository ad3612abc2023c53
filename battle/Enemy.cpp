#include "battle/Enemy.h"

#include <algorithm>

#include "battle/BossFx.h"
#include "battle/Projectile.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"

namespace {

// The level holds its boss while it is paused or ending: the boss then starts no charge of its own.
bool HeldByLevel() {
    GameManager* gm = GameManager::Instance();  // a boss outside a level (tests) charges freely
    return gm && gm->HoldsBoss();
}

int Cycle() {
    auto* role = RoleManaager::Instance();
    return role && role->Pericycle ? role->Pericycle->Value() : 1;
}

}  // namespace

BossFx* Enemy::Fx() const { return gameObject().GetComponent<BossFx>(); }

void Enemy::Awake() {
    // The boss's pictures and sounds come with it; they change nothing of what it does.
    if (!Fx()) gameObject().AddComponent<BossFx>();
    clipDic.clear();
    ani = gameObject().GetComponent<eng::Animator>();
    if (ani)
        for (const auto& clip : ani->Clips()) clipDic[clip.name] = &clip;
    enemyInitFlag = false;
}

void Enemy::Start() {
    cutSkillTime = 0;
    slowFlag = false;
    enemyType = EnemyType::idle;
    attackType = data.attackType;
    CurHp = data.GetHp();
    MaxHp = data.GetHp();
    isPlayFlag = false;
    enemyInitFlag = true;
    curPower = 0;
    // Later cycles charge faster: 0.9 of the base time in cycle 1, down to 0.1 from cycle 9 on.
    maxPower = data.Power * std::max(1.0f - 0.1f * float(Cycle()), 0.1f);
    // A level paused in the step that made this boss (the notice of a new cycle) starts it on resuming.
    if (!HeldByLevel()) enemyController(true);
}

void Enemy::Update(float dt) {
    switch (enemyType) {
        case EnemyType::hit:
            hitTime -= dt;
            if (hitTime <= 0) ChangeType(EnemyType::idle);
            break;
        case EnemyType::attack:
            attackTime -= dt;
            if (attackTime <= 0) {
                ChangeType(EnemyType::idle);
                curPower = 0;
                isPlayFlag = false;
                // An attack that ends while the level is paused leaves the boss idle with no charge:
                // restarting here would let a paused boss strike again and again. Play resuming
                // starts the charge (PlayController -> enemyController).
                if (HeldByLevel())
                    hud::UpdatePower(0);
                else
                    enemyController(true);
            }
            break;
        case EnemyType::idle:
        case EnemyType::die: break;
    }
}

bool Enemy::OnMessage(std::string_view name) {
    if (name != "PlayAttack") return false;
    PlayAttack();
    return true;
}

void Enemy::ChangeType(EnemyType type) {
    enemyType = type;
    auto length = [this](const char* clip) {
        auto it = clipDic.find(clip);
        return it != clipDic.end() && it->second ? it->second->length : 0.0f;
    };
    switch (type) {
        case EnemyType::idle:
            if (ani) ani->Play("idle");
            break;
        case EnemyType::attack:
            if (ani) ani->Play("attack");
            attackTime = length("attack");
            if (BossFx* fx = Fx()) fx->WindUp();
            break;
        case EnemyType::die:
            StopAllRoutines();
            if (ani) ani->Play("die");
            break;
        case EnemyType::hit:
            if (ani) ani->PlayFromStart("hurt", 0);
            hitTime = length("hurt");
            break;
    }
}

void Enemy::enemyController(bool play) {
    if (!enemyInitFlag) return;
    if (play) {
        if (isPlayFlag) return;
        StartRoutine("UpdatePower", UpdatePower());
        isPlayFlag = true;
    } else {
        if (!isPlayFlag) return;
        StopRoutine("UpdatePower");
        isPlayFlag = false;
    }
}

eng::Routine Enemy::UpdatePower() {
    for (;;) {
        curPower += world().DeltaTime();
        if (curPower >= maxPower) {
            curPower = maxPower;
            hud::UpdatePower(1);
            ChangeType(EnemyType::attack);
            co_return;
        }
        hud::UpdatePower(curPower / maxPower);
        co_await eng::NextFrame();
    }
}

void Enemy::GetHit(int hit) {
    // A lost level has stopped this boss, or it is dead; soldiers still on their way change nothing.
    if (!TakesHits()) return;
    CurHp = eng::SaturatingSub(CurHp, hit);
    if (CurHp <= 0) {
        CurHp = 0;
        ChangeType(EnemyType::die);
        if (GameManager* gm = GameManager::Instance()) gm->OnReset();
        hud::CloseControls();
        auto win = [] {
            if (GameManager* gm = GameManager::Instance()) gm->tryWin();
        };
        if (MapManager::Instance())
            MapManager::Instance()->DeleteAll(win);
        else
            win();
    } else if (enemyType != EnemyType::attack) {
        ChangeType(EnemyType::hit);
    }
    hud::UpdateHp(CurHp, MaxHp);
    if (BossFx* fx = Fx()) fx->Hit(hit, CurHp == 0);
}

void Enemy::PlayAttack() {
    BossFx* fx = Fx();
    if (cutSkillTime > 0) {
        --cutSkillTime;
        if (fx) fx->Blocked();
        return;
    }
    const rules::Grid before = MapManager::Instance() ? MapManager::Instance()->Cells() : rules::Grid{};
    projectile::Outline(false);
    try {
        RunAttack();
    } catch (...) {
        projectile::Outline(true);  // a failed blow must not leave the outline hidden
        throw;
    }
    // After rockHit this is the outline of the new piece.
    projectile::Outline(true);
    if (fx) fx->Blow(before);
}

void Enemy::RunAttack() {
    switch (attackType) {
        case AttackType::None: break;
        case AttackType::DeleteOne: deleteOne(); break;
        case AttackType::RockHit: rockHit(); break;
        case AttackType::FireBullet: fireBullet(); break;
        case AttackType::Throw: doThrow(); break;
        case AttackType::RandomFire: randomFire(); break;
        case AttackType::Change: change(); break;
        case AttackType::Sword: sword(); break;
        case AttackType::RowRock: rowRock(); break;
        case AttackType::ChangeLight: changeLight(); break;
        case AttackType::DeleteTwo: deleteTwo(); break;
        case AttackType::FallStone: fallStone(); break;
    }
}

void Enemy::OnReset() {
    StopAllRoutines();
    ChangeType(EnemyType::idle);
}
