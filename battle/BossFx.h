#pragma once
#include <string>
#include <vector>

#include "battle/EnemyTypes.h"
#include "board/Rules.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

class Enemy;
namespace eng {
class SpriteRenderer;
}

/// What the player sees and hears of the boss beyond its animation: the charge's warning, the coming
/// blow shown where it is already known, the blow felt (the screen shakes, struck cells light up),
/// projectiles leaving the boss, hits (rising numbers, a flash, a recoil), the freeze's ice with the
/// blows it still stops, the slow badge and the killing blow. It lives on the boss's object beside its
/// Enemy, which calls it at each of these moments. Drawing and sound only: it writes no field of the
/// boss or the board and draws no game random number; what it draws by chance (where a number rises)
/// comes from the world's presentation source.
class BossFx : public eng::Component {
public:
    std::string_view TypeName() const override { return "BossFx"; }
    void Start() override;
    /// Follows the boss's charge, wind-up, ice and slow from frame to frame.
    void Update(float dt) override;
    void OnDestroy() override;

    /// The attack's animation has begun: the wind-up until the blow.
    void WindUp();
    /// The blow struck; `before` is the board as it was just before (after the attack is done).
    void Blow(const rules::Grid& before);
    /// The freeze stopped the blow.
    void Blocked();
    /// A projectile the blow has just made (fire bullet, stone): it is seen leaving the boss.
    void Launched(eng::GameObject& projectile);
    /// A rock the blow has just thrown onto the board cell (row, col).
    void Thrown(int row, int col);
    /// A soldier's hit for `damage`; `killed` when it was the killing blow.
    void Hit(int damage, bool killed);

    /// The short name of an attack kind shown over the boss while its blow is coming ("" for None).
    static const char* IntentName(AttackType type);
    /// The board cells the coming blow of `type` would strike if it struck now, as far as they are
    /// known before the blow draws its chances: the piece for Sword and RockHit, the candidate rows or
    /// diagonals for DeleteOne, RandomFire and DeleteTwo, the row for RowRock, the bottom row for
    /// ChangeLight; none where the blow draws its place itself (FireBullet, Throw, FallStone, Change).
    static std::vector<rules::Place> Target(AttackType type, const rules::Grid& board);
    /// Where a blow that draws its place at the blow will strike, read ahead from a copy of the game's
    /// random source as it stands (`rng`, taken by value: the game's own draws nothing): the columns of
    /// FireBullet (one) and FallStone (one in each half), and Throw's cell. Exact while nothing else draws
    /// before the blow; a piece spawned meanwhile draws, and the next frame's reading follows it.
    static std::vector<int> Columns(AttackType type, eng::Random rng);
    static std::vector<rules::Place> Drawn(AttackType type, const rules::Grid& board, eng::Random rng);
    /// The blow struck the whole row `row` (DeleteOne), also where the row held nothing.
    void RowStruck(int row);

private:
    Enemy* Boss() const;
    /// Where the boss lets a projectile go, in world units (its "hand" child, else a point beside it).
    eng::Vec3 Hand() const;
    /// Shows what is coming (name, marks) while charged past 80 % or winding up; hides it otherwise.
    void FollowIntent();
    void FollowStatus();
    void ClearIntent();
    /// Draws `sr` from the boss's hand along an arc into its own place over `seconds`.
    void FlyFromHand(eng::SpriteRenderer& sr, float seconds, float arc);
    void Burst(const std::string& model, eng::Vec3 at);

    eng::SpriteRenderer* sprite_ = nullptr;
    mutable eng::Ref<Enemy> boss_;
    float lastCharge_ = 0;
    bool windingUp_ = false;
    bool intentShown_ = false;
    AttackType shownAttack_ = AttackType::None;  // the name shown, and where the boss stood for it
    eng::Vec3 intentAt_{};
    bool marked_ = false;             // the board shows where the blow will strike
    double blowAt_ = 0;               // world time of the coming blow (wind-up)
    eng::Ref<eng::GameObject> rock_;  // RockHit's rock flying at the piece during the wind-up
    eng::Vec3 rockFrom_{};
    double rockStart_ = 0;
    eng::Ref<eng::GameObject> ice_;
    int shownIce_ = -1;
    bool shownSlow_ = false;
};
