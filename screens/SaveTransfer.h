#pragma once
// The save file that travels between the page and the desktop game, or is kept as a copy: the progress
// record and the settings in one small JSON file, written by an export (the page's download,
// --export-save) and read back by an import (the page's upload, --import-save):
//
//   {"velkaro-save": 1,
//    "record": {"Gold": 250, "Level": 2, ...},      the progress record's members, as the store keeps them
//    "settings": {"music": 50, "effects": 100, ...}} the settings object, as the store keeps it
//
// "velkaro-save" is the format's version. An import reads the file as the store reads its own
// prefs.json and its record, takes nothing from a file it cannot read, and replaces progress only once
// the player has said yes.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "progress/SaveData.h"

namespace eng {
class World;
}

namespace save_transfer {

/// The format's version, the value of "velkaro-save".
constexpr int kVersion = 1;

/// What an import takes: the record, and the settings object (null: the file holds none, the settings
/// stay as they are).
struct SaveFile {
    SaveData record;
    nlohmann::json settings;
};

/// The file's text for the progress of this moment and the stored settings.
std::string ExportText(eng::World& world);

/// Reads a file's text: as the store reads its own (eng::ReadStoreText), then the version, then the
/// record as the store's record is read (members of the wrong kind keep their defaults, one log line
/// each). nullopt with the reason in `error` when the file cannot be taken, said of the file ("is not
/// valid JSON", "holds no progress record").
std::optional<SaveFile> Read(std::string_view text, std::string* error);

/// Takes the file's progress and settings now: the record adopted as the progress, the settings stored
/// and heard. False (logged) when the store could not take the record; nothing changed then.
bool Take(eng::World& world, const SaveFile& file);

/// Takes the file as the player asked: at once when there is no progress to lose, otherwise after a yes
/// in the confirm dialog (no dialog, nothing replaced). A tip tells how it went.
void Offer(eng::World& world, SaveFile file);

/// Offer for a file's text; an unreadable file is one refusal tip (and one log line) and changes nothing.
/// False then.
bool OfferText(eng::World& world, std::string_view text);

}  // namespace save_transfer
