#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/EnemyTypes.h"

/// One boss definition, as authored (one asset per level under "Data/enemyData").
struct EnemyData {
    /// The longest texts a definition may hold, in characters: the template name, the name shown, the
    /// description shown in the gallery, the music's name. A longer one refuses the definition (a name
    /// of 100,000 characters would take seconds and gigabytes to draw).
    static constexpr size_t kMaxNameChars = 64, kMaxChineseNameChars = 16, kMaxDesChars = 200, kMaxBgmChars = 64;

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
    /// Reads a definition the game can fight: Hp a whole number from 1, Power a number above 0, texts
    /// within their limits. Nothing when it is not, with the reasons in `why` ("Hp 0 is outside
    /// 1..2147483647; ignored", "ChineseName has 300 characters, more than 16").
    static std::optional<EnemyData> ReadPlayable(const nlohmann::json& j, std::string* why);
};
