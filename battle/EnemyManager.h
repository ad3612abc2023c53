#pragma once
#include <vector>

#include "battle/EnemyData.h"
#include "framework/SingleBase.h"

class Enemy;
class BaseObj;

/// Creates the level's boss from its definition and answers questions about the live enemies.
class EnemyManager : public SingleBase<EnemyManager> {
public:
    EnemyManager() { updates_ = false; }  // nothing to do in every step
    static constexpr std::string_view kName = "EnemyManager";
    std::string_view TypeName() const override { return kName; }

    std::vector<eng::Ref<Enemy>> enemyList;

    /// Creates the boss "Model/" + data.Name at the top level and reports its hit points to the HUD.
    /// Nullptr, with one logged line, when that is no boss template (no name, a path, missing or
    /// broken, no Enemy on it); nothing is left in the world then.
    Enemy* CreateEnemy(const EnemyData& enemyData);
    /// The enemy nearest to a soldier (earliest in the list on a tie), or nullptr when none is left.
    Enemy* GetMinDistanceEnemy(const BaseObj& baseObj) const;
    /// Destroys every listed enemy's object, last first, and empties the list.
    void OnDeleteAll();
    /// Stops every enemy's routines and makes it idle.
    void Stop();
    /// The first listed enemy if it still exists, otherwise nullptr.
    Enemy* GetFirstEnemy() const;
};
