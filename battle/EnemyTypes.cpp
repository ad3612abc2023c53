/*
 * Translates attack and award kinds to the names used in the definitions and back, with one table
 * per enum serving both directions. Each lookup scans its table in order and falls back to None,
 * so a misspelt name and a genuine "None" give the caller the same answer.
 */
#include "battle/EnemyTypes.h"

#include <array>
#include <utility>

namespace {

// A new enumerator needs its own row here and a larger array size. Without the row it is named
// "None", and its name reads back as None.
constexpr std::array<std::pair<AttackType, const char*>, 12> kAttackNames{{
    {AttackType::None, "None"},
    {AttackType::DeleteOne, "DeleteOne"},
    {AttackType::RockHit, "RockHit"},
    {AttackType::FireBullet, "FireBullet"},
    {AttackType::Throw, "Throw"},
    {AttackType::RandomFire, "RandomFire"},
    {AttackType::Change, "Change"},
    {AttackType::Sword, "Sword"},
    {AttackType::RowRock, "RowRock"},
    {AttackType::ChangeLight, "ChangeLight"},
    {AttackType::DeleteTwo, "DeleteTwo"},
    {AttackType::FallStone, "FallStone"},
}};

constexpr std::array<std::pair<AwardType, const char*>, 3> kAwardNames{{
    {AwardType::None, "None"},
    {AwardType::LevelUp, "LevelUp"},
    {AwardType::SlowSpeed, "SlowSpeed"},
}};

template <typename E, size_t N>
const char* NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (auto& [v, name] : table)
        if (v == value) return name;
    return "None";
}

// The fallback is E::None, so an enum used with this lookup must have a member of that name.
template <typename E, size_t N>
E ValueOf(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
    for (auto& [v, n] : table)
        if (name == n) return v;
    return E::None;
}

}  // namespace

const char* AttackTypeName(AttackType type) { return NameOf(kAttackNames, type); }
AttackType AttackTypeFromName(std::string_view name) { return ValueOf(kAttackNames, name); }
const char* AwardTypeName(AwardType type) { return NameOf(kAwardNames, type); }
AwardType AwardTypeFromName(std::string_view name) { return ValueOf(kAwardNames, name); }
