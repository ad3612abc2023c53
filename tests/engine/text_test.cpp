// The catalogue lookup: reading compiled catalogues, plural rules, the language a locale asks for,
// and labels that show their phrase again when the language changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

namespace {

using eng::text::Catalogue;
using eng::text::PluralRule;

// A compiled catalogue as msgfmt lays it out: header, the two tables of (length, offset), then the
// strings, each ending in a NUL. Keys in byte order, as msgfmt sorts them.
std::string Mo(std::map<std::string, std::string> entries, bool bigEndian = false) {
    std::string out;
    // Appends four bytes in the chosen order: 28 becomes 1c 00 00 00, or 00 00 00 1c when
    // big-endian.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(bigEndian ? (v >> (24 - 8 * i)) & 0xff : (v >> (8 * i)) & 0xff);
    };
    const uint32_t n = uint32_t(entries.size());
    // The header is seven words, 28 bytes, and each table entry is two words, 8 bytes. With
    // EnglishMo's five entries the translations' table starts at 28 + 40 = 68 and the strings at
    // 108.
    const uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    std::string data;
    std::vector<std::pair<uint32_t, uint32_t>> keys, values;
    for (auto& [k, v] : entries) {
        // The offset is taken before the string is appended, and the length leaves out the closing
        // NUL. A NUL inside a plural key is counted, because size() does not stop at it.
        keys.push_back({uint32_t(k.size()), strings + uint32_t(data.size())});
        data += k + '\0';
    }
    for (auto& [k, v] : entries) {
        values.push_back({uint32_t(v.size()), strings + uint32_t(data.size())});
        data += v + '\0';
    }
    // The magic number is written in the same order as the rest, so its bytes tell a reader which
    // order the file uses.
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // A hash table size of zero: the catalogue carries none, and lookups have to use the sorted
    // keys.
    word(0);
    word(strings);
    // The comma operator runs left to right, so the length is written before the offset, as the
    // format requires.
    for (auto& [len, off] : keys) word(len), word(off);
    for (auto& [len, off] : values) word(len), word(off);
    return out + data;
}

// Stored under the empty key, which is where a catalogue keeps its header and plural rule.
const std::string kHeader = "Language: en\nPlural-Forms: nplurals=2; plural=(n != 1);\n";

// A plural entry joins its forms with a NUL, in the key and in the translation, and a context is
// set before its key with a \4 between. The pieces are joined as std::string because a NUL inside
// a plain literal would end the text there.
std::string EnglishMo(bool bigEndian = false) {
    return Mo(
        {{"", kHeader},
         {"开始游戏", "Start"},
         {"得分：{0}", "Score: {0}"},
         {std::string("广告 {0} 秒") + '\0' + "广告 {0} 秒", std::string("Ad: {0} second") + '\0' + "Ad: {0} seconds"},
         {std::string("language name") + '\4' + "中文", "English"}},
        bigEndian);
}

// Puts a catalogue in force for one test and the source language back after it.
struct InEnglish {
    explicit InEnglish(const std::string& mo = EnglishMo()) {
        std::string error;
        auto c = Catalogue::FromMo(mo, &error);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. If the catalogue fails to load, the source language stays in force.
        EXPECT_TRUE(c) << error;
        if (c) eng::text::Use("en", std::move(*c));
    }
    // Runs even when an ASSERT leaves the test early. The language outlives a test, and others
    // expect to start in the source language.
    ~InEnglish() { eng::text::UseSource(); }
};

TEST(Catalogue, ReadsEntriesContextsAndPluralsInEitherByteOrder) {
    for (bool big : {false, true}) {
        std::string error;
        auto c = Catalogue::FromMo(EnglishMo(big), &error);
        ASSERT_TRUE(c) << error;
        ASSERT_NE(c->Find("开始游戏"), nullptr);
        EXPECT_EQ(*c->Find("开始游戏"), "Start");
        EXPECT_EQ(c->Find("没有"), nullptr);
        EXPECT_EQ(c->Find("中文"), nullptr) << "a context keeps its entry apart";
        ASSERT_NE(c->Find("中文", "language name"), nullptr);
        EXPECT_EQ(*c->Find("中文", "language name"), "English");
        // The rule n != 1 gives 0 for 1 and so the first form; for 5 it gives 1 and so the second.
        EXPECT_EQ(*c->FindPlural("广告 {0} 秒", 1), "Ad: {0} second");
        EXPECT_EQ(*c->FindPlural("广告 {0} 秒", 5), "Ad: {0} seconds");
        EXPECT_EQ(c->Header("Language"), "en");
        // Five entries were written; the header is not counted among them.
        EXPECT_EQ(c->Entries().size(), 4u);
    }
}

