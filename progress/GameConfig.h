#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/SingleBase.h"
#include "progress/GameConfigData.h"

/// Loads the soldier upgrade table "Data/upgrade" at creation and answers lookups by soldier level.
class GameConfig : public SingleBase<GameConfig> {
public:
    GameConfig() { updates_ = false; }  // nothing to do in every step
    static constexpr std::string_view kName = "GameConfig";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;

    /// The parsed upgrade table (empty when the resource is missing).
    std::unique_ptr<GameConfigData> upgradeData;

    /// Loads (again) the upgrade table; runs at creation.
    void Init();
    /// The same load as Init; the callback is not invoked.
    void InitAsync(const std::function<void()>& callback);
    /// Number of rows: the highest soldier level.
    int getSoldierMaxLv() const;
    /// The row whose "Level" equals `level` character for character, or nullptr.
    GameConfigData::RowPtr getUpgradeData(const std::string& level) const;
    /// The whole-number value of a column of a level's row: nullopt when the row or column is absent, or
    /// when the cell is not a whole number from its first character to its last, or not one from `lo`
    /// to `hi` (logged, naming the table, level and column; values are never trimmed, so "12 " is not 12).
    std::optional<int> FindInt(int level, const std::string& column, int lo = INT_MIN, int hi = INT_MAX) const;
    /// FindInt, or `def` when it finds no number.
    int GetInt(int level, const std::string& column, int def = 0) const;
    /// The gold that buys the upgrade from soldier level `level` to the next: nullopt at the highest
    /// level, and when the table gives no usable "Consumption" for it (logged).
    std::optional<int> UpgradeCost(int level) const;
};

/// The player's gold buys the next upgrade of the soldiers now (false without progress or table).
bool CanBuyUpgrade();
