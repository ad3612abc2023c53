// The save record's loader: prefs.json's bytes as the store reads them, its saveData as the game loads
// it, or the bytes as a record's text. Whatever it reads, the game gets values it can play, and a
// record the game wrote reads back as the same record with nothing to say about it.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "progress/SaveData.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr int kBosses = 11, kSoldierLevels = 8;

// A new game's record, the base that a record's missing members take.
SaveData NewGame() {
    SaveData d;
    d.Pericycle = 1;
    d.ShowPericycle = 1;
    d.Level = 1;
    d.SoldierLv = 1;
    d.downTime = 1.0f;
    d.unlockList.assign(kBosses, false);
    return d;
}

void Load(std::string_view text) {
    std::vector<std::string> notes;
    std::string error;
    auto d = SaveData::FromJson(text, NewGame(), &notes, &error);
    if (!d) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    d->KeepPlayable(kBosses, kSoldierLevels, &notes);
    FUZZ_CHECK(d->Gold >= 0 && d->Prop1 >= 0 && d->Prop2 >= 0 && d->Prop3 >= 0 && d->Prop4 >= 0);
    FUZZ_CHECK(d->Pericycle >= 1 && d->ShowPericycle >= 1);
    FUZZ_CHECK(d->Level >= 1 && d->Level <= kBosses);
    FUZZ_CHECK(d->SoldierLv >= 1 && d->SoldierLv <= kSoldierLevels);
    FUZZ_CHECK(std::isfinite(d->downTime) && d->downTime > 0);

    // Save -> load: the same record, read without a note.
    std::string written = d->ToJson();
    std::vector<std::string> again;
    auto back = SaveData::FromJson(written, NewGame(), &again, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(again.empty());
    FUZZ_CHECK(back->ToJson() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = AsText(data, size);
    Load(bytes);
    // As the store reads prefs.json: the record is the text under "saveData".
    auto prefs = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (prefs.is_object())
        if (auto it = prefs.find("saveData"); it != prefs.end() && it->is_string())
            Load(it->get_ref<const std::string&>());
    return 0;
}
