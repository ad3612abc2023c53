#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "battle/EnemyData.h"
#include "framework/PropertyElement.h"
#include "framework/SingleBase.h"
#include "progress/SaveData.h"

namespace eng {
struct Sprite;
class GameObject;
class Prefs;
}  // namespace eng

/// The soldier looks; only the type of the saved record's kType member.
enum class KnightType : int { Knight_1 = 1, Knight_2 = 2, Knight_3 = 3, Knight_4 = 4 };

/// Everything the player carries from level to level, and how a level's reward is paid.
class RoleManaager : public SingleBase<RoleManaager> {  // name kept as stored and called
public:
    static constexpr std::string_view kName = "RoleManaager";
    std::string_view TypeName() const override { return kName; }

    int Level() const { return level; }
    /// Stores 1 for any value below 2.
    void SetLevel(int v);
    std::shared_ptr<PropertyElement<int>> Pericycle = std::make_shared<PropertyElement<int>>();
    bool GetRewardFlag = false;
    int sumGold = 0;
    std::shared_ptr<PropertyElement<int>> Score = std::make_shared<PropertyElement<int>>();
    std::shared_ptr<PropertyElement<int>> Gold = std::make_shared<PropertyElement<int>>();
    std::shared_ptr<PropertyElement<int>> Prop1 = std::make_shared<PropertyElement<int>>();
    std::shared_ptr<PropertyElement<int>> Prop2 = std::make_shared<PropertyElement<int>>();
    std::shared_ptr<PropertyElement<int>> Prop3 = std::make_shared<PropertyElement<int>>();
    std::shared_ptr<PropertyElement<int>> Prop4 = std::make_shared<PropertyElement<int>>();
    int ShowPericycle = 1;
    int SoldierLv = 1;
    std::vector<EnemyData> enemyDataArr;
    float downTime() const { return _downTime; }
    /// Stores 1.0 for any value of 0 or less.
    void SetDownTime(float v);
    std::vector<bool> unlockList;
    float leftPos_x = -510, leftPos_y = -906;
    float rightPos_x = -4, rightPos_y = -906;
    float downPos_x = -256, downPos_y = -1055;
    float rotatePos_x = 527, rotatePos_y = -908;
    float fastPos_x = -256, fastPos_y = -758;

    /// Resets progress to a new game (counters replaced, bosses loaded from "Data/enemyData").
    void Init();
    void ResetLevel();
    void UnLockNextLevel();
    void SetSlowTime();
    /// The definition of the current level's boss.
    const EnemyData& GetEnemyDataByLevel() const;
    /// The "Resources" name of the upgrade row of the current soldier level.
    std::string GetKnightName() const;
    std::shared_ptr<eng::Sprite> GetSpriteByKnight() const;
    eng::GameObject* CreateKnight() const;
    /// Pays the level's reward once.
    void GetReward(int propIndex, int Magnification);
    /// Applies the prop numbered `index` (progress/Props.h) and, when it took effect, spends one.
    void UseProp(int index);
    /// The one way progress reaches the disk: stores the progress record under "saveData" now, when it
    /// differs from the one stored (an unchanged record writes nothing). Called when
    /// progress is made (a level's result, a purchase, a prop spent or won, a layout kept, a cycle's
    /// notice closed, a clear) and when the game quits, pauses or loses the focus. A failed write keeps
    /// the stored record as it was, is logged, and tells the player with a tip (once, until a save
    /// succeeds again); false then.
    bool Save();
    /// Load(fields) of a component reads its template; Load() reads the saved record.
    using eng::Component::Load;
    /// Reads the record under "saveData": members it lacks keep their Init values, values the game
    /// cannot play are brought into range (one log line each). An unreadable one is kept aside as
    /// saveData.unreadable-<date>.txt and the defaults stay.
    void Load();
    /// Makes `record` the progress, as if the game had just started from it: stored under "saveData" in
    /// place of what was there, then read back as Load reads it. False (logged) when the store could not
    /// take it; the progress stays as it was then.
    bool Adopt(const SaveData& record);
    /// The record Save writes for the progress of this moment.
    SaveData Snapshot() const;
    bool HasSaveData() const;
    /// A prop's name, what it does and its picture (progress/Props.h); empty for no prop.
    static std::string getPropName(int index);
    static std::string getPropHelp(int index);
    static std::string getPropIcon(int index);
    /// The count holder of prop 1..4, or nullptr.
    PropertyElement<int>* PropCount(int index) const;

private:
    void KeepUnreadableRecord(const eng::Prefs& prefs, const nlohmann::json& stored, const std::string& problem);

    int level = 1;
    float _downTime = 1.0f;
    /// Why an unreadable record could not be kept aside; while set, nothing is saved over it.
    std::string keepRecord_;
    bool saveFailureTold_ = false;
};
