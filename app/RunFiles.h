#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RecordFile.h"
#include "app/Script.h"
#include "screens/SaveTransfer.h"

struct Options;
class GameSession;
namespace eng {
class Renderer;
class FolderLock;
}  // namespace eng

/// The input files of a run, read and opened before anything starts: the input script, the record
/// file (with its header line written) and the asset folder.
struct RunInputs {
    std::vector<ScriptEvent> script;
    std::unique_ptr<RecordFile> record;
    std::string assetDir;                               ///< the folder found by FindAssetDir
    std::optional<save_transfer::SaveFile> importSave;  ///< the save file of --import-save, read
    std::ostream* recordStream() { return record ? record.get() : nullptr; }
};

/// The data folder of a run, held for the whole run: no second game writes there meanwhile.
struct DataFolder {
    std::string dir;
    std::shared_ptr<eng::FolderLock> lock;
};

/// Creates the data folder (`opt`'s or the player's default, 0700), takes its lock and opens the log
/// in it (which rotates past 1 MiB); nullopt with a one-line reason in `error` when the folder cannot
/// be made or another game holds it (then `inUse`, when given, is set).
std::optional<DataFolder> OpenDataFolder(const Options& opt, std::string* error, bool* inUse = nullptr);

/// Reads the input script (a regular file, see ReadScriptFile) and the save file to import, opens the
/// record file and finds the asset folder (`opt`'s or the installed one); nullopt with a one-line reason in `error`
/// when one cannot be used. An output (`--record`, `--dump`, `--export-save`, `--screenshot`) naming the store of
/// `dataDir` (its prefs.json) is refused, and so is `--dump -` with the standard output closed.
std::optional<RunInputs> OpenRunInputs(const Options& opt, const std::string& dataDir, std::string* error);

/// Gives the standard descriptors 0, 1 and 2 that the program was started without to /dev/null, so
/// that no file the program opens (the log, a save) ever takes one of them and receives what is meant
/// for the terminal. Call first thing; afterwards StdoutWasClosed() tells whether 1 was one of them.
void KeepStandardDescriptors();
bool StdoutWasClosed();

/// Finishes what `opt` asks of a finished run: closes the record file, checking that all of it was
/// written, and writes the state dump, the exported save file and the screenshot (headless: from an offscreen renderer;
/// in a window: from `windowRenderer`), every write checked. Each failure (a full disk, /dev/full) is one line on
/// stderr. The exit status: 2 when an output failed, else 1 when the session's progress could not be saved at the end
/// (the store's last write failed, already logged), else 0.
int WriteRunOutputs(GameSession& session, const Options& opt, RunInputs& inputs, eng::Renderer* windowRenderer);
