#include "battle/EnemyData.h"

#include <nlohmann/json.hpp>

#include "progress/RoleManaager.h"

namespace {

// The import writes enum members by name; older or hand-written definitions may hold the number.
template <class E>
bool ReadEnum(const nlohmann::json& v, E (*fromName)(std::string_view), int count, E* out) {
    if (v.is_string()) {
        *out = fromName(v.get_ref<const std::string&>());
        return true;
    }
    if (v.is_number_integer()) {
        auto n = v.get<long long>();
        *out = n >= 0 && n < count ? E(int(n)) : E::None;
        return true;
    }
    return false;
}

void ReadString(const nlohmann::json& j, const char* key, std::string* out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) *out = it->get<std::string>();
}

}  // namespace

int EnemyData::GetHp() const {
    auto* role = RoleManaager::Instance;
    int cycle = role && role->Pericycle ? role->Pericycle->Value() : 1;
    return Hp * cycle;
}

EnemyData EnemyData::FromJson(const nlohmann::json& j) {
    EnemyData d;
    if (!j.is_object()) return d;
    if (auto it = j.find("Hp"); it != j.end() && it->is_number()) d.Hp = it->get<int>();
    if (auto it = j.find("Power"); it != j.end() && it->is_number()) d.Power = it->get<float>();
    if (auto it = j.find("attackType"); it != j.end()) ReadEnum(*it, AttackTypeFromName, 12, &d.attackType);
    ReadString(j, "Name", &d.Name);
    ReadString(j, "ChineseName", &d.ChineseName);
    if (auto it = j.find("awardTypeArr"); it != j.end() && it->is_array())
        for (const auto& v : *it) {
            AwardType a = AwardType::None;
            if (ReadEnum(v, AwardTypeFromName, 3, &a)) d.awardTypeArr.push_back(a);
        }
    ReadString(j, "Des", &d.Des);
    ReadString(j, "Bgm", &d.Bgm);
    return d;
}
