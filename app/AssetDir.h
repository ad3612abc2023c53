#pragma once
#include <optional>
#include <string>

/// The folder of the game's assets for this run: `requested` when it is given (--assets); else the
/// first of the data folders beside the program (eng::DataFolders: an installed tree, wherever it was
/// moved, or a build folder's share/velkaro) that holds them, so no path of the machine that built the
/// program is used. A folder counts when it holds the world template (World/Managers.json). nullopt,
/// with a one-line reason naming every folder looked at in `error`, when none does.
std::optional<std::string> FindAssetDir(const std::string& requested, std::string* error);
