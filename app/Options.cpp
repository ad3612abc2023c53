/*
 * Turns the command line into an Options value, or into one line saying why it was refused. A
 * single table drives everything: each row holds a flag's name, its value's placeholder, its help
 * and the function that checks and stores the value. The parser builds getopt_long's tables from
 * these rows and maps each returned code back to its row, and the help text is printed from them
 * too, so a new flag needs only a new row. Parsing stops at the first error. getopt_long keeps its
 * position in global variables, so two parses must not run at once.
 */
#include "app/Options.h"

#include <getopt.h>

#include <algorithm>

#include "app/Script.h"
#include "engine/core/Checked.h"

using eng::ParseWhole;

namespace {

// What the rows of the flag table do, by the kind of value they take.
template <bool Options::*Member>
bool Switch(Options& o, const std::string&, std::string*) {
    o.*Member = true;
    return true;
}

// A file or folder: an empty name would quietly mean "none" or "the default" (the home folder).
template <std::string Options::*Member>
bool PathValue(Options& o, const std::string& v, std::string* error) {
    // The comma operator stores the reason and then yields false, so a refusal fits in one return.
    // The other value functions do the same; all of them need a non-null error and leave the
    // options untouched when they refuse.
    if (v.empty()) return *error = "needs a file or folder name, not an empty one", false;
    o.*Member = v;
    return true;
}

bool Seed(Options& o, const std::string& v, std::string* error) {
    unsigned long long s;
    if (!ParseWhole(v, &s)) return *error = "takes a whole number, not \"" + v + "\"", false;
    o.seed = s;
    return true;
}

bool Frames(Options& o, const std::string& v, std::string* error) {
    long n;
    // Zero steps is a valid request. The limit also stands as a plain number in the flag's help
    // text, so the two have to change together.
    if (!ParseWhole(v, &n) || n < 0 || n > kMaxScriptFrame)
        return *error =
                   "takes a whole number of steps from 0 to " + std::to_string(kMaxScriptFrame) + ", not \"" + v + "\"",
               false;
    o.frames = n;
    return true;
}

bool ScreenshotSize(Options& o, const std::string& v, std::string* error) {
    auto x = v.find('x');
    int w = 0, h = 0;
    // The missing 'x' is tested first, because the substr calls make sense only with a real
    // position. "540x1170" splits into 540 and 1170; each side must lie between 16 and 8192, both
    // included.
    if (x == std::string::npos || !ParseWhole(v.substr(0, x), &w) || !ParseWhole(v.substr(x + 1), &h) || w < 16 ||
        h < 16 || w > 8192 || h > 8192)
        return *error = "takes WIDTHxHEIGHT in pixels, not \"" + v + "\"", false;
    o.shotWidth = w;
    o.shotHeight = h;
    return true;
}

bool Ads(Options& o, const std::string& v, std::string* error) {
    // Checked here because the session passes over a name it cannot translate, and a misspelt mode
    // would then quietly run as the default.
    if (v != "watch" && v != "skip" && v != "fail" && v != "nofill")
        return *error = "takes watch, skip, fail or nofill, not \"" + v + "\"", false;
    o.ads = v;
    return true;
}

bool Language(Options& o, const std::string& v, std::string* error) {
    // Tests only the form, two or three small letters: "fr" passes, "EN" and "zh-CN" do not.
    // Whether the game has texts in that language is not looked at here.
    const bool code =
        v.size() >= 2 && v.size() <= 3 && std::all_of(v.begin(), v.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!code) return *error = "takes a language code such as zh or en, not \"" + v + "\"", false;
    o.language = v;
    return true;
}

// The flags, in the order of --help. A row's error reason follows the flag's name ("--seed takes ...").
const CommandLineFlag kFlags[] = {
    {"headless", nullptr, "no window and no sound device (the same game, for tests and replays)",
     Switch<&Options::headless>},
    {"seed", "N", "seed of the game's random source (default: from the clock, printed at start)", Seed},
    {"data-dir", "DIR", "folder of the save record and the log (default: $XDG_DATA_HOME/velkaro)",
     PathValue<&Options::dataDir>},
    {"assets", "DIR",
     "folder of the game's assets (default: ../share/velkaro beside the program,\n"
     "else share/velkaro in its own folder, as in a build folder)",
     PathValue<&Options::assetDir>},
    {"start", nullptr, "skip the title: start the stored level at once, as the start button does",
     Switch<&Options::start>},
    {"frames", "N", "run N steps of 1/60 s, then exit (at most 100000000)", Frames},
    {"input", "FILE", "play scripted input (one event a line, see the README)", PathValue<&Options::inputFile>},
    {"record", "FILE", "write this session's input in the same format", PathValue<&Options::recordFile>},
    {"dump", "FILE", "write the game state as JSON at exit (\"-\" for stdout)", PathValue<&Options::dumpFile>},
    {"export-save", "FILE", "write the progress and the settings as a save file at exit (see the README)",
     PathValue<&Options::exportSaveFile>},
    {"import-save", "FILE", "take a save file's progress and settings at the start (asks before replacing)",
     PathValue<&Options::importSaveFile>},
    {"screenshot", "FILE", "write the last frame as a PNG (software-rendered when headless)",
     PathValue<&Options::screenshotFile>},
    {"screenshot-size", "WxH", "pixel size of a headless screenshot (default 540x1170)", ScreenshotSize},
    {"autoplay", nullptr, "let the computer play (soak runs; with --record it writes the replay)",
     Switch<&Options::autoplay>},
    {"teach", nullptr, "teach as a window does: a new player's first level waits and shows hints",
     Switch<&Options::teach>},
    {"ads", "MODE", "how rewarded videos end when no person is there: watch, skip, fail, nofill", Ads},
    {"lang", "CODE", "the language of the texts for this run: zh or en (default: the one chosen, else the locale's)",
     Language},
    {"help", nullptr, "this text", Switch<&Options::help>, 'h'},
    {"version", nullptr, "the version and the licences", Switch<&Options::version>},
};

// getopt_long reports a long flag by its index in the table, past every letter.
constexpr int kLongBase = 256;

std::string Flag(const CommandLineFlag& f) { return std::string("--") + f.name; }

// Why getopt_long refused `arg` (a word starting with '-'), in the program's words.
std::string Refusal(const std::string& arg) {
    // Words with a single dash are not compared with the long names.
    if (arg.rfind("--", 0) != 0) return "unknown option \"" + arg + "\" (see --help)";
    const size_t eq = arg.find('=');
    // In "--seed=5" the '=' is at 6, so 4 characters from position 2 give "seed". Without an '='
    // the count is npos, which takes the rest of the word.
    const std::string name = arg.substr(2, eq == std::string::npos ? eq : eq - 2);
    std::vector<std::string> matches;
    for (const auto& f : kFlags) {
        // A full name wins at once over longer names that begin with it, as "screenshot" does over
        // "screenshot-size".
        if (name == f.name) {
            matches = {Flag(f)};
            break;
        }
        // getopt_long accepts a shortened name when it fits one flag, so the same prefixes are
        // collected here to explain a refusal: "--he" fits both --headless and --help and is
        // reported as ambiguous.
        if (std::string_view(f.name).starts_with(name)) matches.push_back(Flag(f));
    }
    // With a single match and an '=', the name was fine and the value was the trouble:
    // "--headless=1" gives "--headless takes no value".
    if (matches.size() == 1 && eq != std::string::npos) return matches[0] + " takes no value";
    if (matches.size() > 1) {
        std::string all;
        for (const auto& m : matches) all += (all.empty() ? "" : ", ") + m;
        return "ambiguous option \"" + arg + "\" (could be " + all + ")";
    }
    return "unknown option \"" + arg + "\" (see --help)";
}

}  // namespace

