#pragma once
#include <cstdint>
#include <optional>
#include <span>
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
    std::string exportSaveFile;
    std::string importSaveFile;
    std::string screenshotFile;
    std::string ads = "watch";
    std::string language;  ///< --lang: a language code ("zh", "en"); empty: the setting or the environment
    int shotWidth = 540, shotHeight = 1170;
    bool autoplay = false;
    bool teach = false;
    bool help = false;
    bool version = false;

    bool operator==(const Options&) const = default;
};

/// One flag of the command line: `--name` (and `-letter` when it has one), the name of its value in
/// --help (none for a switch), its help (lines after the first are indented under it), and what it
/// does to the options. `apply` gets the value as written ("" for a switch) and returns false with a
/// one-line reason in `error` when the value is bad. A new flag is one more entry in CommandLineFlags().
struct CommandLineFlag {
    const char* name;
    const char* value;
    const char* help;
    bool (*apply)(Options& o, const std::string& value, std::string* error);
    char letter = 0;
};

/// Every flag, in the order --help lists them.
std::span<const CommandLineFlag> CommandLineFlags();

/// Parses argv (without the program's name) the GNU way: `--flag value`, `--flag=value`, `--` ending
/// the options, unambiguous abbreviations. nullopt with a one-line reason in `error` when a flag or
/// value is bad or anything that is not a flag is given.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
/// The --help text.
std::string UsageText();
/// The --version text: "velkaro X.Y.Z", a line end, and the licences.
std::string VersionText();
