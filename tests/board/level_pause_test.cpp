// The level's pause on its own: a set of named holders (this program links no engine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelPause.h"

namespace {

using H = PauseHolder;

std::string Names(const LevelPause& p) {
    std::string s;
    for (H h : p.Holders()) s += (s.empty() ? "" : " ") + std::string(PauseHolderName(h));
    return s;
}

TEST(LevelPause, TheLevelIsFreeOnlyWhenTheLastHolderLetsGo) {
    // The video that ends under the pause panel: its release must not free the level.
    LevelPause p;
    EXPECT_FALSE(p.Held());
    EXPECT_TRUE(p.Hold(H::Video)) << "the first hold stops the level";
    EXPECT_FALSE(p.Hold(H::Panel)) << "a second holder finds it stopped";
    EXPECT_EQ(Names(p), "panel video");
    EXPECT_FALSE(p.Release(H::Video)) << "the panel still holds";
    EXPECT_TRUE(p.Held());
    EXPECT_TRUE(p.HeldBy(H::Panel));
    EXPECT_FALSE(p.HeldBy(H::Video));
    EXPECT_TRUE(p.Release(H::Panel)) << "the last one frees it";
    EXPECT_FALSE(p.Held());
    EXPECT_EQ(Names(p), "");
}

TEST(LevelPause, AHoldIsOneHoldHoweverOftenItIsTakenAndReleasingNothingFreesNothing) {
    struct Step {
        enum { hold, release } op;
        H who;
        bool answer;  // what Hold or Release says
        bool held;    // whether the level is held after it
    };
    const std::vector<Step> steps = {
        {Step::release, H::Video, false, false},  // nobody held: no "free now" to act on
        {Step::hold, H::Video, true, true},
        {Step::hold, H::Video, false, true},
        {Step::hold, H::CycleNotice, false, true},
        {Step::release, H::Gallery, false, true},  // never held
        {Step::release, H::Video, false, true},    // once is enough, the notice still holds
        {Step::release, H::Video, false, true},
        {Step::release, H::CycleNotice, true, false},
        {Step::release, H::CycleNotice, false, false},
        {Step::hold, H::Count, false, false},  // not a holder
        {Step::release, H::Count, false, false},
    };
    LevelPause p;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const bool answer = s.op == Step::hold ? p.Hold(s.who) : p.Release(s.who);
        EXPECT_EQ(answer, s.answer) << "step " << i;
        EXPECT_EQ(p.Held(), s.held) << "step " << i;
    }
}

TEST(LevelPause, EveryHolderHasItsOwnNameAndAllMayHoldTogether) {
    LevelPause p;
    std::vector<std::string> names;
    for (int i = 0; i < int(H::Count); ++i) {
        p.Hold(H(i));
        names.emplace_back(PauseHolderName(H(i)));
    }
    EXPECT_EQ(Names(p), "panel video cycleNotice gallery upgrade teach");
    for (int i = int(H::Count); i-- > 1;) EXPECT_FALSE(p.Release(H(i))) << names[size_t(i)];
    EXPECT_TRUE(p.Release(H::Panel));
}

}  // namespace
