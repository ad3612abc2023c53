#include "app/RunFiles.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/AssetDir.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Screen.h"
#include "engine/log/Log.h"
#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"

namespace {

std::optional<std::string> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteDump(GameSession& s, const std::string& target) {
    std::string text = s.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (target == "-") {
        std::cout << text << std::endl;
        return true;
    }
    std::ofstream out(target, std::ios::binary);
    if (!out) return false;
    out << text << "\n";
    return bool(out);
}

}  // namespace

std::optional<RunInputs> OpenRunInputs(const Options& opt, std::string* error) {
    RunInputs in;
    if (!opt.inputFile.empty()) {
        auto text = ReadAll(opt.inputFile);
        if (!text) {
            *error = "cannot read the input script " + opt.inputFile;
            return std::nullopt;
        }
        std::string why;
        auto events = ParseScript(*text, &why);
        if (!events) {
            *error = opt.inputFile + ": " + why;
            return std::nullopt;
        }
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
    // One log per data folder, kept small: a log past 1 MiB becomes velkaro.log.1 (the older one goes).
    std::string logFile = dataDir + "/velkaro.log";
    std::error_code ec;
    if (std::filesystem::file_size(logFile, ec) > (1u << 20) && !ec)
        std::filesystem::rename(logFile, logFile + ".1", ec);
    eng::log::OpenFile(logFile);
    return dataDir;
}

int WriteRunOutputs(GameSession& session, const Options& opt, eng::Renderer* windowRenderer) {
    int status = 0;
    if (!opt.dumpFile.empty() && !WriteDump(session, opt.dumpFile)) {
        std::fprintf(stderr, "velkaro: cannot write the dump %s\n", opt.dumpFile.c_str());
        status = 2;
    }
    if (!opt.screenshotFile.empty()) {
        std::unique_ptr<eng::Renderer> shot =
            opt.headless ? eng::Renderer::Offscreen(opt.shotWidth, opt.shotHeight, kLogicalW, kLogicalH) : nullptr;
        eng::Renderer* r = shot ? shot.get() : windowRenderer;
        if (r) {
            r->Draw(session.world());
            std::string error;
            if (!r->SavePng(opt.screenshotFile, &error)) {
                std::fprintf(stderr, "velkaro: cannot write the screenshot: %s\n", error.c_str());
                status = 2;
            }
        }
    }
    return status;
}
