#pragma once
#include <optional>
#include <string>

/// The folder of the game's assets for this run: `requested` when it is given (--assets); else
/// `../share/velkaro` beside the program, so that an installed or moved tree runs with no path compiled
/// in; else the source tree's assets/, for a build run from its build folder. A folder counts when it
/// holds the world template (World/Managers.json). nullopt, with a one-line reason naming every folder
/// looked at in `error`, when none does.
std::optional<std::string> FindAssetDir(const std::string& requested, std::string* error);
