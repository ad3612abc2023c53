#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/EnemyTypes.h"

/// One boss definition, as authored (one asset per level under "Data/enemyData").
struct EnemyData {
    int Hp = 0;
    float Power = 0;
    AttackType attackType = AttackType::None;
    std::string Name;
    std::string ChineseName;
    std::vector<AwardType> awardTypeArr;
    std::string Des;
    std::string Bgm = "bgm2";

    /// Hit points at the current cycle: Hp x the cycle number.
    int GetHp() const;
    /// Reads a definition asset; members missing or of the wrong kind keep their defaults.
    static EnemyData FromJson(const nlohmann::json& j);
};
