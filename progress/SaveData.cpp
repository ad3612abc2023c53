#include "progress/SaveData.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Numbers.h"

namespace {

using Json = nlohmann::json;

// Shortest text that reads back as the same float; ".0" keeps whole numbers recognisably floats.
// Readers take numbers as doubles and narrow them, and for one float (bits 0x15ae43fd, and its
// negative) the shortest text narrows to the neighbouring float; such a value is written with the
// double's digits instead, which narrow exactly. JSON has no NaN or infinity: those are written as
// null and read back as the default.
void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::string text = eng::ShortestText(value);
    double viaDouble = 0;
    eng::ParseNumber(text, &viaDouble);
    if (float(viaDouble) != value || std::signbit(float(viaDouble)) != std::signbit(value))
        text = eng::ShortestText(double(value));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInt(std::string& out, int value) { out += std::to_string(value); }

void ReadInt(const Json& obj, const char* key, int& field) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v <= std::uint64_t(INT_MAX)) field = int(v);
    } else if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) field = int(v);
    }
}

void ReadFloat(const Json& obj, const char* key, float& field) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return;
    double v = it->get<double>();
    // Below FLT_MAX plus half a float step the value rounds to a finite float (the shortest text of
    // FLT_MAX itself reads as a double just above it).
    constexpr double kFloatLimit = 0x1.ffffffp+127;
    if (std::isfinite(v) && std::fabs(v) < kFloatLimit) field = float(v);
}

}  // namespace

std::string SaveData::ToJson() const {
    std::string out;
    out.reserve(400);
    auto key = [&](const char* name) {
        out += out.empty() ? "{\"" : ",\"";
        out += name;
        out += "\":";
    };
    auto putInt = [&](const char* name, int v) {
        key(name);
        AppendInt(out, v);
    };
    auto putFloat = [&](const char* name, float v) {
        key(name);
        AppendFloat(out, v);
    };
    putInt("Gold", Gold);
    putInt("Prop1", Prop1);
    putInt("Prop2", Prop2);
    putInt("Prop3", Prop3);
    putInt("Prop4", Prop4);
    putInt("Pericycle", Pericycle);
    putInt("ShowPericycle", ShowPericycle);
    putInt("Level", Level);
    putInt("SoldierLv", SoldierLv);
    putFloat("downTime", downTime);
    key("unlockList");
    out += '[';
    for (size_t i = 0; i < unlockList.size(); ++i) {
        if (i) out += ',';
        out += unlockList[i] ? "true" : "false";
    }
    out += ']';
    putInt("kType", kType);
    putFloat("leftPos_x", leftPos_x);
    putFloat("leftPos_y", leftPos_y);
    putFloat("rightPos_x", rightPos_x);
    putFloat("rightPos_y", rightPos_y);
    putFloat("downPos_x", downPos_x);
    putFloat("downPos_y", downPos_y);
    putFloat("rotatePos_x", rotatePos_x);
    putFloat("rotatePos_y", rotatePos_y);
    putFloat("fastPos_x", fastPos_x);
    putFloat("fastPos_y", fastPos_y);
    out += '}';
    return out;
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<SaveData> {
        if (error) *error = why;
        return std::nullopt;
    };
    try {
        Json obj = Json::parse(text.begin(), text.end(), nullptr, false);
        if (obj.is_discarded()) return fail("the save record is not valid JSON");
        if (!obj.is_object()) return fail("the save record is not a JSON object");
        SaveData d;
        ReadInt(obj, "Gold", d.Gold);
        ReadInt(obj, "Prop1", d.Prop1);
        ReadInt(obj, "Prop2", d.Prop2);
        ReadInt(obj, "Prop3", d.Prop3);
        ReadInt(obj, "Prop4", d.Prop4);
        ReadInt(obj, "Pericycle", d.Pericycle);
        ReadInt(obj, "ShowPericycle", d.ShowPericycle);
        ReadInt(obj, "Level", d.Level);
        ReadInt(obj, "SoldierLv", d.SoldierLv);
        ReadFloat(obj, "downTime", d.downTime);
        if (auto it = obj.find("unlockList"); it != obj.end() && it->is_array()) {
            for (const Json& e : *it) d.unlockList.push_back(e.is_boolean() && e.get<bool>());
        }
        ReadInt(obj, "kType", d.kType);
        ReadFloat(obj, "leftPos_x", d.leftPos_x);
        ReadFloat(obj, "leftPos_y", d.leftPos_y);
        ReadFloat(obj, "rightPos_x", d.rightPos_x);
        ReadFloat(obj, "rightPos_y", d.rightPos_y);
        ReadFloat(obj, "downPos_x", d.downPos_x);
        ReadFloat(obj, "downPos_y", d.downPos_y);
        ReadFloat(obj, "rotatePos_x", d.rotatePos_x);
        ReadFloat(obj, "rotatePos_y", d.rotatePos_y);
        ReadFloat(obj, "fastPos_x", d.fastPos_x);
        ReadFloat(obj, "fastPos_y", d.fastPos_y);
        return d;
    } catch (const std::exception&) {
        // Only an allocation failure can get here; the parse itself does not throw.
        return fail("the save record could not be read");
    }
}
