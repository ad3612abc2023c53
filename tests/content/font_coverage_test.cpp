// Every character the game can show must have a glyph in the CJK font the game opens; a missing one
// draws as an empty box on the player's screen.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Math.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Ui.h"
#include "tests/content/ContentScan.h"

namespace {

using namespace content;

struct Shown {
    std::string text;
    std::string where;
};

// The label as drawn: colour tags are markup, not characters.
std::string Visible(const std::string& text) {
    std::string out;
    for (const auto& run : eng::ParseRichText(text, eng::Color::White())) out += run.text;
    return out;
}

// Every string of a boss definition, keyed like "Des" or "awardTypeArr[0]".
void StringsOf(const nlohmann::json& j, const std::string& file, const std::string& key, std::vector<Shown>& out) {
    if (j.is_string()) {
        out.push_back({j.get<std::string>(), file + " " + key});
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            StringsOf(it.value(), file, key.empty() ? it.key() : key + "." + it.key(), out);
    } else if (j.is_array()) {
        for (size_t k = 0; k < j.size(); ++k) StringsOf(j[k], file, key + "[" + std::to_string(k) + "]", out);
    }
}

std::vector<Shown> ShownTexts() {
    std::vector<Shown> out;
    for (const auto& t : Templates()) {
        if (!t.ok) continue;
        WalkComponents(t.doc, [&](const nlohmann::json& c, const std::string& path, size_t) {
            if (!c.is_object() || StringField(c, "type") != "Text") return;
            if (auto it = c.find("text"); it != c.end() && it->is_string())
                out.push_back({Visible(it->get<std::string>()), Rel(t.file) + " " + path});
        });
    }
    for (const auto& e : EnemyFiles()) StringsOf(e.doc, Rel(e.file), "", out);
    const fs::path upgrade = AssetDir() / "Data" / "upgrade.txt";
    if (auto text = ReadFile(upgrade)) {
        int line = 1;
        size_t start = 0;
        while (start <= text->size()) {
            size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            out.push_back({text->substr(start, end - start), Rel(upgrade) + ":" + std::to_string(line++)});
            start = end + 1;
        }
    }
    // Every translation's texts (po/*.po beside the assets): a new language is checked once its catalogue
    // is there. Each msgstr line is kept whole, quotes and escapes too: they are ASCII.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(AssetDir().parent_path() / "po", ec)) {
        if (entry.path().extension() != ".po") continue;
        if (auto text = ReadFile(entry.path())) {
            int line = 0;
            bool inMsgstr = false;
            for (size_t start = 0; start < text->size();) {
                size_t end = std::min(text->find('\n', start), text->size());
                const std::string row = text->substr(start, end - start);
                ++line;
                if (row.rfind("msgstr", 0) == 0)
                    inMsgstr = true;
                else if (row.empty() || row[0] != '"')
                    inMsgstr = false;
                if (inMsgstr) out.push_back({row, Rel(entry.path()) + ":" + std::to_string(line)});
                start = end + 1;
            }
        }
    }
    for (auto& src : GameSourceLiterals()) {
        bool nonAscii = false;
        for (unsigned char c : src.literal.value) nonAscii |= c >= 0x80;
        if (nonAscii) out.push_back({Visible(src.literal.value), src.where});
    }
    return out;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

std::string Hex(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Checks that face `index` of `file` is the Simplified Chinese face and has a glyph for every character
// that the game shows, and for printable ASCII (numbers and names are also made while the game runs).
void ExpectCoversTheGame(const std::string& file, long index) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct TtfQuit {
        ~TtfQuit() { TTF_Quit(); }
    } quit;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 32, index);
    ASSERT_NE(font, nullptr) << "the game's font " << file << " (face " << index
                             << ") does not open: " << TTF_GetError();
    // Face 0 of the Noto collection is the Japanese one, which lacks Simplified forms and sets the
    // full-width marks differently.
    const char* family = TTF_FontFaceFamilyName(font);
    EXPECT_NE(std::string(family ? family : "").find("CJK SC"), std::string::npos)
        << file << " face " << index << " is \"" << (family ? family : "") << "\", not the Simplified Chinese face";

    std::vector<Shown> texts = ShownTexts();
    const size_t shownTexts = texts.size();
    std::string ascii;
    for (char c = 0x20; c < 0x7f; ++c) ascii += c;
    texts.push_back({ascii, "printable ASCII"});
    std::map<uint32_t, std::vector<std::string>> missing;
    Problems problems;
    std::set<uint32_t> provided;
    for (const auto& shown : texts)
        for (const CodePoint& cp : DecodeUtf8(shown.text)) {
            if (!cp.valid) {
                problems.Add("invalid UTF-8 byte 0x" + Hex(cp.value).substr(2) + " in " + shown.where);
                continue;
            }
            if (IsControl(cp.value) || provided.count(cp.value)) continue;
            if (TTF_GlyphIsProvided32(font, cp.value)) {
                provided.insert(cp.value);
                continue;
            }
            auto& places = missing[cp.value];
            if (places.empty() || places.back() != shown.where) places.push_back(shown.where);
        }
    for (const auto& [cp, places] : missing) {
        std::string line = Hex(cp) + " '" + EncodeUtf8(cp) + "' missing from the font, in ";
        for (size_t k = 0; k < places.size() && k < 5; ++k) line += (k ? ", " : "") + places[k];
        if (places.size() > 5) line += " and " + std::to_string(places.size() - 5) + " more";
        problems.Add(line);
    }
    TTF_CloseFont(font);

    ::testing::Test::RecordProperty("texts", int(shownTexts));
    ::testing::Test::RecordProperty("characters", int(provided.size()));
    // A scan that found nothing would pass for the wrong reason.
    EXPECT_GT(shownTexts, 0u) << "no shown text was found under " << AssetDir() << " or in the sources";
    EXPECT_TRUE(problems.empty()) << "font " << file << " face " << index << ", " << shownTexts << " texts checked; "
                                  << problems.Report();
}

TEST(FontCoverage, EveryShownCharacterHasAGlyph) {
    const eng::FontFace& face = eng::CjkFont();
    ExpectCoversTheGame(face.file, face.index);
}

// The web page ships the font cut down to the game's characters (web/font-subset); make test-web names
// that file in VELKARO_WEB_FONT, so that a character the cut missed fails here.
TEST(FontCoverage, TheWebPagesFontHasEveryShownCharacter) {
    const char* file = std::getenv("VELKARO_WEB_FONT");
    if (!file || !*file) GTEST_SKIP() << "VELKARO_WEB_FONT names no font (make test-web sets it)";
    ExpectCoversTheGame(file, 0);
}

}  // namespace
