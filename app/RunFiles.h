#pragma once
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "screens/SaveTransfer.h"

struct Options;
class GameSession;
namespace eng {
class Renderer;
}

/// The input files of a run, read and opened before anything starts: the input script, the record
/// stream (with its header line written) and the asset folder.
struct RunInputs {
    std::vector<ScriptEvent> script;
    std::ofstream record;
    std::string assetDir;                               ///< the folder found by FindAssetDir
    std::optional<save_transfer::SaveFile> importSave;  ///< the save file of --import-save, read
    std::ostream* recordStream() { return record.is_open() ? &record : nullptr; }
};

/// Reads the input script (a regular file, see ReadScriptFile) and the save file to import, opens the
/// record file and finds the asset folder (`opt`'s or the installed one); nullopt with a one-line reason
/// in `error` when one cannot be used.
std::optional<RunInputs> OpenRunInputs(const Options& opt, std::string* error);

/// Creates the data folder (`opt`'s or the player's default, 0700) and opens the log in it (which
/// rotates past 1 MiB); the folder, or nullopt with a one-line reason in `error`.
std::optional<std::string> OpenDataFolder(const Options& opt, std::string* error);

/// Finishes what `opt` asks of a finished run: closes the record file, checking that all of it was
/// written, and writes the state dump, the exported save file and the screenshot (headless: from an offscreen renderer;
/// in a window: from `windowRenderer`), every write checked. Each failure (a full disk, /dev/full) is one line on
/// stderr; the exit status, 0 or 2.
int WriteRunOutputs(GameSession& session, const Options& opt, RunInputs& inputs, eng::Renderer* windowRenderer);
