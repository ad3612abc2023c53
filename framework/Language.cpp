/*
 * Chooses the language of a run, loads its catalogue and switches to another one while the game
 * runs. Codes come from the catalogue files found on disk; Choose picks one by precedence, and Use
 * puts it in force through the text module, which holds the current language. The source language
 * needs no file, so every failure to load ends there. Pick chains the same steps for a running
 * world and adds storing the choice and redrawing the labels.
 */
#include "framework/Language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/Widgets.h"
#include "framework/HintSettings.h"
#include "framework/SoundSettings.h"

namespace language {

namespace fs = std::filesystem;

namespace {

// The context of the entry that names a catalogue's language in itself.
constexpr const char* kNameContext = "language name";

fs::path CatalogueFile(const eng::Resources& res, const std::string& code) {
    return fs::path(res.Root()) / "locale" / (code + ".mo");
}

// Gives nullopt with the reason in `error`, which must not be null, when the file cannot be opened
// or parsed. Opened as binary because a .mo file holds offsets that newline translation would
// break.
std::optional<eng::text::Catalogue> Read(const std::string& code, const eng::Resources& res, std::string* error) {
    const fs::path file = CatalogueFile(res, code);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "no catalogue " + file.string();
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string why;
    auto c = eng::text::Catalogue::FromMo(bytes.str(), &why);
    if (!c) *error = "the catalogue " + file.string() + " cannot be read: " + why;
    return c;
}

}  // namespace

std::vector<std::string> Shipped(const eng::Resources& res) {
    std::vector<std::string> codes;
    // With the error code, a locale folder that cannot be opened gives an empty loop instead of an
    // exception, leaving just the source language.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(res.Root()) / "locale", ec))
        if (e.path().extension() == ".mo" && e.is_regular_file(ec)) codes.push_back(e.path().stem().string());
    std::sort(codes.begin(), codes.end());
    // Put in after the sort, so it stays first whatever the other codes are.
    codes.insert(codes.begin(), eng::text::kSourceLanguage);
    return codes;
}

std::string FromSettings(const nlohmann::json& settings, const std::vector<std::string>& shipped,
                         std::string* problem) {
    if (!settings.is_object()) return {};
    auto it = settings.find(kSettingKey);
    if (it == settings.end()) return {};
    if (it->is_string() && std::find(shipped.begin(), shipped.end(), it->get<std::string>()) != shipped.end())
        return it->get<std::string>();
    if (problem) *problem = std::string(kSettingKey) + " " + it->dump() + " is not a language this game speaks";
    return {};
}

std::string Choose(const std::string& override, const eng::Prefs* prefs, const std::vector<std::string>& shipped) {
    // Returned without a look at `shipped`; an unknown code is caught later, when Use finds no
    // catalogue for it.
    if (!override.empty()) return override;
    if (prefs) {
        std::string problem;
        std::string stored = FromSettings(prefs->GetValue(SoundSettings::kPrefsKey), shipped, &problem);
        if (!problem.empty())
            eng::log::Warning("prefs: the settings in " + prefs->FilePath() + ": " + problem +
                              "; the environment's is used");
        if (!stored.empty()) return stored;
    }
    return eng::text::LanguageFromEnvironment([](const char* name) -> const char* { return std::getenv(name); },
                                              shipped);
}

bool Use(const std::string& code, const eng::Resources& res) {
    if (code == eng::text::kSourceLanguage) {
        if (eng::text::Language() != code) eng::text::UseSource();
        return true;
    }
    std::string error;
    auto catalogue = Read(code, res, &error);
    if (!catalogue) {
        eng::log::Error("language \"" + code + "\": " + error + "; the texts are shown in Chinese");
        if (eng::text::Language() != eng::text::kSourceLanguage) eng::text::UseSource();
        return false;
    }
    // Reached once the whole catalogue has been parsed, so a broken file never replaces the texts
    // halfway.
    eng::text::Use(code, std::move(*catalogue));
    return true;
}

std::string OwnName(const std::string& code, const eng::Resources& res) {
    using eng::text::NC_;
    // box: LanguagePicker item/Text
    const char* source = NC_("language name", "中文");
    if (code == eng::text::kSourceLanguage) return source;
    std::string error;
    // The name is the catalogue's own translation of "中文" under the name context. Without a
    // readable catalogue or such an entry, the bare code is shown, "en" for instance.
    if (auto c = Read(code, res, &error))
        if (const std::string* name = c->Find(source, kNameContext)) return *name;
    return code;
}

void Pick(eng::World& world, const std::string& code) {
    if (code == eng::text::Language() || !world.resources) return;
    // Loading comes before storing, so a language that failed to load is not remembered for the
    // next run. The labels come last because they read the language now in force.
    if (!Use(code, *world.resources)) return;
    if (world.prefs) settings_store::Merge(*world.prefs, {{kSettingKey, code}});
    eng::ShowTextsAgain(world);
}

}  // namespace language
