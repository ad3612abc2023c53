#pragma once
#include <optional>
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

    /// Hit points at the current cycle: Hp x the cycle number, held at the int limit in late cycles.
    int GetHp() const;
    /// Reads a definition asset; members missing or of the wrong kind, and numbers outside what a
    /// boss can have (Hp below 1 or beyond an int, Power not above 0), keep their defaults.
    static EnemyData FromJson(const nlohmann::json& j);
    /// Reads a definition the game can fight: Hp a whole number from 1, Power a number above 0. Nothing
    /// when it is not, with the reasons in `why` ("Hp 0 is outside 1..2147483647; ignored").
    static std::optional<EnemyData> ReadPlayable(const nlohmann::json& j, std::string* why);
};
