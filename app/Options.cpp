#include "app/Options.h"

#include "app/Script.h"
#include "engine/core/Checked.h"

using eng::ParseWhole;

std::string UsageText() {
    return R"(Usage: velkaro [options]
Velkaro: a falling-block puzzle joined to a boss fight.

  --headless            no window and no sound device (the same game, for tests and replays)
  --seed N              seed of the game's random source (default: from the clock, printed at start)
  --data-dir DIR        folder of the save record and the log (default: $XDG_DATA_HOME/velkaro)
  --assets DIR          folder of the game's assets (default: ../share/velkaro beside the program,
                        else the source tree's assets/)
  --start               skip the title: start the stored level at once, as the start button does
  --frames N            run N steps of 1/60 s, then exit (at most 100000000)
  --input FILE          play scripted input (one event a line, see the README)
  --record FILE         write this session's input in the same format
  --dump FILE           write the game state as JSON at exit ("-" for stdout)
  --screenshot FILE     write the last frame as a PNG (software-rendered when headless)
  --screenshot-size WxH pixel size of a headless screenshot (default 540x1170)
  --autoplay            let the computer play (soak runs; with --record it writes the replay)
  --teach               teach as a window does: a new player's first level waits and shows hints
  --ads MODE            how rewarded videos end when no person is there: watch, skip, fail, nofill
  --help                this text
  --version             the version
)";
}

std::string VersionText() { return "velkaro " VELKARO_VERSION "\n"; }

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        // A file or folder flag: an empty name would quietly mean "none" or "the default" (the home folder).
        auto path = [&](std::string* out) {
            if (!value(out)) return false;
            if (out->empty()) {
                *error = a + " needs a file or folder name, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--start") {
            o.start = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--teach") {
            o.teach = true;
        } else if (a == "--seed") {
            unsigned long long s;
            if (!value(&v)) return std::nullopt;
            if (!ParseWhole(v, &s)) {
                *error = "--seed takes a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--frames") {
            long n;
            if (!value(&v)) return std::nullopt;
            if (!ParseWhole(v, &n) || n < 0 || n > kMaxScriptFrame) {
                *error = "--frames takes a whole number of steps from 0 to " + std::to_string(kMaxScriptFrame) +
                         ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            if (!path(&o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!path(&o.assetDir)) return std::nullopt;
        } else if (a == "--input") {
            if (!path(&o.inputFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!path(&o.recordFile)) return std::nullopt;
        } else if (a == "--dump") {
            if (!path(&o.dumpFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!path(&o.screenshotFile)) return std::nullopt;
        } else if (a == "--screenshot-size") {
            if (!value(&v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), &w) || !ParseWhole(v.substr(x + 1), &h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192) {
                *error = "--screenshot-size takes WIDTHxHEIGHT in pixels, not \"" + v + "\"";
                return std::nullopt;
            }
            o.shotWidth = w;
            o.shotHeight = h;
        } else if (a == "--ads") {
            if (!value(&o.ads)) return std::nullopt;
            if (o.ads != "watch" && o.ads != "skip" && o.ads != "fail" && o.ads != "nofill") {
                *error = "--ads takes watch, skip, fail or nofill, not \"" + o.ads + "\"";
                return std::nullopt;
            }
        } else {
            *error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}
