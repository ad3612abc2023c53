#pragma once
#include <string_view>

// States of a boss; each plays the animation state of the same name ("hurt" for hit).
enum class EnemyType { idle = 0, attack = 1, die = 2, hit = 3 };

// The one attack kind a boss performs when its power bar is full. The numbers are stored in the
// enemy definitions, so they never change.
enum class AttackType {
    None = 0,
    DeleteOne = 1,
    RockHit = 2,
    FireBullet = 3,
    Throw = 4,
    RandomFire = 5,
    Change = 6,
    Sword = 7,
    RowRock = 8,
    ChangeLight = 9,
    DeleteTwo = 10,
    FallStone = 11,
};

// Award kinds listed on a boss definition.
enum class AwardType { None = 0, LevelUp = 1, SlowSpeed = 2 };

// Member name as written in the definitions ("DeleteOne"); "None" for a value outside the enum.
const char* AttackTypeName(AttackType type);
// Exact, case-sensitive match of a member name; any other text is None.
AttackType AttackTypeFromName(std::string_view name);

// Member name ("LevelUp"); "None" for a value outside the enum.
const char* AwardTypeName(AwardType type);
// Exact, case-sensitive match of a member name; any other text is None.
AwardType AwardTypeFromName(std::string_view name);
