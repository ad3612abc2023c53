/*
 * Pins the command-line parser from three sides: what each flag stores in an Options value, the
 * exact text of refusals, and the layout of the help. Parse and Refusal wrap ParseOptions for its
 * two outcomes, so a test can compare whole Options values or whole messages. Two of the tests
 * walk CommandLineFlags(), so a flag added to that table is covered at once, and one that takes a
 * value fails until kGoodValue has a row for it.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Options.h"

namespace {

// A value each flag accepts, and what it sets; a new flag needs its row here.
const std::map<std::string, std::string> kGoodValue = {
    {"seed", "7"},   {"data-dir", "/tmp/d"},      {"assets", "a"},
    {"frames", "5"}, {"input", "in.txt"},         {"record", "r.txt"},
    {"dump", "-"},   {"screenshot", "s.png"},     {"screenshot-size", "64x32"},
    {"ads", "skip"}, {"export-save", "out.json"}, {"import-save", "in.json"},
    {"lang", "en"},
};

// A refusal fails the test with the parser's message, yet the caller still gets default Options,
// so the later comparisons run instead of reading an empty optional.
Options Parse(const std::vector<std::string>& args) {
    std::string error;
    auto o = ParseOptions(args, &error);
    EXPECT_TRUE(o) << error;
    return o.value_or(Options{});
}

std::string Refusal(const std::vector<std::string>& args) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, &error));
    return error;
}

}  // namespace

// Every flag parses alike as `--flag value` and `--flag=value`, sets something, and stops at `--`.
TEST(Options, EveryFlagTakesBothFormsAndStopsAtTheDoubleDash) {
    const Options defaults = Parse({});
    for (const auto& f : CommandLineFlags()) {
        SCOPED_TRACE(f.name);
        const std::string flag = std::string("--") + f.name;
        // f.value is the placeholder the help prints after the flag; null marks a switch, which
        // must refuse even `--flag=1`.
        if (!f.value) {
            EXPECT_NE(Parse({flag}), defaults);
            EXPECT_EQ(Parse({flag, "--"}), Parse({flag}));
            EXPECT_EQ(Refusal({flag + "=1"}), flag + " takes no value");
            continue;
        }
        auto good = kGoodValue.find(f.name);
        // ASSERT, because good is dereferenced next; it ends the whole test, so later flags go
        // unchecked until the row is added.
        ASSERT_NE(good, kGoodValue.end()) << "give " << flag << " a value in kGoodValue";
        const Options spaced = Parse({flag, good->second});
        // The sample must differ from the default, or a flag that dropped its value would still
        // pass the comparisons below.
        EXPECT_NE(spaced, defaults);
        EXPECT_EQ(Parse({flag + "=" + good->second}), spaced);
        EXPECT_EQ(Parse({flag + "=" + good->second, "--"}), spaced);
        EXPECT_EQ(Refusal({flag}), flag + " needs a value");
    }
}

TEST(Options, ValuesLandWhereTheGameReadsThem) {
    Options o = Parse(
        {"--seed=7", "--frames", "5", "--screenshot-size=64x32", "--dump=-", "--headless", "-h", "--ads=nofill", "--"});
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.shotWidth, 64);
    EXPECT_EQ(o.shotHeight, 32);
    EXPECT_EQ(o.dumpFile, "-");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.ads, "nofill");
    // A value that looks like a flag is still the value; the last of a repeated flag counts.
    EXPECT_EQ(Parse({"--dump", "--start"}).dumpFile, "--start");
    EXPECT_EQ(Parse({"--seed=1", "--seed=2"}).seed, 2u);
    // An unambiguous abbreviation is the flag, as in every GNU program; an exact name beats a longer one.
    EXPECT_TRUE(Parse({"--head"}).headless);
    EXPECT_EQ(Parse({"--screenshot=x.png"}).screenshotFile, "x.png");
}

// An empty text after `=` is still the value: `--seed=` followed by `1` is refused for "" and
// doesn't take the next word. 100000001 is one step over the limit for --frames.
TEST(Options, RefusalsSayWhatIsWrongInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
        {{"--bogus=1"}, "unknown option \"--bogus=1\" (see --help)"},
        {{"-x"}, "unknown option \"-x\" (see --help)"},
        {{"seven"}, "unknown option \"seven\" (see --help)"},
        {{"--", "seven"}, "unexpected word \"seven\" after -- (velkaro takes only options)"},
        {{"--s"}, "ambiguous option \"--s\" (could be --seed, --start, --screenshot, --screenshot-size)"},
        {{"--seed=", "1"}, "--seed takes a whole number, not \"\""},
        {{"--seed=-1"}, "--seed takes a whole number, not \"-1\""},
        {{"--frames=100000001"}, "--frames takes a whole number of steps from 0 to 100000000, not \"100000001\""},
        {{"--screenshot-size=8x8"}, "--screenshot-size takes WIDTHxHEIGHT in pixels, not \"8x8\""},
        {{"--ads", "maybe"}, "--ads takes watch, skip, fail or nofill, not \"maybe\""},
        {{"--data-dir="}, "--data-dir needs a file or folder name, not an empty one"},
        {{"--input", ""}, "--input needs a file or folder name, not an empty one"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.args), c.says);
}

TEST(Options, HelpListsEveryFlagWithItsValueAndAlignedHelp) {
    const std::string usage = UsageText();
    for (const auto& f : CommandLineFlags()) {
        std::string left = std::string("  --") + f.name + (f.value ? std::string(" ") + f.value : "");
        // The newline ties the match to the start of a line, and the space keeps it from matching
        // the front of a longer name. at is the newline's index, so the entry itself begins at at
        // + 1.
        size_t at = usage.find("\n" + left + " ");
        ASSERT_NE(at, std::string::npos) << left;
        size_t help = usage.find_first_not_of(' ', at + 1 + left.size());
        // Help starts at column 24, counted from 0: a left part of 10 characters is followed by 14
        // spaces, and one longer than 23 can't pass.
        EXPECT_EQ(help - (at + 1), 24u) << left;
        // Help may run over several lines and just the first is compared; without a newline, find
        // gives npos and substr keeps it all.
        const std::string first = std::string(f.help).substr(0, std::string(f.help).find('\n'));
        EXPECT_EQ(usage.substr(help, first.size()), first);
    }
}
