/*
 * Loads the soldier upgrade table when the manager is created and answers questions about levels
 * and costs from it. Lookups run from UpgradeCost or GetInt through FindInt to the row search, and
 * a missing or bad value comes back as nullopt. CanBuyUpgrade joins the table with the player's
 * level and gold.
 */
#include "progress/GameConfig.h"

#include "engine/core/Checked.h"
#include "engine/log/Log.h"
#include "framework/SimpleFactory.h"
#include "progress/RoleManaager.h"

void GameConfig::Awake() {
    SingleBase<GameConfig>::Awake();
    Init();
}

void GameConfig::Init() {
    SimpleFactory::LoadConfigDataRes("Data/upgrade", [this](const std::optional<std::string>& text) {
        // Missing text is parsed as an empty string, which yields a table without rows: the
        // highest level is then 0 and UpgradeCost finds no cost from level 0 up.
        upgradeData = std::make_unique<GameConfigData>(text.value_or(""), "upgrade.txt");
    });
}

void GameConfig::InitAsync(const std::function<void()>&) { Init(); }

int GameConfig::getSoldierMaxLv() const { return upgradeData ? int(upgradeData->getLines().size()) : 0; }

GameConfigData::RowPtr GameConfig::getUpgradeData(const std::string& level) const {
    if (!upgradeData) return nullptr;
    return upgradeData->findOne({{"Level", level}});
}

std::optional<int> GameConfig::FindInt(int level, const std::string& column, int lo, int hi) const {
    auto row = getUpgradeData(std::to_string(level));
    // An absent row or column returns quietly; a cell that is present but unusable is logged.
    if (!row) return std::nullopt;
    auto it = row->find(column);
    if (it == row->end()) return std::nullopt;
    const std::string& text = it->second;
    int v = 0;
    std::string what = "upgrade.txt: level " + std::to_string(level) + " column " + column + ": \"" + text + "\"";
    if (!eng::ParseWhole(text, &v)) {
        eng::log::Error(what + " is not a whole number");
        return std::nullopt;
    }
    if (v < lo || v > hi) {
        eng::log::Error(what + " is not from " + std::to_string(lo) + " to " + std::to_string(hi));
        return std::nullopt;
    }
    return v;
}

int GameConfig::GetInt(int level, const std::string& column, int def) const {
    return FindInt(level, column).value_or(def);
}

std::optional<int> GameConfig::UpgradeCost(int level) const {
    // The last row has no next level: buying past it would leave the soldiers without a table row.
    if (level >= getSoldierMaxLv()) return std::nullopt;
    // The lower bound 0 rejects a negative price. With 10 rows, level 9 is the last one that has a
    // cost.
    return FindInt(level, "Consumption", 0, INT_MAX);
}

bool CanBuyUpgrade() {
    RoleManaager* role = RoleManaager::Instance();
    if (!role || !GameConfig::Instance()) return false;
    const std::optional<int> cost = GameConfig::Instance()->UpgradeCost(role->SoldierLv);
    // Gold equal to the cost is enough.
    return cost && role->Gold->Value() >= *cost;
}
