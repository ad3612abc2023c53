// The readers behind the content checks: a literal the lexer misses is text the font check never sees.
#include <gtest/gtest.h>

#include "tests/content/ContentScan.h"

namespace {

using namespace content;

// Feeds small C++ snippets and byte strings to the content scanner and compares the results with
// hand-written answers. One test covers CppStringLiterals: the decoded values, then the line, the
// continuation mark and the callee that come with each literal. The other covers DecodeUtf8 on
// good and bad bytes, then sends code points through EncodeUtf8 and back.
TEST(ContentScan, LexerFindsEveryStringLiteralAndOnlyThose) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> values;
    } cases[] = {
        {"plain and escaped", R"(f("a\"b", "\\", "x\ty");)", {"a\"b", "\\", "x\ty"}},
        {"comments hide quotes", "// \"no\"\n/* \"no\" */ g(\"yes\"); // tail \"no\"", {"yes"}},
        {"line comment carried by a backslash", "// a \\\n \"no\"\n\"yes\"", {"yes"}},
        {"char literals are not strings", R"(c = '"'; d = '\''; s = "ok";)", {"ok"}},
        {"digit separators", "int n = 1'000'000; auto s = \"after\"; char c = 'x';", {"after"}},
        {"raw strings", "R\"(a \"quoted\" \\n)\" R\"xy(p)\" q)xy\"", {"a \"quoted\" \\n", "p)\" q"}},
        {"prefixes", "u8\"\xe4\xb8\xad\" L\"w\" u\"v\" U\"t\" u8R\"(r)\"", {"\xe4\xb8\xad", "w", "v", "t", "r"}},
        {"identifiers ending in R or u8 are not prefixes", "FOR\"(x)\" fu8\"y\"", {"(x)", "y"}},
        {"universal names become UTF-8", R"("\u4e2d\U00006587")", {"\xe4\xb8\xad\xe6\x96\x87"}},
        {"hex and octal bytes", R"("\xe4\xb8\xad\101\0")", {"\xe4\xb8\xad\x41" + std::string(1, '\0')}},
        {"unterminated literal stops at the line", "\"open\nnext \"closed\"", {"open", "closed"}},
    };
    // Whole lists are compared, so an extra literal, a lost one or a changed order fails as surely
    // as a wrong value.
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& lit : CppStringLiterals(c.source)) got.push_back(lit.value);
        EXPECT_EQ(got, c.values) << c.what;
    }

    // Lines count through comments and raw strings; a following + marks a prefix.
    const auto lits = CppStringLiterals("/*\n*/ R\"(\n)\"\n\"Icon/\" + name; \"Icon/shitou\"sv;\n\"a\"\n  + b");
    // The checks below index up to 3, so a short list has to end the test here.
    ASSERT_EQ(lits.size(), 4u);
    EXPECT_EQ(lits[0].line, 2);
    EXPECT_EQ(lits[1].line, 4);
    EXPECT_TRUE(lits[1].continued);
    EXPECT_FALSE(lits[2].continued);
    EXPECT_EQ(lits[3].line, 5);
    // The + is on the next line, so the look-ahead has to cross the line break.
    EXPECT_TRUE(lits[3].continued);

    // The call a literal is the first argument of.
    std::vector<std::string> callees;
    // Template arguments are skipped, nested ones too; a later argument or a plain assignment
    // gives an empty callee.
    for (const auto& lit : CppStringLiterals("PlaySound(\"a\"); ui->ShowUI<MainUI>( \"b\"); f(x, \"c\"); "
                                             "g(u8\"d\"); m<std::map<int, int>>(\"e\");"
                                             " s = \"f\"; h(R\"(g)\");"))
        callees.push_back(lit.callee);
    EXPECT_EQ(callees, (std::vector<std::string>{"PlaySound", "ShowUI", "", "g", "m", "", "h"}));
}

TEST(ContentScan, Utf8DecodingFlagsBadBytes) {
    // Bad entries become 0xffffffff, beyond the last code point 0x10ffff, so one comparison checks
    // both validity and value.
    auto valid = [](std::string_view s) {
        std::vector<uint32_t> out;
        for (auto& cp : DecodeUtf8(s)) out.push_back(cp.valid ? cp.value : 0xffffffffu);
        return out;
    };
    const uint32_t bad = 0xffffffffu;
    EXPECT_EQ(valid("a\xe4\xb8\xad\xf0\x9f\x98\x80"), (std::vector<uint32_t>{'a', 0x4e2d, 0x1f600}));
    // Each rejected byte gives its own entry, here two. Decoded loosely, the pair would be 0x2f, a
    // slash.
    EXPECT_EQ(valid("\xc0\xaf"), (std::vector<uint32_t>{bad, bad})) << "overlong";
    EXPECT_EQ(valid("\xed\xa0\x80"), (std::vector<uint32_t>{bad, bad, bad})) << "surrogate";
    EXPECT_EQ(valid("\xe4\xb8"), (std::vector<uint32_t>{bad, bad})) << "cut short";
    // The literal is split because b is a hex digit and would otherwise join the escape.
    EXPECT_EQ(valid("\xff"
                    "b"),
              (std::vector<uint32_t>{bad, 'b'}));
    // These include the edges of the encoded lengths: 0x7ff is the last two-byte value, 0xffff the
    // last three-byte one, and 0x10000 the first of four.
    for (uint32_t cp : {0x41u, 0x7ffu, 0x4e2du, 0xffffu, 0x10000u, 0x10ffffu}) {
        auto back = DecodeUtf8(EncodeUtf8(cp));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0].valid);
        EXPECT_EQ(back[0].value, cp);
    }
}

}  // namespace
