/*
 * Turns the progress record into compact JSON text and back, and brings its values into playable
 * range. ToJson writes the members by hand in a fixed order, with floats going through AppendFloat
 * so that they survive the round trip. FromJson starts from a base record and overwrites only what
 * it can read, so a damaged member costs that member and not the whole record. Reading checks kind
 * and numeric range only; KeepPlayable is a separate step that callers run afterwards, once they
 * know how many bosses and soldier levels exist.
 */
#include "progress/SaveData.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Checked.h"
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
    // Stays 0 if the text cannot be parsed, so a nonzero value then fails the comparison below and
    // gets the double's digits.
    double viaDouble = 0;
    eng::ParseNumber(text, &viaDouble);
    // The sign is compared separately because -0.0 == 0.0 is true, and a lost minus sign would
    // otherwise go unnoticed.
    if (float(viaDouble) != value || std::signbit(float(viaDouble)) != std::signbit(value))
        text = eng::ShortestText(double(value));
    out += text;
    // -906 becomes -906.0 while 0.5 stays as it is. Text with an exponent is left alone, since
    // adding .0 after the exponent would not be valid JSON.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInt(std::string& out, int value) { out += std::to_string(value); }

// The control layout's members of a record.
void ReadLayout(eng::CheckedNumbers& read, SaveData& d) {
    // Any finite float is accepted, and KeepPlayable does not touch the layout either, so
    // positions come back exactly as stored.
    const float lo = -FLT_MAX, hi = FLT_MAX;
    read.Float("leftPos_x", d.leftPos_x, lo, hi);
    read.Float("leftPos_y", d.leftPos_y, lo, hi);
    read.Float("rightPos_x", d.rightPos_x, lo, hi);
    read.Float("rightPos_y", d.rightPos_y, lo, hi);
    read.Float("downPos_x", d.downPos_x, lo, hi);
    read.Float("downPos_y", d.downPos_y, lo, hi);
    read.Float("rotatePos_x", d.rotatePos_x, lo, hi);
    read.Float("rotatePos_y", d.rotatePos_y, lo, hi);
    read.Float("fastPos_x", d.fastPos_x, lo, hi);
    read.Float("fastPos_y", d.fastPos_y, lo, hi);
}

}  // namespace

std::string SaveData::ToJson() const {
    std::string out;
    out.reserve(400);
    // An empty `out` marks the first member and gets the opening brace; later ones get a comma.
    // Nothing may therefore be appended before the first key. Names go in unescaped, so they must
    // be plain identifiers.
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
    // Written as a JSON array of booleans, one per level from level 1: true, false gives
    // [true,false], and an empty list gives [].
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

// With a default record as base, absent members come out as 0, including Level and downTime, so
// the result needs KeepPlayable before it is played.
std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error) {
    return FromJson(text, SaveData{}, nullptr, error);
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, const SaveData& base, std::vector<std::string>* notes,
                                           std::string* error) {
    auto fail = [&](const char* why) -> std::optional<SaveData> {
        if (error) *error = why;
        return std::nullopt;
    };
    try {
        // The last argument turns parse exceptions off: malformed text gives a discarded value,
        // tested next. That test precedes the object test because a discarded value is not an
        // object either and would get the wrong reason.
        Json obj = Json::parse(text.begin(), text.end(), nullptr, false);
        if (obj.is_discarded()) return fail("the save record is not valid JSON");
        if (!obj.is_object()) return fail("the save record is not a JSON object");
        // Work is done on a copy of `base`, so a member that is missing or refused simply keeps
        // the base value.
        SaveData d = base;
        // The record writes its whole numbers as JSON integers; 2.0 in their place is not ours.
        eng::CheckedNumbers read(obj, eng::CheckedNumbers::Whole::IntegersOnly);
        read.Int("Gold", d.Gold);
        read.Int("Prop1", d.Prop1);
        read.Int("Prop2", d.Prop2);
        read.Int("Prop3", d.Prop3);
        read.Int("Prop4", d.Prop4);
        read.Int("Pericycle", d.Pericycle);
        read.Int("ShowPericycle", d.ShowPericycle);
        read.Int("Level", d.Level);
        read.Int("SoldierLv", d.SoldierLv);
        // Zero and negative intervals pass here; KeepPlayable replaces them.
        read.Float("downTime", d.downTime, -FLT_MAX, FLT_MAX);
        if (auto it = obj.find("unlockList"); it != obj.end()) {
            if (it->is_array()) {
                // The stored list replaces the base's entries; without the clear it would be
                // appended after them and each flag would belong to the wrong level.
                d.unlockList.clear();
                // An entry that is not a boolean still takes its slot, so later flags keep their
                // level: [true,1,true] reads as true, false, true.
                for (const Json& e : *it) d.unlockList.push_back(e.is_boolean() && e.get<bool>());
            } else {
                read.Note("unlockList " + eng::Describe(*it) + " is not a list; ignored");
            }
        }
        // Kept in the struct only: RoleManaager::Load does not apply it.
        read.Int("kType", d.kType);
        ReadLayout(read, d);
        // Added after any lines already in `notes`, and only when the record as a whole could be
        // read.
        if (notes) notes->insert(notes->end(), read.Notes().begin(), read.Notes().end());
        return d;
    } catch (const std::exception&) {
        // Only an allocation failure can get here; the parse itself does not throw.
        return fail("the save record could not be read");
    }
}

void SaveData::KeepPlayable(int bosses, int soldierLevels, std::vector<std::string>* notes) {
    Gold = eng::ClampNoted("Gold", Gold, 0, INT_MAX, notes);
    Prop1 = eng::ClampNoted("Prop1", Prop1, 0, INT_MAX, notes);
    Prop2 = eng::ClampNoted("Prop2", Prop2, 0, INT_MAX, notes);
    Prop3 = eng::ClampNoted("Prop3", Prop3, 0, INT_MAX, notes);
    Prop4 = eng::ClampNoted("Prop4", Prop4, 0, INT_MAX, notes);
    Pericycle = eng::ClampNoted("Pericycle", Pericycle, 1, INT_MAX, notes);
    ShowPericycle = eng::ClampNoted("ShowPericycle", ShowPericycle, 1, INT_MAX, notes);
    // With no bosses the upper limit becomes 1, so the range is never upside down. With 5 bosses a
    // stored level 9 becomes 5.
    Level = eng::ClampNoted("Level", Level, 1, std::max(bosses, 1), notes);
    // With no known soldier levels there is no range to hold to, so the stored value stays, even
    // one below 1.
    if (soldierLevels > 0) SoldierLv = eng::ClampNoted("SoldierLv", SoldierLv, 1, soldierLevels, notes);
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced as
    // well. There is no upper limit on the interval.
    if (!(downTime > 0)) {
        if (notes) notes->push_back("downTime " + eng::ShortestText(downTime) + " is not above 0; using 1");
        downTime = 1.0f;
    }
}
