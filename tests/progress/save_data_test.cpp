/*
 * Pins down the text form of a save record: what a fresh one writes, what survives a round trip
 * and how unsuitable input is treated. Refusal works on two levels: text that is not a JSON object
 * yields no record and a reason, while an unusable member inside a good object is passed over and
 * keeps its default. Reads that should succeed go through MustRead, which turns a refusal into a
 * test failure. Comparing two ToJson texts checks all the members at once.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <random>

#include "progress/SaveData.h"

namespace {

// Plain == would not do: it holds 0.0 and -0.0 equal although their sign bits differ, and it fails
// for a NaN against itself.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A refusal is recorded as a non-fatal failure and a default record is returned, so the caller's
// checks still run and may fail as well. The first message, with the reason and the text, is the
// one to read.
SaveData MustRead(const std::string& text) {
    std::string error;
    auto d = SaveData::FromJson(text, &error);
    EXPECT_TRUE(d.has_value()) << error << " in " << text;
    return d.value_or(SaveData{});
}

TEST(SaveData, ANewRecordWritesEveryMemberInOrderWithItsDefault) {
    // The match is on the exact text, so reordering members or writing 0.0 as 0 fails it too.
    EXPECT_EQ(SaveData{}.ToJson(),
              R"({"Gold":0,"Prop1":0,"Prop2":0,"Prop3":0,"Prop4":0,"Pericycle":0,"ShowPericycle":0,"Level":0,)"
              R"("SoldierLv":0,"downTime":0.0,"unlockList":[],"kType":0,"leftPos_x":-510.0,"leftPos_y":-906.0,)"
              R"("rightPos_x":-4.0,"rightPos_y":-906.0,"downPos_x":-256.0,"downPos_y":-1055.0,"rotatePos_x":527.0,)"
              R"("rotatePos_y":-908.0,"fastPos_x":-256.0,"fastPos_y":-758.0})");
}

TEST(SaveData, ARecordReadsBackAsWritten) {
    SaveData d;
    d.Gold = 1234;
    d.Prop1 = 1;
    d.Prop2 = 2;
    d.Prop3 = 3;
    d.Prop4 = 4;
    d.Pericycle = 3;
    d.ShowPericycle = 2;
    d.Level = 11;
    d.SoldierLv = 8;
    d.downTime = 0.729f;
    d.unlockList = {true, false, true};
    d.kType = 2;
    d.fastPos_y = -700.25f;
    SaveData back = MustRead(d.ToJson());
    // Covers the members without a check of their own below, such as Prop1 to Prop4 and fastPos_y.
    EXPECT_EQ(back.ToJson(), d.ToJson());
    EXPECT_EQ(back.Gold, 1234);
    EXPECT_EQ(back.Level, 11);
    EXPECT_EQ(back.unlockList, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(SameBits(back.downTime, 0.729f));
    EXPECT_EQ(back.kType, 2);
}

TEST(SaveData, FloatsReadBackBitIdentical) {
    float tricky;  // its shortest text, read as a double and narrowed, is the neighbouring float
    std::uint32_t trickyBits = 0x15ae43fd;
    std::memcpy(&tricky, &trickyBits, sizeof tricky);
    // Edge cases by hand: 1e-45f rounds to the smallest subnormal, -0.0f has only its sign to
    // lose, and 16777217 is 2^24 + 1, which a float cannot hold, so it is stored as 16777216.
    std::vector<float> values = {tricky,  -tricky, 0.1f,     1.0f / 3.0f, 0.9f * 0.9f * 0.9f, 1e-45f,
                                 FLT_MIN, FLT_MAX, -FLT_MAX, -0.0f,       16777217.0f,        3.4e38f,
                                 1e10f,   -1e-10f, 0.5f,     2.0f};
    // The fixed seed gives the same patterns on every run, so a failure can be repeated. Random
    // bits, unlike random values, spread over the whole range of exponents.
    std::mt19937 rng(7);
    while (values.size() < 3000) {
        std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        SaveData d;
        d.downTime = f;
        d.rotatePos_y = -f;
        SaveData back = MustRead(d.ToJson());
        EXPECT_TRUE(SameBits(back.downTime, f)) << f << " written as " << d.ToJson();
        EXPECT_TRUE(SameBits(back.rotatePos_y, -f)) << -f;
    }
}

TEST(SaveData, FloatsThatJsonCannotHoldStillWriteValidJson) {
    SaveData d;
    d.downTime = std::numeric_limits<float>::quiet_NaN();
    d.leftPos_x = std::numeric_limits<float>::infinity();
    // MustRead fails if the writer emits a bare nan or inf, since neither is JSON. The two members
    // then come back as their defaults, 0 and -510.
    SaveData back = MustRead(d.ToJson());
    EXPECT_EQ(back.downTime, 0.0f);
    EXPECT_EQ(back.leftPos_x, -510.0f);
}

TEST(SaveData, MissingAndMistypedMembersKeepTheirDefaults) {
    // Near misses count as mistyped: 1.0 is refused for an integer although it is whole,
    // 2147483648 is one past the largest int32, and 1e39 is past the largest float, about 3.4e38.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty object", "{}"},
        {"unknown members only", R"({"Score":50,"sumGold":9,"nested":{"a":[1,2]}})"},
        {"strings for numbers", R"({"Gold":"5","downTime":"1.0","leftPos_x":"-1"})"},
        {"null", R"({"Gold":null,"downTime":null,"unlockList":null})"},
        {"booleans for numbers", R"({"Level":true,"downTime":false})"},
        {"fraction for an integer", R"({"Gold":2.5,"Level":1.0})"},
        {"integer out of range", R"({"Gold":2147483648,"Prop1":-2147483649,"Prop2":18446744073709551615})"},
        {"float out of range", R"({"downTime":1e39,"fastPos_x":-1e300})"},
        {"object for the list", R"({"unlockList":{"0":true}})"},
        {"array for a number", R"({"Gold":[1]})"},
    };
    const std::string defaults = SaveData{}.ToJson();
    for (auto& c : cases) EXPECT_EQ(MustRead(c.text).ToJson(), defaults) << c.what;

    SaveData some = MustRead(R"({"Gold":77,"downTime":2})");
    EXPECT_EQ(some.Gold, 77);
    EXPECT_EQ(some.downTime, 2.0f);  // a whole number is a fine float
    EXPECT_EQ(some.fastPos_x, -256.0f);
    // Both ends of the int32 range are still accepted; the cases above lie just outside it.
    EXPECT_EQ(MustRead(R"({"Gold":2147483647,"Prop1":-2147483648})").Prop1, INT32_MIN);
}

TEST(SaveData, UnlockEntriesThatAreNotBooleansReadAsFalse) {
    SaveData d = MustRead(R"({"unlockList":[true,false,1,"true",null,[true],{},true]})");
    // Eight entries in, eight out: a bad entry becomes false instead of being dropped, so later
    // entries keep their index.
    EXPECT_EQ(d.unlockList, (std::vector<bool>{true, false, false, false, false, false, false, true}));
    EXPECT_TRUE(MustRead(R"({"unlockList":[]})").unlockList.empty());
}

TEST(SaveData, TextThatIsNotARecordIsRefusedWithoutThrowing) {
    // The reason expected for this text is "not a JSON object", so all 100000 levels have to parse
    // before the outer array is turned down. A depth limit or a recursive parser running out of
    // stack would fail here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"garbage", "saveData", "not valid JSON"},
        {"truncated", R"({"Gold":1,"unlockList":[true,)", "not valid JSON"},
        {"trailing garbage", R"({"Gold":1} x)", "not valid JSON"},
        {"invalid UTF-8", "{\"Gold\":1,\"x\":\"\xff\"}", "not valid JSON"},
        {"array", "[1,2]", "not a JSON object"},
        {"string", R"("{\"Gold\":1}")", "not a JSON object"},
        {"number", "42", "not a JSON object"},
        {"deeply nested", deep, "not a JSON object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::optional<SaveData> d;
        EXPECT_NO_THROW(d = SaveData::FromJson(c.text, &error));
        EXPECT_FALSE(d.has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The error pointer may be left out, and a refusal must cope with having nowhere to put
        // its reason.
        EXPECT_NO_THROW(SaveData::FromJson(c.text));
    }
    // Deep nesting inside an unknown member does not stop the record from reading.
    EXPECT_EQ(MustRead("{\"Gold\":3,\"x\":" + deep + "}").Gold, 3);
}

}  // namespace
