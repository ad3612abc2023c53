/*
 * Carries the player's progress from level to level and moves it to and from the preference store.
 * Init comes first: it makes fresh counters, loads the boss definitions and sizes unlockList to
 * match, and Load then lays the stored record over those values. Snapshot turns the members into a
 * SaveData, which Save writes and which Load uses as the fallback for members the record lacks.
 * Adopt stores a given record and then goes through the same Init and Load. keepRecord_ ties
 * reading to writing: once KeepUnreadableRecord has set it, Save and Adopt refuse to write.
 */
#include "progress/RoleManaager.h"

#include <algorithm>

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "framework/GameContext.h"
#include "framework/SimpleFactory.h"
#include "progress/GameConfig.h"
#include "progress/Props.h"
#include "progress/SaveData.h"
#include "screens/Hud.h"

namespace {
// Changing this key would leave existing records unfound, and Load would then keep the defaults as
// for a new player.
constexpr const char* kSaveKey = "saveData";

std::shared_ptr<PropertyElement<int>> NewCounter(int v) {
    auto p = std::make_shared<PropertyElement<int>>();
    p->SetValue(v);
    return p;
}
}  // namespace

// There is no upper bound here: UnLockNextLevel steps one past the last boss for a moment to
// notice the end of a cycle, and GetEnemyDataByLevel clamps its own index.
void RoleManaager::SetLevel(int v) { level = v < 2 ? 1 : v; }

void RoleManaager::SetDownTime(float v) { _downTime = v <= 0 ? 1.0f : v; }

void RoleManaager::Init() {
    // The counters are new objects, not old ones set to zero, so a pointer taken before Init no
    // longer follows the progress.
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
    // Adopt runs Init again on a filled object; without the clear the bosses would be listed
    // twice.
    enemyDataArr.clear();
    if (auto* res = world().resources)
        for (auto& f : res->LoadAllJsonFiles("Data/enemyData")) {
            std::string why;
            // A refused definition takes no slot, so levels count only the accepted ones: if the
            // second of four is refused, level 2 is the third and there are three levels.
            if (auto d = EnemyData::ReadPlayable(*f.doc, &why))
                enemyDataArr.push_back(std::move(*d));
            else
                eng::log::Error("boss definition " + f.file + " refused: " + why);
        }
    if (enemyDataArr.empty()) eng::log::Error("no boss definitions under \"Data/enemyData\"");
    // One entry for each boss, at index level - 1. It must follow the loading, because Load and
    // UnLockNextLevel take their bounds from this size.
    unlockList.assign(enemyDataArr.size(), false);
}

// Starts the run over within the same progress: gold, props, cycle count and unlocked levels stay.
void RoleManaager::ResetLevel() {
    Score->SetValue(0);
    SetLevel(1);
    SetDownTime(1.0f);
}

// Marks the current level as unlocked and moves on; after the last boss a new, faster cycle starts
// at level 1. With 3 bosses at level 3 and a fall interval of 1.0, unlockList[2] becomes true,
// level 4 exceeds 3, Pericycle rises by one, the interval becomes 0.9 and the level 1.
void RoleManaager::UnLockNextLevel() {
    size_t i = size_t(level - 1);
    if (i < unlockList.size()) unlockList[i] = true;
    SetLevel(level + 1);
    if (level > int(enemyDataArr.size())) {
        Pericycle->SetValue(eng::SaturatingAdd(Pericycle->Value(), 1));
        // The floor of 0.1 keeps the interval above 0; a value of 0 or less would make SetDownTime
        // jump back to 1.0, the starting speed.
        SetDownTime(std::max(downTime() - 0.1f, 0.1f));
        SetLevel(1);
    }
}

void RoleManaager::SetSlowTime() { SetDownTime(downTime() + 0.2f); }

// The reference points into enemyDataArr, so it must not be kept across Init, which refills that
// vector.
const EnemyData& RoleManaager::GetEnemyDataByLevel() const {
    // Must come before the clamp, since size() - 1 would wrap round on an empty list. The static
    // object keeps the returned reference valid.
    if (enemyDataArr.empty()) {
        static const EnemyData none;
        return none;
    }
    // Level 1 reads index 0; a level past the end reads the last boss, so level 5 of 3 gives index
    // 2.
    size_t i = std::clamp(size_t(std::max(level, 1) - 1), size_t(0), enemyDataArr.size() - 1);
    return enemyDataArr[i];
}

// Falls back to Knight_1 when the config, the row or its "Resources" column is absent, so the icon
// and model built from this name still have one to ask for.
std::string RoleManaager::GetKnightName() const {
    if (GameConfig::Instance())
        if (auto row = GameConfig::Instance()->getUpgradeData(std::to_string(SoldierLv)))
            if (auto it = row->find("Resources"); it != row->end()) return it->second;
    eng::log::Error("no upgrade row for soldier level " + std::to_string(SoldierLv) + "; using Knight_1");
    return "Knight_1";
}

std::shared_ptr<eng::Sprite> RoleManaager::GetSpriteByKnight() const {
    return eng::SpriteOrPlaceholder(world(), "Icon/" + GetKnightName());
}

eng::GameObject* RoleManaager::CreateKnight() const { return SimpleFactory::CreateModel(GetKnightName(), nullptr); }

