#include "app/RunFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/AssetDir.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Screen.h"
#include "engine/files/Files.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "velkaro: %s\n", message.c_str());
    return 2;
}

bool WriteDump(GameSession& s, const std::string& target, std::string* error) {
    std::string text = s.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (target != "-") return eng::WriteWholeFile(target, text + "\n", error);
    std::cout << text << std::endl;
    if (std::cout) return true;
    *error = "cannot write the dump to stdout";
    return false;
}

// Closes the record stream; false when a write failed on the way (the stream remembers it).
bool FinishRecord(std::ofstream& record, const std::string& path, std::string* error) {
    errno = 0;
    record.flush();
    bool ok = bool(record);
    record.close();
    ok = ok && !record.fail();
    if (!ok) *error = "cannot write the record file " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return ok;
}

}  // namespace

std::optional<RunInputs> OpenRunInputs(const Options& opt, std::string* error) {
    RunInputs in;
    if (!opt.inputFile.empty()) {
        auto events = ReadScriptFile(opt.inputFile, error);
        if (!events) return std::nullopt;
        in.script = std::move(*events);
    }
    if (!opt.recordFile.empty()) {
        in.record.open(opt.recordFile, std::ios::binary | std::ios::trunc);
        if (!in.record) {
            *error = "cannot write the record file " + opt.recordFile;
            return std::nullopt;
        }
        in.record << "# velkaro input recording\n";
    }
    if (!opt.importSaveFile.empty()) {
        eng::FileRead file = eng::ReadRegularFile(opt.importSaveFile, eng::kMaxStateFileBytes);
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

std::optional<std::string> OpenDataFolder(const Options& opt, std::string* error) {
    std::string dataDir = opt.dataDir.empty() ? eng::Prefs::DefaultDataDir() : opt.dataDir;
    if (!eng::MakeDirs(dataDir)) {
        *error = "cannot create the data folder " + dataDir;
        return std::nullopt;
    }
    // One log per data folder, kept small: past 1 MiB it becomes velkaro.log.1 (the older one goes).
    eng::log::OpenFile(dataDir + "/velkaro.log");
    return dataDir;
}

int WriteRunOutputs(GameSession& session, const Options& opt, RunInputs& inputs, eng::Renderer* windowRenderer) {
    int status = 0;
    std::string error;
    if (inputs.record.is_open() && !FinishRecord(inputs.record, opt.recordFile, &error)) status = Fail(error);
    if (!opt.dumpFile.empty() && !WriteDump(session, opt.dumpFile, &error)) status = Fail(error);
    if (!opt.exportSaveFile.empty() &&
        !eng::WriteWholeFile(opt.exportSaveFile, save_transfer::ExportText(session.world()), &error))
        status = Fail("cannot write the save file: " + error);
    if (!opt.screenshotFile.empty()) {
        std::unique_ptr<eng::Renderer> shot =
            opt.headless ? eng::Renderer::Offscreen(opt.shotWidth, opt.shotHeight, kLogicalW, kLogicalH) : nullptr;
        eng::Renderer* r = shot ? shot.get() : windowRenderer;
        if (r) {
            r->Draw(session.world());
            if (!r->SavePng(opt.screenshotFile, &error)) status = Fail("cannot write the screenshot: " + error);
        }
    }
    return status;
}
