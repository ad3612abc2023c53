/*
 * Builds an EnemyData from a boss's JSON definition and scales its hit points by the cycle.
 * FromJson and ReadPlayable share Read, which leaves the default wherever a value cannot be used,
 * while the CheckedNumbers passed in gathers notes. FromJson ignores those notes and returns what
 * was read; ReadPlayable adds its own about missing keys and overlong texts, and a single note is
 * enough to refuse the definition.
 */
#include "battle/EnemyData.h"

#include <cfloat>
#include <climits>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/Checked.h"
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
        // Compared as a long long before narrowing, so a huge number becomes None instead of
        // wrapping round to a valid member. With a count of 12, 11 is kept and 12 gives None.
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
    auto* role = RoleManaager::Instance();
    int cycle = role && role->Pericycle ? role->Pericycle->Value() : 1;
    return eng::SaturatingMul(Hp, cycle);
}

namespace {

EnemyData Read(const nlohmann::json& j, eng::CheckedNumbers& numbers) {
    EnemyData d;
    if (!j.is_object()) return d;
    numbers.Int("Hp", d.Hp, 1, INT_MAX);
    // The smallest positive float as the lower limit keeps out 0 but admits any fraction above it.
    numbers.Float("Power", d.Power, std::numeric_limits<float>::denorm_min(), FLT_MAX);
    if (auto it = j.find("attackType"); it != j.end()) ReadEnum(*it, AttackTypeFromName, 12, &d.attackType);
    ReadString(j, "Name", &d.Name);
    ReadString(j, "ChineseName", &d.ChineseName);
    if (auto it = j.find("awardTypeArr"); it != j.end() && it->is_array())
        for (const auto& v : *it) {
            AwardType a = AwardType::None;
            // An unknown name still adds a None entry; only values that are neither text nor whole
            // numbers are skipped.
            if (ReadEnum(v, AwardTypeFromName, 3, &a)) d.awardTypeArr.push_back(a);
        }
    ReadString(j, "Des", &d.Des);
    ReadString(j, "Bgm", &d.Bgm);
    return d;
}

}  // namespace

EnemyData EnemyData::FromJson(const nlohmann::json& j) {
    eng::CheckedNumbers numbers(j);
    return Read(j, numbers);
}

std::optional<EnemyData> EnemyData::ReadPlayable(const nlohmann::json& j, std::string* why) {
    if (!j.is_object()) {
        if (why) *why = "it is not a JSON object";
        return std::nullopt;
    }
    eng::CheckedNumbers numbers(j);
    EnemyData d = Read(j, numbers);
    // A boss without hit points is won on arrival; one without a charge time attacks every step.
    for (const char* key : {"Hp", "Power"})
        if (!j.contains(key)) numbers.Note(std::string(key) + " is missing");
    for (auto [key, text, limit] : {std::tuple<const char*, const std::string*, size_t>{"Name", &d.Name, kMaxNameChars},
                                    {"ChineseName", &d.ChineseName, kMaxChineseNameChars},
                                    {"Des", &d.Des, kMaxDesChars},
                                    {"Bgm", &d.Bgm, kMaxBgmChars}})
        if (size_t n = eng::CharCount(*text); n > limit)
            numbers.Note(std::string(key) + " has " + std::to_string(n) + " characters, more than " +
                         std::to_string(limit));
    if (numbers.Notes().empty()) return d;
    if (why) {
        // Has to start empty, because the join below puts "; " before a reason only when text is
        // already there.
        why->clear();
        for (auto& n : numbers.Notes()) *why += (why->empty() ? "" : "; ") + n;
    }
    return std::nullopt;
}
