// The small framework components: the camera fit, timed self-removal and the audio manager.
#include "FrameworkTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/AudioManager.h"
#include "framework/CameraSet.h"
#include "framework/DestroyObj.h"

namespace {
class Components : public FrameworkTestWorld {};
}  // namespace

TEST_F(Components, CameraFitKeepsTheReferenceWidth) {
    // The size is base x (refW / refH) / (w / h), with base 9, or 10 for 750x1334. For 1080x1920
    // that is 9 x 1.7778 / 0.5625 = 28.444; where the screen has the reference's shape it is the
    // base itself.
    struct Case {
        int w, h;
        float refW, refH, size;
    };
    const Case cases[] = {
        {1080, 1920, 2560, 1440, 28.444445f},
        {750, 1334, 2560, 1440, 31.620741f},  // the one screen with base size 10
        {1920, 1080, 2560, 1440, 9.0f},
        {1334, 750, 2560, 1440, 9.0f * (2560.0f / 1440.0f) / (1334.0f / 750.0f)},  // turned: base 9
        {1125, 2436, 1125, 2436, 9.0f},  // the game's own screen with the world's reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Screen and reference must be set before the first step, which does the fit. As a
        // component fits only once, each case makes a new object.
        w.screenWidth = c.w;
        w.screenHeight = c.h;
        eng::GameObject* obj = w.CreateObject("Main Camera");
        auto* cam = obj->AddComponent<eng::Camera>();
        auto* fit = obj->AddComponent<CameraSet>();
        fit->initWidth = c.refW;
        fit->initHeight = c.refH;
        Steps(1);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(fit->initOrthoSize, c.w == 750 && c.h == 1334 ? 10.0f : 9.0f);
        w.screenWidth = 640;  // fitted once: a later change of screen is not followed
        Steps(1);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        w.Destroy(obj);
        Steps(1);
    }
}

TEST_F(Components, CameraSetStartsFromTheLandscapeReferenceAndReadsTheTemplate) {
    // Built without a world, so it shows the bare defaults; the template below replaces them with
    // the portrait reference.
    CameraSet fresh;
    EXPECT_EQ(fresh.initWidth, 2560);
    EXPECT_EQ(fresh.initHeight, 1440);
    auto* cam = res.Instantiate(w, "World/Camera", nullptr);
    auto* fit = cam->GetComponent<CameraSet>();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->initWidth, 1125);
    EXPECT_EQ(fit->initHeight, 2436);
}

TEST_F(Components, DestroyObjRemovesItsObjectTimerSecondsAfterTheFirstFrame) {
    auto* obj = w.CreateObject("fx");
    obj->AddComponent<DestroyObj>()->timer = 0.5f;
    // The Ref gives null once the object is gone, where the raw pointer would dangle.
    eng::Ref<eng::GameObject> ref(obj);
    Steps(30);  // first frame at step 1, so 0.5 s later is step 31
    EXPECT_TRUE(ref.Get());
    Steps(1);
    EXPECT_FALSE(ref.Get());
}

TEST_F(Components, MusicRestartsOnEveryPlayAndEffectsOverlapOnPlayersOfTheirOwn) {
    eng::GameObject* obj = w.CreateObject("AudioManager");
    obj->AddComponent<eng::AudioSource>();
    auto* am = obj->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), am);
    am->Init();
    am->PlayBGM("bgm2", true);
    am->PlayBGM("bgm2", true);
    // Playing the same track twice leaves two entries, so the second call starts it again and is
    // not ignored.
    ASSERT_EQ(audio.History().size(), 2u);
    EXPECT_TRUE(audio.History()[1].music);
    EXPECT_TRUE(audio.History()[1].loop);
    EXPECT_NE(audio.MusicPath().find("Sounds/bgm2"), std::string::npos);

    auto players = [&] {
        int n = 0;
        // rfind with position 0 tests for the prefix only, and each matching live object adds 1.
        for (auto* o : w.Roots()) n += o->Name().rfind("Effect_", 0) == 0 && !o->IsDestroyed();
        return n;
    };
    for (int i = 0; i < 3; ++i) am->PlaEffect("mark_02");
    EXPECT_EQ(players(), 3);
    EXPECT_EQ(audio.ActiveEffects(), 3);
    std::string file = audio.History().back().path;
    float length = audio.Load(file)->length;
    // A length of zero would make the wait below prove nothing.
    ASSERT_GT(length, 0);
    // At 60 steps a second the cast drops the fraction, so two more steps are added: 0.51 s is
    // 30.6 steps, cut to 30, and 32 are run.
    int steps = int(length * 60.0f) + 2;
    Steps(steps);
    EXPECT_EQ(players(), 0);  // each player goes with its sound

    am->PlaEffect("no_such_sound");  // logged; nothing plays, nothing is left behind
    EXPECT_EQ(players(), 0);
}

TEST_F(Components, OnePassMusicStopsAtItsEnd) {
    eng::GameObject* obj = w.CreateObject("AudioManager");
    obj->AddComponent<eng::AudioSource>();
    auto* am = obj->AddComponent<AudioManager>();
    am->Init();
    // Not looped, so the music has to end by itself once its length has passed; the steps below
    // are counted as in the test above.
    am->PlayBGM("btn", false);
    EXPECT_TRUE(audio.MusicPlaying());
    float length = audio.Load(audio.History().back().path)->length;
    Steps(int(length * 60.0f) + 2);
    EXPECT_FALSE(audio.MusicPlaying());
}
