#include "progress/RoleManaager.h"

#include <algorithm>
#include <ctime>

#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "framework/GameContext.h"
#include "framework/SimpleFactory.h"
#include "progress/GameConfig.h"
#include "progress/SaveData.h"

namespace {
constexpr const char* kSaveKey = "saveData";

std::shared_ptr<PropertyElement<int>> NewCounter(int v) {
    auto p = std::make_shared<PropertyElement<int>>();
    p->SetValue(v);
    return p;
}
}  // namespace

void RoleManaager::SetLevel(int v) { level = v < 2 ? 1 : v; }

void RoleManaager::SetDownTime(float v) { _downTime = v <= 0 ? 1.0f : v; }

void RoleManaager::Init() {
    Pericycle = NewCounter(1);
    Gold = NewCounter(0);
    Prop1 = NewCounter(0);
    Prop2 = NewCounter(0);
    Prop3 = NewCounter(0);
    Prop4 = NewCounter(0);
    Score = NewCounter(0);
    ShowPericycle = 1;
    SoldierLv = 1;
    SetLevel(1);
    SetDownTime(1.0f);
    enemyDataArr.clear();
    if (auto* res = world().resources)
        for (auto& j : res->LoadAllJson("Data/enemyData")) enemyDataArr.push_back(EnemyData::FromJson(*j));
    if (enemyDataArr.empty()) eng::log::Error("no boss definitions under \"Data/enemyData\"");
    unlockList.assign(enemyDataArr.size(), false);
}

void RoleManaager::ResetLevel() {
    Score->SetValue(0);
    SetLevel(1);
    SetDownTime(1.0f);
}

void RoleManaager::UnLockNextLevel() {
    size_t i = size_t(level - 1);
    if (i < unlockList.size()) unlockList[i] = true;
    SetLevel(level + 1);
    if (level > int(enemyDataArr.size())) {
        Pericycle->SetValue(Pericycle->Value() + 1);
        SetDownTime(std::max(downTime() - 0.1f, 0.1f));
        SetLevel(1);
    }
}

void RoleManaager::SetSlowTime() { SetDownTime(downTime() + 0.2f); }

const EnemyData& RoleManaager::GetEnemyDataByLevel() const {
    if (enemyDataArr.empty()) {
        static const EnemyData none;
        return none;
    }
    size_t i = std::clamp(size_t(std::max(level, 1) - 1), size_t(0), enemyDataArr.size() - 1);
    return enemyDataArr[i];
}

std::string RoleManaager::GetKnightName() const {
    if (GameConfig::Instance)
        if (auto row = GameConfig::Instance->getUpgradeData(std::to_string(SoldierLv)))
            if (auto it = row->find("Resources"); it != row->end()) return it->second;
    eng::log::Error("no upgrade row for soldier level " + std::to_string(SoldierLv) + "; using Knight_1");
    return "Knight_1";
}

std::shared_ptr<eng::Sprite> RoleManaager::GetSpriteByKnight() const {
    return eng::SpriteOrPlaceholder(world(), "Icon/" + GetKnightName());
}

eng::GameObject* RoleManaager::CreateKnight() const { return SimpleFactory::CreateModel(GetKnightName(), nullptr); }

void RoleManaager::GetReward(int propIndex, int Magnification) {
    if (GetRewardFlag) return;
    Gold->SetValue(Gold->Value() + Magnification * sumGold);
    if (auto* p = PropCount(propIndex)) p->SetValue(p->Value() + Magnification);
    GetRewardFlag = true;
}

PropertyElement<int>* RoleManaager::PropCount(int index) const {
    switch (index) {
        case 1: return Prop1.get();
        case 2: return Prop2.get();
        case 3: return Prop3.get();
        case 4: return Prop4.get();
        default: return nullptr;
    }
}

std::string RoleManaager::getPropName(int index) {
    switch (index) {
        case 1: return "炸弹";
        case 2: return "冰冻";
        case 3: return "减速";
        case 4: return "锤子";
        default: return "";
    }
}

std::string RoleManaager::getPropIcon(int index) {
    if (index < 1 || index > 4) return "";
    return "Icon/powerIcon" + std::to_string(index);
}

