#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The command line of the velkaro program.
struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetDir;
    bool start = false;
    std::optional<long> frames;
    std::string inputFile;
    std::string recordFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string ads = "watch";
    int shotWidth = 540, shotHeight = 1170;
    bool autoplay = false;
    bool teach = false;
    bool help = false;
    bool version = false;
};

/// Parses argv; nullopt with a one-line reason in `error` when a flag or value is bad.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
/// The --help text.
std::string UsageText();
/// The --version text: "velkaro X.Y.Z" and a line end.
std::string VersionText();