TEST(Catalogue, RefusesWhatIsNotAWholeCatalogue) {
    const std::string good = EnglishMo();
    // Whole in its layout but with a plural rule that cannot be parsed: it must be refused on
    // loading, not at the first plural lookup.
    std::string bad_rule = Mo({{"", "Plural-Forms: nplurals=2; plural=(n ?? 1);\n"}, {"a", "b"}});
    std::string past_end = good;
    past_end[12] = char(0x7f);  // the originals' table far past the end
    for (const std::string& bytes : {std::string(), std::string("not a catalogue at all, really"),
                                     good.substr(0, good.size() - 3), past_end, bad_rule}) {
        std::string error;
        EXPECT_FALSE(Catalogue::FromMo(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

TEST(PluralRule, GivesTheFormOfEachLanguagesRule) {
    struct Case {
        const char* forms;
        // Each pair is a count and the form it must select. In the three-form rule, 11 ends in 1
        // but 11 % 100 is 11, so it falls through to 2; 24 ends in 4 and is at least 20, so it
        // gives 1; 12 ends in 2 but lies between 10 and 20, so it gives 2.
        std::vector<std::pair<unsigned long, unsigned long>> nToIndex;
    } cases[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {0, 2}}},
        {"nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n>10 && n%10==0) ? 2 : 3;", {{1, 0}, {2, 1}, {20, 2}, {3, 3}}},
    };
    for (const auto& c : cases) {
        auto rule = PluralRule::Parse(c.forms);
        ASSERT_TRUE(rule) << c.forms;
        for (auto [n, index] : c.nToIndex) EXPECT_EQ(rule->Index(n), index) << c.forms << " n=" << n;
    }
    // In turn: nothing at all, no rule, zero forms, a missing operand, a division by a constant
    // zero, and an unclosed bracket. The division is refused when parsed, before any count is
    // tried.
    for (const char* bad : {"", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=2; plural=(n != );",
                            "nplurals=2; plural=n/0;", "nplurals=2; plural=(n != 1"})
        EXPECT_FALSE(PluralRule::Parse(bad)) << bad;
}

TEST(Lookup, TranslatesFillsAndFallsBackToTheSource) {
    // With no catalogue in force the source language is "zh", and placeholders are still filled in
    // the source text.
    EXPECT_EQ(eng::text::Language(), "zh");
    EXPECT_EQ(eng::text::Trf("得分：{0}", {"12"}), "得分：12");
    EXPECT_EQ(eng::text::Trn("广告 {0} 秒", "广告 {0} 秒", 1, {"1"}), "广告 1 秒");
    {
        InEnglish en;
        EXPECT_EQ(eng::text::Language(), "en");
        EXPECT_EQ(eng::text::Tr("开始游戏"), "Start");
        EXPECT_EQ(eng::text::Trf("得分：{0}", {"12"}), "Score: 12");
        EXPECT_EQ(eng::text::Tr("没有译文"), "没有译文") << "a text the catalogue lacks shows as its source";
        EXPECT_EQ(eng::text::Trn("广告 {0} 秒", "广告 {0} 秒", 1, {"1"}), "Ad: 1 second");
        EXPECT_EQ(eng::text::Trn("广告 {0} 秒", "广告 {0} 秒", 3, {"3"}), "Ad: 3 seconds");
        // Zero takes the plural here, since 0 != 1.
        EXPECT_EQ(eng::text::SayN("广告 {0} 秒", "广告 {0} 秒", 0, {"0"}).Shown(), "Ad: 0 seconds");
        // Verbatim text is not looked up, even though the catalogue has an entry for it.
        EXPECT_EQ(eng::text::Verbatim("开始游戏").Shown(), "开始游戏");
    }
    EXPECT_EQ(eng::text::Tr("开始游戏"), "开始游戏");
}

TEST(Lookup, FillPutsArgumentsInTheTranslationsOrder) {
    EXPECT_EQ(eng::text::Fill("{1} before {0}", {"a", "b"}), "b before a");
    // A placeholder may repeat. One without an argument, one that is not a number and a brace left
    // open stay as they are.
    EXPECT_EQ(eng::text::Fill("{0}{0} {2} {x} {", {"a", "b"}), "aa {2} {x} {");
}

TEST(Lookup, TheLanguageOfALocale) {
    const std::vector<std::string> shipped = {"zh", "en"}, more = {"zh", "de", "en"}, alone = {"zh"};
    // A list such as "fr:de:en" gives its first shipped language. A real locale with no shipped
    // match gets English if that is shipped, otherwise "zh"; an empty, C or POSIX locale gets "zh"
    // directly. Case, and a hyphen in place of an underscore, make no difference.
    struct Case {
        const char* locale;
        const std::vector<std::string>* shipped;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", &shipped, "zh"}, {"zh_TW", &shipped, "zh"},   {"en_US.UTF-8", &shipped, "en"},
        {"de_DE", &shipped, "en"},       {"de_DE@euro", &more, "de"}, {"C", &shipped, "zh"},
        {"C.UTF-8", &shipped, "zh"},     {"POSIX", &shipped, "zh"},   {"", &shipped, "zh"},
        {"fr:de:en", &more, "de"},       {"fr:ja", &shipped, "en"},   {"EN-gb", &shipped, "en"},
        {"zh-Hans", &shipped, "zh"},     {"ja_JP", &alone, "zh"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::text::LanguageForLocale(c.locale, *c.shipped), c.language) << c.locale;
}

TEST(Lookup, TheEnvironmentsFirstSetVariableDecides) {
    const std::vector<std::string> shipped = {"zh", "en"};
    // Static so that the lambda can use it without a capture. The pointers it returns last only
    // until env is next assigned, after each call has finished.
    static std::map<std::string, std::string> env;
    auto get = [](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    env = {};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "zh");
    env = {{"LANG", "en_GB.UTF-8"}};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "en");
    env = {{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "zh");
    env = {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "zh");
    // LANGUAGE is asked first but is empty, so LC_ALL decides: German is not shipped and falls
    // back to English. Had the empty value counted, the answer would be "zh".
    env = {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "de_DE"}, {"LANGUAGE", ""}};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "en") << "an empty variable counts as unset";
    env = {{"LANG", "C.UTF-8"}, {"LANGUAGE", "en_US:zh"}};
    EXPECT_EQ(eng::text::LanguageFromEnvironment(get, shipped), "en");
}

TEST(Lookup, ALabelShowsItsPhraseAgainInTheNewLanguageButNotATextSetSince) {
    eng::World world(1);
    auto* shown = world.CreateObject("shown")->AddComponent<eng::Text>();
    auto* set = world.CreateObject("set")->AddComponent<eng::Text>();
    // Placed under another object, so the refresh has to reach below the world's roots.
    auto* child = world.CreateObject("child", &shown->gameObject())->AddComponent<eng::Text>();
    shown->Show(eng::text::Say("得分：{0}", {"7"}));
    set->Show(eng::text::Say("开始游戏"));
    set->text = "42";  // a number put straight in: it is not the phrase's any more
    child->Show(eng::text::Say("开始游戏"));
    {
        InEnglish en;
        eng::ShowTextsAgain(world);
        EXPECT_EQ(shown->text, "Score: 7");
        EXPECT_EQ(set->text, "42");
        EXPECT_EQ(child->text, "Start");
    }
    // The source language is back by now, and the labels are refreshed by this call. The argument
    // 7 was kept with the phrase, so it is filled in again.
    eng::ShowTextsAgain(world);
    EXPECT_EQ(shown->text, "得分：7");
    EXPECT_EQ(child->text, "开始游戏");
}

}  // namespace