bool RoleManaager::HasSaveData() const {
    auto* prefs = world().prefs;
    return prefs && prefs->Has(kSaveKey);
}

void RoleManaager::Save() {
    auto* prefs = world().prefs;
    if (!prefs) {
        eng::log::Error("no preference store: progress not saved");
        return;
    }
    SaveData d;
    d.Gold = Gold->Value();
    d.Prop1 = Prop1->Value();
    d.Prop2 = Prop2->Value();
    d.Prop3 = Prop3->Value();
    d.Prop4 = Prop4->Value();
    d.Pericycle = Pericycle->Value();
    d.ShowPericycle = ShowPericycle;
    d.Level = level;
    d.SoldierLv = SoldierLv;
    d.downTime = downTime();
    d.unlockList.clear();
    for (bool b : unlockList) d.unlockList.push_back(b);
    // The edited control layout is carried in the record's position members, so a layout made in the
    // editor survives a restart (a record holding the defaults reads the same as before).
    d.leftPos_x = leftPos_x;
    d.leftPos_y = leftPos_y;
    d.rightPos_x = rightPos_x;
    d.rightPos_y = rightPos_y;
    d.downPos_x = downPos_x;
    d.downPos_y = downPos_y;
    d.rotatePos_x = rotatePos_x;
    d.rotatePos_y = rotatePos_y;
    d.fastPos_x = fastPos_x;
    d.fastPos_y = fastPos_y;
    prefs->SetString(kSaveKey, d.ToJson());
}

void RoleManaager::Load() {
    auto* prefs = world().prefs;
    if (!prefs) return;
    std::string text = prefs->GetString(kSaveKey);
    std::string error;
    auto parsed = SaveData::FromJson(text, &error);
    if (!parsed) {
        // Never lose what was there: keep the unreadable text beside the store and start fresh.
        std::time_t now = std::time(nullptr);
        char stamp[32] = "unknown";
        if (std::tm tm{}; localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::string copy = prefs->DataDir() + "/saveData.unreadable-" + stamp + ".txt";
        std::string werr;
        bool kept = eng::WriteFileAtomic(copy, text, 0600, &werr);
        eng::log::Error("saved progress is unreadable (" + error + "); starting as a new player" +
                        (kept ? ", the old record is kept in " + copy : ", and it could not be kept: " + werr));
        return;
    }
    const SaveData& d = *parsed;
    Gold->SetValue(d.Gold);
    Prop1->SetValue(d.Prop1);
    Prop2->SetValue(d.Prop2);
    Prop3->SetValue(d.Prop3);
    Prop4->SetValue(d.Prop4);
    Pericycle->SetValue(d.Pericycle);
    ShowPericycle = d.ShowPericycle;
    SetLevel(d.Level);
    SoldierLv = d.SoldierLv;
    SetDownTime(d.downTime);
    for (size_t i = 0; i < d.unlockList.size() && i < unlockList.size(); ++i) unlockList[i] = d.unlockList[i];
    leftPos_x = d.leftPos_x;
    leftPos_y = d.leftPos_y;
    rightPos_x = d.rightPos_x;
    rightPos_y = d.rightPos_y;
    downPos_x = d.downPos_x;
    downPos_y = d.downPos_y;
    rotatePos_x = d.rotatePos_x;
    rotatePos_y = d.rotatePos_y;
    fastPos_x = d.fastPos_x;
    fastPos_y = d.fastPos_y;

    // A record from a build with more bosses or soldier levels than this one: clamp into range so
    // the level's boss and the soldier's row always exist.
    int bosses = int(enemyDataArr.size());
    if (bosses > 0 && level > bosses) {
        eng::log::Warning("stored level " + std::to_string(level) + " is past the last boss; playing level " +
                          std::to_string(bosses));
        SetLevel(bosses);
    }
    int maxLv = GameConfig::Instance ? GameConfig::Instance->getSoldierMaxLv() : 0;
    if (maxLv > 0 && (SoldierLv < 1 || SoldierLv > maxLv)) {
        int fixed = std::clamp(SoldierLv, 1, maxLv);
        eng::log::Warning("stored soldier level " + std::to_string(SoldierLv) + " has no upgrade row; using " +
                          std::to_string(fixed));
        SoldierLv = fixed;
    }
}
