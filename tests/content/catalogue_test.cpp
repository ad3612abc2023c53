// The catalogues a translator works on: the template made from the game's texts, and every shipped
// language complete against it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "tests/content/ContentScan.h"
#include "tests/content/Po.h"

namespace {

using namespace content;

fs::path PoDir() { return RepoDir() / "po"; }

std::vector<fs::path> Languages() {
    std::vector<fs::path> out;
    for (const auto& f : FilesUnder(PoDir(), {".po"})) out.push_back(f);
    return out;
}

// Joins context and source with the \4 byte gettext uses, so the same source under two contexts
// stays two entries. A text with no context still gets the leading \4.
std::string Key(const PoEntry& e) { return e.context + "\4" + e.source; }

// The places ("{0}") and colour tags of a text, which a translation must keep.
std::multiset<std::string> Marks(const std::string& text) {
    std::multiset<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char open = text[i];
        if (open != '{' && open != '<') continue;
        const size_t close = text.find(open == '{' ? '}' : '>', i);
        if (close == std::string::npos) break;
        const std::string mark = text.substr(i, close - i + 1);
        // For "{0}" the first non-digit after the brace is at index 2, which is size - 1, so it
        // counts. "{a}" stops at index 1 and "{}" is too short, so both are ordinary text.
        const bool place = open == '{' && mark.size() > 2 && mark.find_first_not_of("0123456789", 1) == mark.size() - 1;
        // The whole opening tag is kept, attributes included, so a translation that changes a
        // colour's value differs from its source too.
        const bool tag = open == '<' && (mark.rfind("<color", 0) == 0 || mark == "</color>");
        // A multiset ignores order, so a translation may move its marks about, but dropping or
        // doubling one shows up as a difference.
        if (place || tag) out.insert(mark);
    }
    return out;
}

