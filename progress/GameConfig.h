#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/SingleBase.h"
#include "progress/GameConfigData.h"

/// Loads the soldier upgrade table "Data/upgrade" at creation and answers lookups by soldier level.
class GameConfig : public SingleBase<GameConfig> {
public:
    std::string_view TypeName() const override { return "GameConfig"; }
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
    /// The whole-number value of a column of a level's row, or `def` when absent or not a number.
    int GetInt(int level, const std::string& column, int def = 0) const;
};
