/*
 * Drives AudioSource components in a World against the null backend, whose history and active
 * voices show what each call really started or stopped. World::Step moves the backend's clock, so
 * sounds run out in game time; some tests advance the clock directly instead. Most clips are made
 * up from a path and a length, and one test writes a real WAV file to follow a clip from its
 * template name through the resource store. Backend and resources are declared before the world
 * that points to them, so they are still alive when it is torn down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"

using namespace eng;

namespace {

// No file or samples stand behind the clip; the null backend needs only the path for its history
// and the length for its clock.
std::shared_ptr<AudioClip> FakeClip(const std::string& path, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->length = seconds;
    return c;
}

// 16-bit mono PCM at 8 kHz of silence.
void WriteWav(const std::filesystem::path& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    // Numbers are written in the machine's own byte order, which matches WAV on a little-endian
    // host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = uint32_t(samples) * 2;
    out.write("RIFF", 4);
    // 36 is what follows the size field before the samples: 4 bytes of "WAVE", 24 of format chunk
    // and 8 of data header.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes a second: 8000 samples of 2 bytes each.
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < samples; ++i) u16(0);
}

}  // namespace

TEST(AudioSource, MusicSourcePlaysOnTheMusicChannelAndStopsOnlyItsOwnMusic) {
    NullAudio audio;  // outlives the world, whose teardown stops what still plays
    World w;
    w.audio = &audio;
    auto* bgm = w.CreateObject("Audio")->AddComponent<AudioSource>();
    bgm->music = true;
    bgm->loop = true;
    bgm->clip = FakeClip("bgm2.wav", 10);
    bgm->Play();
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_TRUE(audio.History()[0].music);
    EXPECT_TRUE(audio.History()[0].loop);
    EXPECT_TRUE(bgm->IsPlaying());

    auto* title = w.CreateObject("Title")->AddComponent<AudioSource>();
    title->music = true;
    title->clip = FakeClip("login.wav", 10);
    title->Play();
    // There is one music channel, so the title's track has pushed this one out although nobody
    // stopped it.
    EXPECT_FALSE(bgm->IsPlaying());
    bgm->Stop();  // the music is no longer its own: leave it
    EXPECT_EQ(audio.MusicPath(), "login.wav");
    title->Stop();
    EXPECT_EQ(audio.MusicPath(), "");
}

TEST(AudioSource, EffectsReplaceTheirOwnVoiceButOneShotsOverlap) {
    NullAudio audio;
    World w;
    w.audio = &audio;
    auto* src = w.CreateObject("Soldier")->AddComponent<AudioSource>();
    src->clip = FakeClip("pop.wav", 0.5);
    src->Play();
    src->Play();
    // A source remembers the voice of its last Play and ends it before starting the next.
    EXPECT_EQ(audio.ActiveEffects(), 1) << "Play restarts, it does not stack";
    src->PlayOneShot(FakeClip("dodge.wav", 0.5));
    src->PlayOneShot(FakeClip("dodge.wav", 0.5));
    // One voice from Play and two one-shots; the replaced voice is gone from this count but stays
    // in the history as a fourth entry.
    EXPECT_EQ(audio.ActiveEffects(), 3);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(audio.History().size(), 4u);
    EXPECT_FALSE(audio.History()[3].music);

    // Past the 0.5 s of each clip, so the voices have ended and the next part starts from silence.
    audio.Advance(0.6);
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    src->PlayOneShot(FakeClip("dodge.wav", 0.5));
    src->Stop();
    // Stop ends the one-shot as well as the source's own voice.
    EXPECT_EQ(audio.ActiveEffects(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsAtTheFirstFrameAndDestructionSilences) {
    NullAudio audio;
    World w;
    w.audio = &audio;
    auto* obj = w.CreateObject("Hit");
    auto* src = obj->AddComponent<AudioSource>();
    src->clip = FakeClip("explodemini.wav", 2);
    // Set after the component was added but before the first step, which is when it is read;
    // adding the component plays nothing.
    src->playOnAwake = true;
    EXPECT_TRUE(audio.History().empty());
    w.Step();
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_EQ(audio.History()[0].path, "explodemini.wav");
    w.Destroy(obj);
    // The 2 s clip is only two steps old by now, so silence here comes from the destruction and
    // not from the clip's end.
    w.Step();
    EXPECT_EQ(audio.ActiveEffects(), 0);
}

TEST(AudioSource, LoopingEffectStartsAgainWhenItRunsOut) {
    NullAudio audio;
    World w;
    w.audio = &audio;
    auto* src = w.CreateObject("Engine")->AddComponent<AudioSource>();
    // 0.25 s is 15 steps, so the clip runs out about four times in 66 steps. PlayEffect takes no
    // loop flag; the source itself starts the sound again, and each restart shows up as a new
    // history entry.
    src->clip = FakeClip("swish_4.wav", 0.25);
    src->loop = true;
    src->Play();
    for (int i = 0; i < 66; ++i) w.Step();  // 1.1 s of game time; the world moves the audio clock
    EXPECT_EQ(audio.History().size(), 5u);  // the first play and four restarts
    EXPECT_TRUE(src->IsPlaying());
}

TEST(AudioSource, WithoutABackendEverythingIsSilent) {
    // The world's audio pointer is left unset, so each call below must cope without a backend,
    // including the automatic start in the first step.
    World w;
    auto* src = w.CreateObject("Quiet")->AddComponent<AudioSource>();
    src->clip = FakeClip("btn.wav", 0.1f);
    src->playOnAwake = true;
    src->music = true;
    w.Step();
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_FALSE(src->IsPlaying());
    src->Stop();
}

TEST(AudioSource, TemplateClipIsLoadedThroughTheResourceStore) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(testing::TempDir()) / "velkaro_audiosource";
    fs::create_directories(root / "Sounds");
    // 4000 samples at 8 kHz are the 0.5 s expected below.
    WriteWav(root / "Sounds/pop.wav", 4000);
    Resources res(root.string());
    NullAudio audio;
    World w;
    w.audio = &audio;
    w.resources = &res;

    auto* src = w.CreateObject("Soldier")->AddComponent<AudioSource>();
    // The template names the clip relative to the resource root and without an extension; the
    // store finds pop.wav for it.
    src->Load({{"clip", "Sounds/pop"}, {"music", false}, {"loop", false}, {"playOnAwake", true}});
    ASSERT_TRUE(src->clip);
    EXPECT_FLOAT_EQ(src->clip->length, 0.5f);
    w.Step();
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_EQ(audio.History()[0].path, src->clip->path);

    log::Capture cap;
    log::SetStderr(false);
    auto* missing = w.CreateObject("Other")->AddComponent<AudioSource>();
    // A missing clip leaves the source without one and names it in the log, rather than failing
    // the load.
    missing->Load({{"clip", "Sounds/nothing"}});
    log::SetStderr(true);
    EXPECT_FALSE(missing->clip);
    EXPECT_TRUE(cap.Contains("Sounds/nothing"));
    fs::remove_all(root);
}