// Checks both ways for each language: first that every template text has a usable translation,
// then that no live entry lacks a template text.
TEST(Catalogues, EveryShippedLanguageTranslatesEveryTextOfTheTemplate) {
    std::string error;
    const auto pot = ReadPo(PoDir() / "velkaro.pot", &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(pot.empty());
    ASSERT_FALSE(Languages().empty()) << "no po/*.po";
    for (const fs::path& file : Languages()) {
        Problems problems;
        const auto entries = ReadPo(file, &error);
        ASSERT_TRUE(error.empty()) << error;
        // Holds pointers into entries, which must stay unchanged while the map is used. Obsolete
        // entries are left out, so a text that survives only as obsolete is reported missing.
        std::map<std::string, const PoEntry*> byKey;
        for (const auto& e : entries)
            if (!e.obsolete) byKey[Key(e)] = &e;
        for (const auto& t : pot) {
            auto it = byKey.find(Key(t));
            const std::string where = Rel(file) + ": \"" + t.source + "\"";
            if (it == byKey.end()) {
                problems.Add(where + " is missing (make pot)");
                continue;
            }
            const PoEntry& e = *it->second;
            if (e.fuzzy) problems.Add(where + " is fuzzy: check it and take the flag off");
            // This is a minimum: a plural text with three forms passes, one with a single form
            // does not.
            const size_t forms = t.sourcePlural.empty() ? 1 : 2;
            if (e.translations.size() < forms) problems.Add(where + " has too few plural forms");
            // Every plural form is compared with the singular source, so a form that spells out
            // the number instead of keeping "{0}" is reported.
            for (const auto& tr : e.translations) {
                if (tr.empty()) problems.Add(where + " is not translated");
                if (!tr.empty() && Marks(tr) != Marks(t.source))
                    problems.Add(where + " does not keep the places and colour tags of its source: \"" + tr + "\"");
            }
        }
        for (const auto& e : entries)
            if (!e.obsolete &&
                !std::count_if(pot.begin(), pot.end(), [&](const PoEntry& t) { return Key(t) == Key(e); }))
                problems.Add(Rel(file) + ":" + std::to_string(e.line) + ": \"" + e.source +
                             "\" is no text of the game any more (make pot)");
        // Problems are gathered per language and this check does not end the test, so one
        // incomplete catalogue doesn't hide the next.
        EXPECT_TRUE(problems.empty()) << problems.Report();
    }
}

// The options screen's credits line names the licences --version names (tests/e2e/cli_test.cpp), in
// every language: a translation may word it freely but must keep the licences.
TEST(Catalogues, TheCreditsLineNamesEveryLicenceInEveryLanguage) {
    const std::string box = "OptionsUI bg/content/credits";
    std::vector<fs::path> files = Languages();
    files.insert(files.begin(), PoDir() / "velkaro.pot");
    for (const fs::path& file : files) {
        std::string error;
        const auto entries = ReadPo(file, &error);
        ASSERT_TRUE(error.empty()) << error;
        auto credits = std::find_if(entries.begin(), entries.end(), [&](const PoEntry& e) {
            return std::count(e.boxes.begin(), e.boxes.end(), box) > 0;
        });
        // Must stop the test here, since credits is dereferenced below and end() points at no
        // entry.
        ASSERT_NE(credits, entries.end()) << Rel(file) << " has no text shown in " << box;
        const bool isTemplate = file.extension() == ".pot";
        // The template carries its wording in the source field. For a language, at(0) throws on an
        // entry without translations, which fails the test.
        const std::string text = isTemplate ? credits->source : credits->translations.at(0);
        for (const char* licence : {"GPL-3.0-or-later", "CC-BY-SA-4.0", "OFL-1.1"})
            EXPECT_NE(text.find(licence), std::string::npos) << Rel(file) << ": \"" << text << "\" lacks " << licence;
    }
}

TEST(Catalogues, TheTemplateIsMadeFromTheGameAsItStands) {
    // The process id keeps test processes running at the same time from writing to one file.
    const fs::path made = fs::temp_directory_path() / ("velkaro-pot-" + std::to_string(::getpid()) + ".pot");
    const std::string cmd = "'" + (RepoDir() / "scripts" / "make-pot").string() + "' '" + made.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto now = ReadFile(made);
    auto kept = ReadFile(PoDir() / "velkaro.pot");
    // Removed after reading but before the checks, so a mismatch leaves no temporary file behind.
    fs::remove(made);
    ASSERT_TRUE(now && kept);
    EXPECT_TRUE(*now == *kept)
        << "po/velkaro.pot is not what the sources make: run make pot and translate what it adds";
}

TEST(Catalogues, EveryChineseTextOfTheSourcesIsInTheTemplate) {
    std::string error;
    // Keyed by source alone, without context: a literal counts as catalogued if any context has
    // it.
    std::set<std::string> sources;
    for (const auto& e : ReadPo(PoDir() / "velkaro.pot", &error)) sources.insert(e.source);
    ASSERT_TRUE(error.empty()) << error;
    // The engine's too: its offline ad kit shows its own labels and messages.
    std::vector<SourceLiteral> literals = GameSourceLiterals();
    // The braced initialiser evaluates left to right, so lit.line is read before lit is moved
    // from.
    for (const auto& file : FilesUnder(RepoDir() / "engine", {".cpp", ".h"}))
        if (auto text = ReadFile(file))
            for (auto& lit : CppStringLiterals(*text))
                literals.push_back({Rel(file) + ":" + std::to_string(lit.line), std::move(lit)});
    // The name of the reward the kit reports to its listener, as an ad network's console names it; the
    // game never shows it.
    const std::set<std::string> unshown = {"奖励"};
    Problems problems;
    for (const auto& src : literals) {
        if (unshown.count(src.literal.value)) continue;
        bool cjk = false;
        // One character in these ranges is enough: "保" (U+4FDD) marks the literal, while "é"
        // (U+00E9) does not. Full-width punctuation counts as well.
        for (const CodePoint& cp : DecodeUtf8(src.literal.value))
            cjk |= (cp.value >= 0x3000 && cp.value <= 0x9fff) || (cp.value >= 0xff00 && cp.value <= 0xffef);
        if (cjk && !sources.count(src.literal.value))
            problems.Add(src.where + ": \"" + src.literal.value +
                         "\" is shown without the catalogue: pass it through eng::text (Tr, Say, N_) and run make pot");
    }
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

}  // namespace
