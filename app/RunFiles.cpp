/*
 * Handles the files at both ends of a run. At the start the standard descriptors are filled, the
 * data folder is locked, and the inputs are read or opened, each step giving up with one reason.
 * At the end the record, the dump, the exported save and the screenshot are written, and there one
 * failure does not stop the others. The flag set while filling the descriptors is read later, when
 * a dump to stdout is asked for, so KeepStandardDescriptors has to run before OpenRunInputs.
 */
#include "app/RunFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/AssetDir.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Screen.h"
#include "engine/files/Files.h"
#include "engine/files/FolderLock.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"

namespace {

bool stdoutClosed = false;

int Fail(const std::string& message) {
    std::fprintf(stderr, "velkaro: %s\n", message.c_str());
    return 2;
}

bool WriteDump(GameSession& s, const std::string& target, std::string* error) {
    // With the replace handler, text that is not valid UTF-8 gets a replacement character; the
    // library's default would throw and lose the whole dump.
    std::string text = s.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (target != "-") return eng::WriteWholeFile(target, text + "\n", error);
    // std::endl flushes, so a write error shows in the stream state that the next line tests.
    std::cout << text << std::endl;
    if (std::cout) return true;
    *error = "cannot write the dump to stdout";
    return false;
}

// True when `a` and `b` name one file: the same file when both exist, else the same place.
bool SamePlace(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // stat follows links, so a symbolic or hard link to the other file counts as the same file by
    // its device and inode.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2;
    // At least one of the two cannot be looked up, perhaps because it is yet to be created.
    // weakly_canonical resolves the part of a path that exists and tidies the rest, so
    // "data/../data/prefs.json" and "data/prefs.json" compare equal.
    auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

}  // namespace

void KeepStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF means that the descriptor is not open. Going up from 0 matters: the lower
        // ones are filled by then, so open returns exactly `fd`.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == 1) stdoutClosed = true;
        // open gives the lowest free descriptor: this one.
        int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) ::close(got);
    }
}

bool StdoutWasClosed() { return stdoutClosed; }

std::optional<DataFolder> OpenDataFolder(const Options& opt, std::string* error, bool* inUse) {
    DataFolder folder;
    folder.dir = opt.dataDir.empty() ? eng::Prefs::DefaultDataDir() : opt.dataDir;
    if (!eng::MakeDirs(folder.dir)) {
        *error = "cannot create the data folder " + folder.dir;
        return std::nullopt;
    }
    // Before the log: a second game touches nothing of the first one's, not even its log's rotation.
    folder.lock = eng::FolderLock::Take(folder.dir, error, inUse);
    if (!folder.lock) return std::nullopt;
    // One log per data folder, kept small: past 1 MiB it becomes velkaro.log.1 (the older one goes).
    eng::log::OpenFile(folder.dir + "/velkaro.log");
    return folder;
}

std::optional<RunInputs> OpenRunInputs(const Options& opt, const std::string& dataDir, std::string* error) {
    const std::string store = dataDir + "/prefs.json";
    // This check comes before any output is opened, since opening the record file truncates it.
    // "-" is left out because it is not compared as a path.
    for (auto [flag, file] : {std::pair<const char*, const std::string*>{"--record", &opt.recordFile},
                              {"--dump", &opt.dumpFile},
                              {"--export-save", &opt.exportSaveFile},
                              {"--screenshot", &opt.screenshotFile}}) {
        if (!file->empty() && *file != "-" && SamePlace(*file, store)) {
            *error = std::string(flag) + " " + *file + " names the game's own store; it would overwrite the progress";
            return std::nullopt;
        }
    }
    if (opt.dumpFile == "-" && StdoutWasClosed()) {
        *error = "cannot write the dump to stdout: it is closed";
        return std::nullopt;
    }
    RunInputs in;
    // The script is read whole before the record file is opened, so a bad script leaves an
    // existing recording as it was.
    if (!opt.inputFile.empty()) {
        auto events = ReadScriptFile(opt.inputFile, error);
        if (!events) return std::nullopt;
        in.script = std::move(*events);
    }
    if (!opt.recordFile.empty()) {
        in.record = std::make_unique<RecordFile>();
        if (!in.record->Open(opt.recordFile, error)) return std::nullopt;
    }
    if (!opt.importSaveFile.empty()) {
        eng::FileRead file = eng::ReadRegularFile(opt.importSaveFile, eng::kMaxStateFileBytes);
        // `why` starts with the reason the file could not be read; when it could, Read may put its
        // own there. Both cases end in the one message below.
        std::string why = file.why;
        if (file.ok()) {
            in.importSave = save_transfer::Read(file.bytes, &why);
        }
        if (!in.importSave) {
            *error = "not imported: the save file " + opt.importSaveFile + " " + why;
            return std::nullopt;
        }
    }
    auto assets = FindAssetDir(opt.assetDir, error);
    if (!assets) return std::nullopt;
    in.assetDir = *assets;
    return in;
}

int WriteRunOutputs(GameSession& session, const Options& opt, RunInputs& inputs, eng::Renderer* windowRenderer) {
    int status = 0;
    std::string error;
    // Finishing comes first, so the recording is closed whatever happens to the outputs after it.
    // Each failure sets the status to 2, and no later success clears it.
    if (inputs.record && !inputs.record->Finish(&error)) status = Fail(error);
    if (!opt.dumpFile.empty() && !WriteDump(session, opt.dumpFile, &error)) status = Fail(error);
    if (!opt.exportSaveFile.empty() &&
        !eng::WriteWholeFile(opt.exportSaveFile, save_transfer::ExportText(session.world()), &error))
        status = Fail("cannot write the save file: " + error);
    if (!opt.screenshotFile.empty()) {
        std::unique_ptr<eng::Renderer> shot =
            opt.headless ? eng::Renderer::Offscreen(opt.shotWidth, opt.shotHeight, kLogicalW, kLogicalH) : nullptr;
        eng::Renderer* r = shot ? shot.get() : windowRenderer;
        if (r) {
            // The world is drawn afresh, so the picture shows the state after the last step.
            r->Draw(session.world());
            if (!r->SavePng(opt.screenshotFile, &error)) status = Fail("cannot write the screenshot: " + error);
        }
    }
    // Unsaved progress gives 1 only while the status is still 0, so a failed output's 2 wins.
    if (status == 0 && session.prefs().Unwritten()) status = 1;
    return status;
}
