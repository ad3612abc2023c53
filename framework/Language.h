#pragma once
// The language the game speaks: the player's setting (under "settings" in the preference store, beside
// the sound settings and apart from the save record), else what the environment asks for; `--lang`
// overrides both for one run. A language is its catalogue, assets/locale/<code>.mo; Chinese, the
// game's own, needs none.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Prefs;
class Resources;
class World;
}  // namespace eng

namespace language {

/// The member of the settings object that holds the player's choice.
inline constexpr const char* kSettingKey = "language";

/// The languages this copy of the game speaks: the source language first, then each catalogue found
/// in the asset folder's locale/, by code.
std::vector<std::string> Shipped(const eng::Resources& res);

/// The player's stored choice from the settings object `settings`, when it is one of `shipped`; empty
/// when none was made. A value that is not a shipped language is empty too, with the reason in
/// `problem` (for one log line).
std::string FromSettings(const nlohmann::json& settings, const std::vector<std::string>& shipped,
                         std::string* problem = nullptr);

/// The language of a run: `override` (--lang) when not empty, else the stored choice, else the
/// environment's (eng::text::LanguageFromEnvironment).
std::string Choose(const std::string& override, const eng::Prefs* prefs, const std::vector<std::string>& shipped);

/// Puts `code` in force from its catalogue in `res`. A missing or broken catalogue leaves the source
/// language in force with one log line; false then.
bool Use(const std::string& code, const eng::Resources& res);

/// The name of `code` in its own language ("中文", "English"), for the picker.
std::string OwnName(const std::string& code, const eng::Resources& res);

/// The player picks `code`: it is put in force at once, stored under settings, and every label of
/// `world` shows its text again in it. Nothing happens when it is already in force.
void Pick(eng::World& world, const std::string& code);

}  // namespace language