void RoleManaager::GetReward(int propIndex, int Magnification) {
    // The flag is set once the reward is paid, so a repeated call adds nothing. With sumGold 50
    // and Magnification 2 the first call adds 100 gold and 2 of the prop; a propIndex outside 1 to
    // 4 pays the gold alone.
    if (GetRewardFlag) return;
    Gold->SetValue(eng::SaturatingAdd(Gold->Value(), eng::SaturatingMul(Magnification, sumGold)));
    if (auto* p = PropCount(propIndex)) p->SetValue(eng::SaturatingAdd(p->Value(), Magnification));
    GetRewardFlag = true;
}

// Must answer each number FindProp accepts, because UseProp uses the result without a null check.
// The counter stays owned by its member, so the pointer is good only until the next Init.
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
    const PropInfo* prop = FindProp(index);
    return prop ? eng::text::Tr(prop->name) : "";
}

std::string RoleManaager::getPropHelp(int index) {
    const PropInfo* prop = FindProp(index);
    return prop ? eng::text::Tr(prop->help) : "";
}

std::string RoleManaager::getPropIcon(int index) {
    const PropInfo* prop = FindProp(index);
    return prop ? prop->icon : "";
}

bool RoleManaager::Adopt(const SaveData& record) {
    auto* prefs = world().prefs;
    std::string error;
    if (!prefs)
        error = "no preference store";
    else if (!keepRecord_.empty())  // as Save: an unreadable record that could not be kept is never written over
        error = "the unreadable record could not be kept aside (" + keepRecord_ + "), so it is not written over";
    // An error found above short-circuits the test, so SetString is not reached through a null
    // store. No member has been touched yet, which is why a failure leaves the running progress as
    // it was.
    if (!error.empty() || !prefs->SetString(kSaveKey, record.ToJson(), &error)) {
        eng::log::Error("the imported progress was not taken: " + error);
        return false;
    }
    // Init clears out the old progress, so that members the record lacks do not inherit its
    // counts; Load then applies the same range checks as at a normal start.
    Init();
    Load();
    return true;
}

bool RoleManaager::HasSaveData() const {
    auto* prefs = world().prefs;
    return prefs && prefs->Has(kSaveKey);
}

// kType is not filled in and keeps its default of 0.
SaveData RoleManaager::Snapshot() const {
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
    return d;
}

bool RoleManaager::Save() {
    auto* prefs = world().prefs;
    std::string error;
    bool saved = false;
    if (!prefs) return false;  // a world made without a store (a tool's, a test's) keeps nothing
    if (!keepRecord_.empty())
        error = "the unreadable record could not be kept aside (" + keepRecord_ + "), so it is not written over";
    else
        saved = prefs->SetString(kSaveKey, Snapshot().ToJson(), &error);
    if (saved) {
        // A success re-arms the tip, so a later failure is told to the player again.
        saveFailureTold_ = false;
        return true;
    }
    eng::log::Error("progress not saved: " + error);
    // The old record stays as it was; the player hears of it once, not at every later attempt.
    if (!saveFailureTold_) hud::Tip("进度保存失败", hud::TipKind::Refusal);
    saveFailureTold_ = true;
    return false;
}

void RoleManaager::Load() {
    auto* prefs = world().prefs;
    if (!prefs) return;
    if (!prefs->Has(kSaveKey)) return;
    // Held as raw JSON because the member may be something other than text; KeepUnreadableRecord
    // needs to know which.
    const nlohmann::json stored = prefs->GetValue(kSaveKey);
    const std::string where = prefs->FilePath() + ", saveData";
    std::string error;
    std::vector<std::string> notes;
    std::optional<SaveData> parsed;
    if (stored.is_string())
        // Members the record lacks keep what Init gave them.
        parsed = SaveData::FromJson(stored.get_ref<const std::string&>(), Snapshot(), &notes, &error);
    else
        error = std::string("it is a JSON ") + stored.type_name() + ", not the record's text";
    if (!parsed) {
        KeepUnreadableRecord(*prefs, stored, error);
        return;
    }
    SaveData d = *parsed;
    // A record from another build (more bosses, more soldier levels) or edited by hand: what cannot
    // be played is brought into range, each change one line naming the file.
    d.KeepPlayable(int(enemyDataArr.size()), GameConfig::Instance()->getSoldierMaxLv(), &notes);
    for (auto& note : notes) eng::log::Warning(where + ": " + note);

    // Set through the existing counters, so holders of these objects keep seeing the current
    // values.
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
    // Bounded by both lists: a record of 5 entries with 3 bosses gives its first 3, and a shorter
    // one leaves the remaining entries as they were.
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
}

void RoleManaager::KeepUnreadableRecord(const eng::Prefs& prefs, const nlohmann::json& stored,
                                        const std::string& problem) {
    // Never lose what was there: keep its bytes beside the store and start fresh. The record's text
    // when it is one; otherwise the member's bytes live only in prefs.json, which is kept whole.
    const bool text = stored.is_string();
    const std::string& bytes = text ? stored.get_ref<const std::string&>() : prefs.LoadedText();
    const std::string copy = eng::AsideName(prefs.DataDir() + "/saveData.unreadable-", ".txt");
    std::string werr;
    // Mode 0600 makes the copy readable and writable by its owner only.
    bool kept = eng::WriteFileAtomic(copy, bytes, 0600, &werr);
    // Set only on failure. After a successful copy it stays empty, and the next Save may replace
    // the unreadable record.
    if (!kept) keepRecord_ = werr;
    eng::log::Error("saved progress in " + prefs.FilePath() + " is unreadable (" + problem +
                    "); starting as a new player" +
                    (kept ? std::string(", ") + (text ? "the record" : "the whole prefs.json") + " is kept in " + copy
                          : ", and it could not be kept (" + werr + "), so it is not written over"));
}