std::span<const CommandLineFlag> CommandLineFlags() { return kFlags; }

std::string UsageText() {
    std::string text =
        "Usage: velkaro [options]\n"
        "Velkaro: a falling-block puzzle joined to a boss fight.\n\n";
    constexpr size_t kHelpColumn = 24;
    for (const auto& f : kFlags) {
        std::string left = "  " + Flag(f) + (f.value ? std::string(" ") + f.value : "");
        // Pads to column 24, or to one space past a longer flag, so flag and help never touch. "
        // --screenshot-size WxH" has 23 characters and just fits.
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        std::string help = f.help;
        // Indents each continuation line to the help column. The search resumes after the newline
        // just handled, so it is not found again.
        for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
            help.insert(nl + 1, kHelpColumn, ' ');
        text += left + help + "\n";
    }
    return text;
}

std::string VersionText() {
    // VELKARO_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return "velkaro " VELKARO_VERSION
           "\n"
           "Copyright (C) 2026 The Velkaro developers.\n"
           "The program: GPL-3.0-or-later. Its art, sound and music: CC-BY-SA-4.0. Its font, a subset of\n"
           "Noto Sans CJK SC: OFL-1.1. This is free software: you may change and share it under those terms.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    std::vector<option> longs;
    std::string letters = "-:";  // words that are not flags come back in order; a missing value as ':'
    for (size_t i = 0; i < std::size(kFlags); ++i) {
        const auto& f = kFlags[i];
        // The code is the row's index plus 256: row 0 gets 256, row 1 gets 257. No letter's code
        // can collide with these.
        longs.push_back({f.name, f.value ? required_argument : no_argument, nullptr, kLongBase + int(i)});
        if (f.letter) letters += std::string(1, f.letter) + (f.value ? ":" : "");
    }
    // getopt_long finds the end of the table by this all-zero entry.
    longs.push_back({nullptr, 0, nullptr, 0});
    // getopt_long wants writable char pointers, so the words are copied. argv points into these
    // strings, which must not be changed or moved until parsing ends.
    std::vector<std::string> words = args;
    std::vector<char*> argv{const_cast<char*>("velkaro")};
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The closing null pointer is not counted.
    const int argc = int(argv.size()) - 1;

    auto row = [&](int code) -> const CommandLineFlag* {
        if (code >= kLongBase) return &kFlags[code - kLongBase];
        for (const auto& f : kFlags)
            if (f.letter == code) return &f;
        return nullptr;
    };
    Options o;
    // Keeps getopt_long from printing its own messages; the caller gets the reason through error
    // instead.
    opterr = 0;
    optind = 0;  // starts getopt_long afresh (each call parses a whole command line)
    for (int code; (code = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr)) != -1;) {
        // The leading '-' in the letters makes a plain word come back as code 1 with the word in
        // optarg, so a stray word is refused where it stands.
        if (code == 1) {
            *error = "unknown option \"" + std::string(optarg) + "\" (see --help)";
            return std::nullopt;
        }
        if (code == ':') {
            const CommandLineFlag* f = row(optopt);
            *error = (f ? Flag(*f) : std::string(argv[optind - 1])) + " needs a value";
            return std::nullopt;
        }
        if (code == '?') {
            // For an unknown letter optopt holds that letter. For an unknown or ambiguous long
            // name it is 0, and for a switch given a value it is the flag's code, 256 or more;
            // those go to Refusal with the whole word.
            const bool letter = optopt > 0 && optopt < kLongBase;
            *error = letter ? "unknown option \"-" + std::string(1, char(optopt)) + "\" (see --help)"
                            : Refusal(argv[optind - 1]);
            return std::nullopt;
        }
        const CommandLineFlag* f = row(code);
        std::string reason;
        // Switches get an empty string, which they ignore. A flag given twice is applied twice, so
        // the last value stays.
        if (!f->apply(o, optarg ? optarg : "", &reason)) {
            *error = Flag(*f) + " " + reason;
            return std::nullopt;
        }
    }
    // Only a "--" can leave words behind, because it ends the loop early; a "--" with nothing
    // after it is accepted.
    if (optind < argc) {
        *error = "unexpected word \"" + std::string(argv[optind]) + "\" after -- (velkaro takes only options)";
        return std::nullopt;
    }
    return o;
}
