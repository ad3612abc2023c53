/*
 * Writes the progress and settings out as one JSON text and takes such a text back in. An import
 * runs from OfferText through Read, which checks the text without changing any state, to Offer,
 * which decides whether the player must be asked, and then to Take, which replaces the progress
 * and the settings. Refusals come back up as an error text or false, and are turned into tips for
 * the player here.
 */
#include "screens/SaveTransfer.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "framework/AudioManager.h"
#include "framework/SoundSettings.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/LoginUI.h"
#include "screens/MsgUI.h"
#include "screens/UIManager.h"

namespace save_transfer {

namespace {
constexpr const char* kVersionKey = "velkaro-save";
}  // namespace

std::string ExportText(eng::World& world) {
    const SaveData record = RoleManaager::Instance() ? RoleManaager::Instance()->Snapshot() : SaveData{};
    nlohmann::json settings = world.prefs ? world.prefs->GetValue(SoundSettings::kPrefsKey) : nlohmann::json();
    // Settings that are missing or not an object are written as {}, because Read refuses a file
    // whose "settings" is anything but an object.
    if (!settings.is_object()) settings = nlohmann::json::object();
    // In this order, the record's members as the record writes them: a file a player can read.
    nlohmann::ordered_json file;
    file[kVersionKey] = kVersion;
    // Parsed from text into ordered_json, which keeps the members in the order they were written;
    // plain nlohmann::json would sort them by key.
    file["record"] = nlohmann::ordered_json::parse(record.ToJson());
    file["settings"] = nlohmann::ordered_json::parse(settings.dump());
    // Indents by two spaces and leaves non-ASCII characters as they are; the replace handler swaps
    // invalid UTF-8 for a replacement character where the default would throw.
    return file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Checks from the outside in and stops at the first failure. Each failure path writes through
// `error`, so it must not be null.
std::optional<SaveFile> Read(std::string_view text, std::string* error) {
    std::string problem;
    const auto doc = eng::ReadStoreText(text, &problem);
    if (!doc) {
        *error = problem;
        return std::nullopt;
    }
    const auto version = doc->find(kVersionKey);
    // Only a whole number passes: 1 is accepted, while 1.0 or "1" counts as no version at all.
    if (version == doc->end() || !version->is_number_integer()) {
        *error = std::string("is not a Velkaro save (no \"") + kVersionKey + "\" version)";
        return std::nullopt;
    }
    if (*version != kVersion) {
        *error = "is a save of format " + version->dump() + "; this game reads format " + std::to_string(kVersion);
        return std::nullopt;
    }
    const auto record = doc->find("record");
    if (record == doc->end() || !record->is_object()) {
        *error = "holds no progress record";
        return std::nullopt;
    }
    std::vector<std::string> notes;
    std::string bad;
    // Problems that still leave a usable record arrive in `notes` and are only logged; `bad`
    // matters only when no record comes back.
    auto parsed = SaveData::FromJson(record->dump(), SaveData{}, &notes, &bad);
    if (!parsed) {
        *error = "holds a progress record that cannot be read: " + bad;
        return std::nullopt;
    }
    for (const auto& note : notes) eng::log::Warning("imported save: " + note);
    // The settings start as JSON null, which Take reads as "leave the settings alone"; they are
    // filled only if the file has them.
    SaveFile file{*parsed, nullptr};
    if (const auto settings = doc->find("settings"); settings != doc->end()) {
        if (!settings->is_object()) {
            *error = "holds settings that are not a JSON object";
            return std::nullopt;
        }
        file.settings = *settings;
    }
    return file;
}

bool Take(eng::World& world, const SaveFile& file) {
    RoleManaager* role = RoleManaager::Instance();
    // The record goes first: if it cannot be adopted, the function returns before the settings or
    // the sound have been touched.
    if (!role || !role->Adopt(file.record)) return false;
    if (file.settings.is_object() && world.prefs) {
        std::string problems;
        const SoundSettings sound = SoundSettings::FromJson(file.settings, &problems);
        if (!problems.empty()) eng::log::Warning("imported save, settings: " + problems);
        if (AudioManager* audio = AudioManager::Instance()) audio->SetSettings(sound);
        // The whole object as the file holds it: every setting, the sound's among them.
        world.prefs->SetValue(SoundSettings::kPrefsKey, file.settings);
    }
    // If the title screen exists, it is told to show the progress again, since the record behind
    // it has just been replaced.
    if (UIManager* ui = UIManager::Instance())
        if (auto* title = ui->GetUI<LoginUI>("LoginUI")) title->ShowProgress();
    eng::log::Info("imported a save: level " + std::to_string(file.record.Level) + ", " +
                   std::to_string(file.record.Gold) + " gold");
    return true;
}

namespace {

void TakeAndTell(eng::World& world, const SaveFile& file) {
    if (Take(world, file))
        hud::Tip("存档已导入", hud::TipKind::Success);
    else
        hud::Tip("存档导入失败", hud::TipKind::Refusal);
}

}  // namespace

void Offer(eng::World& world, SaveFile file) {
    RoleManaager* role = RoleManaager::Instance();
    if (role && !role->HasSaveData()) {
        TakeAndTell(world, file);
        return;
    }
    UIManager* ui = UIManager::Instance();
    MsgUI* dialog = ui ? ui->ShowUI<MsgUI>("MsgUI") : nullptr;
    if (!dialog) {  // no way to ask: nothing is replaced
        eng::log::Error("imported save not taken: the confirm dialog cannot be shown");
        hud::Tip("存档导入失败", hud::TipKind::Refusal);
        return;
    }
    // The dialog's step runs after this function has returned, so it holds the world by pointer
    // and owns the file by move; the world has to outlive the dialog. The null second step means
    // that answering no just closes it.
    eng::World* w = &world;
    dialog->Init(
        // box: MsgUI bg/content/des
        eng::text::Say("用导入的存档替换当前进度？"), [w, file = std::move(file)] { TakeAndTell(*w, file); }, nullptr);
}

// True means the file could be read and was offered, not that it was taken: the player may still
// say no, or Take may fail.
bool OfferText(eng::World& world, std::string_view text) {
    std::string error;
    auto file = Read(text, &error);
    if (!file) {
        eng::log::Error("imported save refused: the file " + error);
        hud::Tip("存档文件无法读取", hud::TipKind::Refusal);
        return false;
    }
    Offer(world, std::move(*file));
    return true;
}

}  // namespace save_transfer
