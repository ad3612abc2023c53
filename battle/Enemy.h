#pragma once
#include <map>
#include <string>

#include "battle/EnemyData.h"
#include "battle/EnemyTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class BossFx;

/// The boss: hit points, a power bar charging towards its one attack, and its states.
class Enemy : public eng::Component {
public:
    std::string_view TypeName() const override { return "Enemy"; }
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    bool OnMessage(std::string_view name) override;

    EnemyData data;
    EnemyType enemyType = EnemyType::idle;
    AttackType attackType = AttackType::None;
    int CurHp = 0;
    int MaxHp = 0;
    float attackTime = 0;
    float hitTime = 0;
    float curPower = 0;
    eng::Animator* ani = nullptr;
    int cutSkillTime = 0;
    bool slowFlag = false;
    std::map<std::string, const eng::AnimClip*> clipDic;

    void ChangeType(EnemyType type);
    void enemyController(bool play);
    eng::Routine UpdatePower();
    void GetHit(int hit);
    /// The blow of the attack animation: performs the attack unless freeze skips it.
    void PlayAttack();
    void OnReset();

    float MaxPower() const { return maxPower; }
    bool IsPlaying() const { return isPlayFlag; }
    bool Initialised() const { return enemyInitFlag; }
    /// A lost level ignores further hits on its boss.
    bool ignoreHits = false;
    /// A soldier's hit still counts: the boss is neither dead nor stopped by a lost level.
    bool TakesHits() const { return !ignoreHits && enemyType != EnemyType::die; }

private:
    void deleteOne();
    void rockHit();
    void fireBullet();
    void doThrow();
    void randomFire();
    void change();
    void sword();
    void rowRock();
    void changeLight();
    void deleteTwo();
    void fallStone();
    /// Runs the attack method of `attackType` (None: nothing).
    void RunAttack();
    /// Builds the effect "Model/" + name at the top level, on the board cell [row, col].
    void CreateEffect(const std::string& name, int row, int col);
    /// What the player sees and hears of this boss (on its object; made with it).
    BossFx* Fx() const;

    float maxPower = 0;
    bool isPlayFlag = false;
    bool enemyInitFlag = false;
};
