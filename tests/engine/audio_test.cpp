/*
 * Checks the two audio backends against sound files that the tests build byte by byte. The chunk
 * and page helpers return byte builders that nest into whole RIFF or Ogg files, the fixture writes
 * these to a temporary directory, and a backend loads them by path. NullAudio takes a clip's
 * length from its header and ends sounds by a clock that moves only through Advance, so its tests
 * can state exact times. MixerAudio runs on a real SDL driver, so its tests use long tones and
 * skip when no device opens. The SDL driver is chosen through the environment, which has to be set
 * before a MixerAudio is made.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>

#include "engine/audio/AudioBackend.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;
using eng::AudioClip;
using eng::MixerAudio;
using eng::NullAudio;

namespace {

// Little-endian byte builder for hand-made RIFF files.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& Tag(const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i]));
        return *this;
    }
    // Takes the low 16 bits of x, low byte first: 0xFFFE becomes FE FF.
    Bytes& U16(uint32_t x) {
        for (int i = 0; i < 2; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& U32(uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& Zeros(size_t n) {
        v.resize(v.size() + n, 0);
        return *this;
    }
    // Copies the bytes of o behind those already here, so a finished chunk can be nested in a
    // larger one.
    Bytes& Append(const Bytes& o) {
        for (uint8_t b : o.v) v.push_back(b);
        return *this;
    }
};

// Builds a plain 16-byte fmt chunk, 24 bytes with its tag and size. The frame size and byte rate
// are derived: 2 channels of 16 bits give 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
// Nothing is checked, so zero channels, a zero rate or 12 bits can be written on purpose.
Bytes Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    const uint16_t align = uint16_t(channels * bits / 8);
    b.Tag("fmt ").U32(16).U16(format).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    return b;
}

// The declared size and the bytes really present are separate, so a chunk can claim more than the
// file holds. No pad byte is added after an odd size. The Ogg cases also use this as filler for a
// page body: Data(0, 300) is 308 bytes.
Bytes Data(uint32_t declared, size_t present) {
    Bytes b;
    b.Tag("data").U32(declared).Zeros(present);
    return b;
}

// The RIFF size is counted from the bytes really appended, plus 4 for the WAVE tag, so it stays
// right even when a chunk inside lies about its own size.
Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    for (const Bytes& c : chunks) body.Append(c);
    Bytes b;
    b.Tag("RIFF").U32(uint32_t(4 + body.v.size())).Tag("WAVE").Append(body);
    return b;
}

// One Ogg page holding `body` as one packet (the CRC is not checked by the header reader).
Bytes OggPage(uint64_t granule, uint32_t serial, const Bytes& body) {
    Bytes b;
    // After the tag come the version and flag bytes, the 64-bit granule as two halves with the low
    // one first, the stream serial, then a zero page number and a zero CRC.
    b.Tag("OggS").Zeros(2).U32(uint32_t(granule)).U32(uint32_t(granule >> 32)).U32(serial).U32(0).U32(0);
    size_t left = body.v.size();
    Bytes lacing;
    // Splits the body length into segments of up to 255 bytes; a value below 255 ends the packet.
    // 308 bytes give 255, 53. A length that is an exact multiple of 255, or zero, needs a closing
    // 0, which is why the loop runs at least once and tests the value just pushed.
    do {
        lacing.v.push_back(uint8_t(std::min<size_t>(left, 255)));
        left -= std::min<size_t>(left, 255);
    } while (lacing.v.back() == 255);
    // The segment count is a single byte, so a body may have at most 65024 bytes. The largest one
    // used here, 60008 bytes, takes 236 segments.
    b.v.push_back(uint8_t(lacing.v.size()));
    return b.Append(lacing).Append(body);
}
// The Vorbis identification packet.
Bytes VorbisId(uint8_t channels, uint32_t rate, uint32_t version = 0) {
    Bytes b;
    b.v.push_back(1);
    for (char c : std::string("vorbis")) b.v.push_back(uint8_t(c));
    b.U32(version).Zeros(0);
    b.v.push_back(channels);
    // The 14 zeros fill the bitrate, block size and framing fields and bring the packet to its
    // full 30 bytes. The cases built on it expect a length all the same, so the reader must not
    // depend on those fields.
    b.U32(rate).Zeros(14);
    return b;
}
Bytes Ogg(std::initializer_list<Bytes> pages) {
    Bytes b;
    for (const Bytes& p : pages) b.Append(p);
    return b;
}

// 16-bit mono PCM tone, for the mixer, which really decodes.
Bytes ToneWav(double seconds, uint32_t rate = 22050) {
    // The sample count is cut to a whole number: 3 s at 22050 Hz is 66150 samples, or 132300
    // bytes.
    const size_t n = size_t(seconds * rate);
    Bytes samples;
    // Each sample goes through int16_t first, so negative values keep their two's complement bits
    // when written as unsigned. The peak of 8000 stays well inside the 16-bit range.
    for (size_t i = 0; i < n; ++i)
        samples.U16(uint16_t(int16_t(8000 * std::sin(double(i) * 2 * std::numbers::pi * 440.0 / rate))));
    // Built by hand because Data can only write zeros as its payload.
    Bytes data;
    data.Tag("data").U32(uint32_t(samples.v.size())).Append(samples);
    return Riff({Fmt(1, 1, rate, 16), data});
}

// Gives each test its own directory and the helpers to fill it and to move a backend's clock.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's files.
        dir_ = fs::temp_directory_path() / ("velkaro_audio_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        eng::log::SetStderr(false);
    }
    void TearDown() override {
        eng::log::SetStderr(true);
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Returns the full path, as Load wants it. The stream closes on return, so the file is
    // complete before the caller can load it. A second write under the same name replaces the
    // first.
    std::string Write(const std::string& name, const Bytes& b) {
        const std::string path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.v.data()), std::streamsize(b.v.size()));
        return path;
    }
    // Steps the clock as the game does, in 1/60 s frames.
    static void Run(eng::AudioBackend& a, double seconds) {
        // Rounding keeps a product that lands just below a whole number from losing a frame: 0.15
        // s is 9 steps.
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) a.Advance(1.0 / 60);
    }

    fs::path dir_;
};

struct WavCase {
    const char* name;
    Bytes file;
    std::optional<float> length;  // nullopt: must be refused
};

TEST_F(AudioTest, WavLengthFromHeaderAndRefusalOfBadFiles) {
    Bytes extensible;  // 16-bit stereo PCM as WAVE_FORMAT_EXTENSIBLE
    extensible.Tag("fmt ").U32(40).U16(0xFFFE).U16(2).U32(44100).U32(44100 * 4).U16(4).U16(16);
    // The 22 counts the bytes that follow it: valid bits, channel mask and a 16-byte sub-format.
    // The real format, 1 for PCM, is in the first two bytes of that sub-format, since the format
    // field itself only says "extensible".
    extensible.U16(22).U16(16).U32(3).U16(1).Zeros(14);
    Bytes oddList;  // an odd-sized chunk before fmt must be skipped with its pad byte
    oddList.Tag("LIST").U32(3).Zeros(4);
    Bytes hugeJunk;  // a chunk claiming 4 GB
    // Adding the 8 header bytes to this size in 32 bits would wrap round to 7, so a reader must
    // not step through the file that way.
    hugeJunk.Tag("junk").U32(0xFFFFFFFFu).Zeros(8);
    Bytes fmtCut = Fmt(1, 1, 22050, 16);
    // Leaves the tag, a size that still says 16, and only 6 bytes of the body, so the cut falls
    // inside the sample rate.
    fmtCut.v.resize(14);
    Bytes garbage;
    for (const char c : std::string("this is not a sound at all, just text")) garbage.v.push_back(uint8_t(c));

    // WAV lengths are whole frames over the rate. truncatedData counts the 22050 bytes present,
    // not the 88200 declared: 22050 / 44100 = 0.5 s. partialFrame has 403 bytes at 4 a frame, so
    // 100 frames at 1000 Hz make 0.1 s; counting the loose 3 bytes would give 0.10075 and miss the
    // tolerance. For Ogg, a granule of all ones means that no packet ends on that page, so
    // oggLastPageOpen falls back to 250 / 1000 = 0.25 s, and oggOtherStreamLast must pass over the
    // 900000 of serial 8 and use 500.
    const std::vector<WavCase> cases = {
        {"mono16", Riff({Fmt(1, 1, 22050, 16), Data(44100, 44100)}), 1.0f},
        {"stereo16", Riff({Fmt(1, 2, 44100, 16), Data(17640, 17640)}), 0.1f},
        {"mono8", Riff({Fmt(1, 1, 8000, 8), Data(4000, 4000)}), 0.5f},
        {"float32", Riff({Fmt(3, 1, 48000, 32), Data(96000, 96000)}), 0.5f},
        {"extensible", Riff({extensible, Data(44100 * 4, 44100 * 4)}), 1.0f},
        {"oddChunkFirst", Riff({oddList, Fmt(1, 1, 22050, 16), Data(22050, 22050)}), 0.5f},
        {"dataBeforeFmt", Riff({Data(22050, 22050), Fmt(1, 1, 22050, 16)}), 0.5f},
        {"truncatedData", Riff({Fmt(1, 1, 22050, 16), Data(88200, 22050)}), 0.5f},
        {"partialFrame", Riff({Fmt(1, 2, 1000, 16), Data(403, 403)}), 0.1f},
        {"emptyData", Riff({Fmt(1, 1, 22050, 16), Data(0, 0)}), 0.0f},
        {"empty", Bytes{}, std::nullopt},
        {"garbage", garbage, std::nullopt},
        {"headerOnly", Riff({}), std::nullopt},
        {"fmtCut", Riff({fmtCut}), std::nullopt},
        {"noData", Riff({Fmt(1, 1, 22050, 16)}), std::nullopt},
        {"noFmt", Riff({Data(100, 100)}), std::nullopt},
        {"hugeChunk", Riff({Fmt(1, 1, 22050, 16), hugeJunk}), std::nullopt},
        {"zeroChannels", Riff({Fmt(1, 0, 22050, 16), Data(100, 100)}), std::nullopt},
        {"zeroRate", Riff({Fmt(1, 1, 0, 16), Data(100, 100)}), std::nullopt},
        {"bits12", Riff({Fmt(1, 1, 22050, 12), Data(100, 100)}), std::nullopt},
        {"adpcm", Riff({Fmt(2, 1, 22050, 4), Data(100, 100)}), std::nullopt},
        // Ogg Vorbis: the rate from the identification header, the frames from the last page's granule.
        {"oggMono",
         Ogg({OggPage(0, 7, VorbisId(1, 22050)), OggPage(~0ull, 7, Data(0, 300)), OggPage(11025, 7, Data(0, 40))}),
         0.5f},
        {"oggLastPageOpen",
         Ogg({OggPage(0, 7, VorbisId(2, 1000)), OggPage(250, 7, Data(0, 9)), OggPage(~0ull, 7, Data(0, 9))}), 0.25f},
        {"oggOtherStreamLast",
         Ogg({OggPage(0, 7, VorbisId(1, 1000)), OggPage(500, 7, Data(0, 9)), OggPage(900000, 8, Data(0, 9))}), 0.5f},
        {"oggLongPages", Ogg({OggPage(0, 7, VorbisId(1, 1000)), OggPage(2000, 7, Data(0, 60000))}), 2.0f},
        {"oggHeadersOnly", Ogg({OggPage(0, 7, VorbisId(1, 22050))}), 0.0f},
        {"oggNotVorbis", Ogg({OggPage(0, 7, Bytes{}.Tag("Opus").Tag("Head").Zeros(11)), OggPage(480, 7, Data(0, 9))}),
         std::nullopt},
        {"oggVersion1", Ogg({OggPage(0, 7, VorbisId(1, 22050, 1)), OggPage(480, 7, Data(0, 9))}), std::nullopt},
        {"oggZeroRate", Ogg({OggPage(0, 7, VorbisId(1, 0)), OggPage(480, 7, Data(0, 9))}), std::nullopt},
        {"oggCut", Bytes{}.Tag("OggS").Zeros(30), std::nullopt},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            Write(std::string(c.name) + (std::string_view(c.name).starts_with("ogg") ? ".ogg" : ".wav"), c.file);
        // A new backend and a new capture for each case, so the log lines counted below belong to
        // this file alone.
        NullAudio audio;
        eng::log::Capture log;
        auto clip = audio.Load(path);
        // Tests whether a length is expected, not its value: emptyData and oggHeadersOnly expect 0
        // and must still give a clip.
        if (c.length) {
            ASSERT_NE(clip, nullptr);
            EXPECT_NEAR(clip->length, *c.length, 1e-4);
            EXPECT_EQ(clip->path, path);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(clip, nullptr);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].first, eng::log::Level::Error);
            EXPECT_TRUE(log.Contains(path));
        }
    }
}

TEST_F(AudioTest, MissingFileIsNullWithOneErrorAndLoadsAreCached) {
    NullAudio audio;
    const std::string missing = (dir_ / "nope.wav").string();
    eng::log::Capture log;
    EXPECT_EQ(audio.Load(missing), nullptr);
    EXPECT_EQ(audio.Load(missing), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);  // a sound missing on every move must not flood the log
    EXPECT_TRUE(log.Contains(missing));
    // Nothing is played or recorded for a missing sound.
    EXPECT_EQ(audio.PlayEffect(nullptr), 0);
    audio.PlayMusic(nullptr, true);
    EXPECT_TRUE(audio.History().empty());

    const std::string good = Write("good.wav", Riff({Fmt(1, 1, 22050, 16), Data(100, 100)}));
    // Compares pointers: the second load must hand back the same clip object, not an equal copy.
    EXPECT_EQ(audio.Load(good), audio.Load(good));
}

TEST_F(AudioTest, NullEffectsOverlapAndEndByTheClock) {
    NullAudio audio;
    auto clip = audio.Load(Write("half.wav", Riff({Fmt(1, 1, 22050, 16), Data(22050, 22050)})));  // 0.5 s
    auto other = audio.Load(Write("tenth.wav", Riff({Fmt(1, 1, 1000, 16), Data(200, 200)})));     // 0.1 s
    ASSERT_TRUE(clip && other);

    const int a = audio.PlayEffect(clip);
    const int b = audio.PlayEffect(clip);  // the same sound again does not cut the first off
    Run(audio, 0.2);
    const int c = audio.PlayEffect(clip);
    const int d = audio.PlayEffect(other);
    // Voice numbers are positive and rise with each play, which leaves 0 free to mean that nothing
    // was played.
    EXPECT_TRUE(a > 0 && b > a && c > b && d > c);
    EXPECT_EQ(audio.ActiveEffects(), 4);

    // The short clip began at 0.2 and lasts 0.1 s, so it ended at 0.3. The other three run at
    // least until 0.5.
    Run(audio, 0.15);  // t = 0.35: the short one is over
    EXPECT_TRUE(audio.EffectPlaying(a) && audio.EffectPlaying(b) && audio.EffectPlaying(c));
    EXPECT_FALSE(audio.EffectPlaying(d));
    audio.StopEffect(b);
    EXPECT_FALSE(audio.EffectPlaying(b));
    EXPECT_TRUE(audio.EffectPlaying(a));

    Run(audio, 0.25);  // t = 0.6: the two from t = 0 are over, the one from t = 0.2 is not
    EXPECT_FALSE(audio.EffectPlaying(a));
    EXPECT_TRUE(audio.EffectPlaying(c));
    // Reaches t = 0.8, past the last end at 0.2 + 0.5 = 0.7.
    Run(audio, 0.2);
    EXPECT_EQ(audio.ActiveEffects(), 0);
    audio.StopEffect(12345);  // unknown voices are ignored

    // The history lists plays in the order they were asked for. Voices that ended or were stopped
    // stay in it, and stopping an unknown voice adds nothing.
    ASSERT_EQ(audio.History().size(), 4u);
    EXPECT_EQ(audio.History()[0].path, clip->path);
    EXPECT_FALSE(audio.History()[0].music);
    // The time is a sum of 1/60 s steps, so it is compared with a tolerance.
    EXPECT_NEAR(audio.History()[2].atTime, 0.2, 1e-9);
    EXPECT_EQ(audio.History()[3].path, other->path);
    EXPECT_NEAR(audio.Now(), 0.8, 1e-9);

    // The clock never runs backwards, nor turns into NaN.
    audio.Advance(-5);
    audio.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR(audio.Now(), 0.8, 1e-9);
}

TEST_F(AudioTest, NullMusicRestartsReplacesLoopsAndPlaysOnce) {
    NullAudio audio;
    auto one = audio.Load(Write("one.wav", Riff({Fmt(1, 1, 1000, 16), Data(2000, 2000)})));  // 1 s
    auto two = audio.Load(Write("two.wav", Riff({Fmt(1, 1, 1000, 16), Data(2000, 2000)})));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(audio.MusicPath(), "");
    EXPECT_FALSE(audio.MusicPlaying());

    audio.PlayMusic(one, false);
    Run(audio, 0.8);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.PlayMusic(one, false);  // the same track again starts over
    // Had the second call not started the track over, it would now be at 1.6 s and finished.
    Run(audio, 0.8);
    EXPECT_TRUE(audio.MusicPlaying());
    Run(audio, 0.4);
    EXPECT_FALSE(audio.MusicPlaying());  // one pass only
    // A track that ends by itself keeps its path; StopMusic and a null track clear it.
    EXPECT_EQ(audio.MusicPath(), one->path);

    audio.PlayMusic(two, true);
    EXPECT_EQ(audio.MusicPath(), two->path);
    // Five lengths of the 1 s track, so only looping can keep it playing.
    Run(audio, 5);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.PlayMusic(one, true);  // replaces
    EXPECT_EQ(audio.MusicPath(), one->path);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(audio.MusicPath(), "");

    audio.PlayMusic(two, true);
    audio.PlayMusic(nullptr, true);  // a missing track silences the old one rather than keeping it
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(audio.MusicPath(), "");

    // Five plays count: one, one, two, one, two. StopMusic and the null track leave no entry.
    // Entry 1 is the restart at 0.8 s, and entry 2 is the first looped play.
    ASSERT_EQ(audio.History().size(), 5u);
    EXPECT_TRUE(audio.History()[1].music);
    EXPECT_FALSE(audio.History()[1].loop);
    EXPECT_NEAR(audio.History()[1].atTime, 0.8, 1e-9);
    EXPECT_TRUE(audio.History()[2].loop);
}

TEST_F(AudioTest, NullHistoryKeepsTheNewestPlays) {
    NullAudio audio;
    auto clip = audio.Load(Write("a.wav", Riff({Fmt(1, 1, 1000, 16), Data(20, 20)})));
    ASSERT_TRUE(clip);
    // Ten plays more than the limit, 1 ms apart, so play number i is recorded at i ms.
    for (size_t i = 0; i < NullAudio::kHistoryLimit + 10; ++i) {
        audio.PlayEffect(clip);
        audio.Advance(0.001);
    }
    ASSERT_EQ(audio.History().size(), NullAudio::kHistoryLimit);
    // Plays 0 to 9 were dropped, so the oldest one left is number 10, at 0.010 s.
    EXPECT_NEAR(audio.History().front().atTime, 0.010, 1e-6);
}

TEST_F(AudioTest, HeadlessFactoryGivesTheNullBackend) {
    auto backend = eng::MakeAudioBackend(true);
    EXPECT_NE(dynamic_cast<NullAudio*>(backend.get()), nullptr);
}

// The mixer on SDL's dummy driver: real decoding and channel handling, no sound card needed.
class MixerTest : public AudioTest {
protected:
    // SDL reads the variable when it opens audio, so it is set here, before a test body makes its
    // MixerAudio.
    void SetUp() override {
        AudioTest::SetUp();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied at once, because the setenv that follows may invalidate the pointer getenv
        // returned.
        if (old) oldDriver_ = old;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (oldDriver_)
            ::setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        AudioTest::TearDown();
    }
    // Empty means the variable was not set at all, and TearDown then removes it rather than
    // setting it to an empty text.
    std::optional<std::string> oldDriver_;
};

TEST_F(MixerTest, LoadsAndPlaysOverlappingEffectsAndMusic) {
    MixerAudio audio;
    if (!audio.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    EXPECT_EQ(audio.DriverName(), "dummy");

    // Long enough that nothing ends on its own while the test runs, even under sanitizers.
    const std::string path = Write("tone.wav", ToneWav(3.0));
    auto clip = audio.Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 3.0, 0.01);
    EXPECT_EQ(audio.Load(path), clip);

    audio.PlayMusic(clip, true);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(audio.MusicPath(), path);

    // More effects than the starting channels: the pool grows, nothing is cut off, the music keeps going.
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(audio.PlayEffect(clip));
    // The 40 effects and the music each need a channel of their own.
    EXPECT_GE(audio.ChannelCount(), 41);
    for (size_t i = 0; i < voices.size(); ++i) {
        EXPECT_GT(voices[i], 0);
        if (i) {
            EXPECT_GT(voices[i], voices[i - 1]);
        }
        EXPECT_TRUE(audio.EffectPlaying(voices[i]));
    }
    EXPECT_TRUE(audio.MusicPlaying());

    // Voices are stopped and asked about by their own number, not by mixer channel, so stopping
    // one must leave its neighbour playing.
    audio.StopEffect(voices[3]);
    EXPECT_FALSE(audio.EffectPlaying(voices[3]));
    EXPECT_TRUE(audio.EffectPlaying(voices[4]));
    // A later effect reusing the freed channel does not make the stopped voice look alive again.
    const int again = audio.PlayEffect(clip);
    EXPECT_TRUE(audio.EffectPlaying(again));
    EXPECT_FALSE(audio.EffectPlaying(voices[3]));

    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(audio.MusicPath(), "");
    EXPECT_TRUE(audio.EffectPlaying(voices[4]));  // stopping the music leaves the effects alone
}

// The device opens beside start-up: the title music asked for at once, and its length, do not wait for it.
TEST_F(MixerTest, MusicAskedForWhileTheDeviceOpensPlaysOnceItIsOpen) {
    const std::string path = Write("tone.wav", ToneWav(3.0));
    MixerAudio audio;
    // Load and PlayMusic come before the first IsOpen call on purpose: a call to IsOpen here would
    // take away the early start this test is about. The checks up to the skip therefore hold
    // whether or not a device can be had.
    auto clip = audio.Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 3.0, 0.01);
    audio.PlayMusic(clip, true);
    EXPECT_EQ(audio.MusicPath(), path);
    EXPECT_TRUE(audio.MusicPlaying());
    if (!audio.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    audio.Advance(1.0 / 60);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_GT(audio.PlayEffect(clip), 0);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
}

// Nothing heard, nothing mixed: the dummy driver plays into nothing, and muted music is silent anywhere.
TEST_F(MixerTest, TheDeviceMixesOnlyWhileSomethingCanBeHeard) {
    // The disk driver writes its output to a file, so music on it counts as heard, while on the
    // dummy driver it does not. The output file goes into the test's directory and is removed with
    // it.
    for (const char* driver : {"dummy", "disk"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
        // Made inside the loop, after the variables are set, and destroyed at the end of each
        // pass, so every driver is opened afresh.
        MixerAudio audio;
        // A driver that SDL lacks can end in a fallback to another one, so the name is checked too
        // and the pass is left out if it differs.
        if (!audio.IsOpen() || audio.DriverName() != driver) continue;
        auto clip = audio.Load(Write("tone.wav", ToneWav(3.0)));
        ASSERT_NE(clip, nullptr);
        const bool heard = std::string(driver) != "dummy";
        audio.PlayMusic(clip, true);
        audio.Advance(1.0 / 60);
        EXPECT_EQ(audio.Mixing(), heard) << driver << ": the music alone";
        // The first volume is the music's, the second the effects'. Mixing is looked at only after
        // an Advance here, whereas PlayEffect below must turn it on without one.
        audio.SetVolumes(0, 1);
        audio.Advance(1.0 / 60);
        EXPECT_FALSE(audio.Mixing()) << driver << ": the music muted";
        EXPECT_TRUE(audio.MusicPlaying()) << driver << ": it waits where it was";
        const int voice = audio.PlayEffect(clip);
        // Unlike music, an effect has to be mixed on the dummy driver as well.
        EXPECT_TRUE(audio.Mixing()) << driver << ": an effect is heard at once";
        audio.Advance(1.0 / 60);
        EXPECT_TRUE(audio.Mixing()) << driver << ": while it plays";
        audio.StopEffect(voice);
        audio.Advance(1.0 / 60);
        EXPECT_FALSE(audio.Mixing()) << driver << ": once it is over";
        audio.SetVolumes(1, 1);
        audio.Advance(1.0 / 60);
        EXPECT_EQ(audio.Mixing(), heard) << driver << ": the music back";
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(MixerTest, VolumesActAtOnceOnTheMusicAndEveryEffectChannelAlsoNewOnes) {
    MixerAudio audio;
    audio.SetVolumes(0.25f, 0.5f);  // most likely while the device is still opening
    if (!audio.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    auto clip = audio.Load(Write("tone.wav", ToneWav(3.0)));
    ASSERT_NE(clip, nullptr);
    audio.PlayMusic(clip, true);
    // Passing -1 reads a channel's volume without changing it. With SDL's maximum of 128, 0.25
    // gives 32 for the music and 0.5 gives 64 for the effects.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);     // the music's channel, while it plays
    for (int i = 0; i < 40; ++i) audio.PlayEffect(clip);  // more than the channels there were
    // Starts at 1, since channel 0 is the music's. Channels added while the 40 effects were
    // started must have the effects volume too.
    for (int ch = 1; ch < audio.ChannelCount(); ++ch) EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2) << ch;
    // Values above 1 are held at 1, and NaN counts as 0. The channels themselves must follow
    // without an Advance.
    audio.SetVolumes(2.0f, std::nanf(""));
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(7, -1), 0);
}

TEST_F(MixerTest, MissingAndForeignClipsAreRefusedCleanly) {
    MixerAudio audio;
    if (!audio.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    const std::string missing = (dir_ / "missing.wav").string();
    // A valid RIFF file with a format but no data chunk, so it opens and fails only when its
    // content is read.
    const std::string garbage = Write("garbage.wav", Riff({Fmt(1, 1, 22050, 16)}));
    eng::log::Capture log;
    EXPECT_EQ(audio.Load(missing), nullptr);
    EXPECT_EQ(audio.Load(garbage), nullptr);
    EXPECT_TRUE(log.Contains(missing));
    EXPECT_TRUE(log.Contains(garbage));

    // A clip from another backend carries no mixer data: refused, never dereferenced.
    NullAudio null;
    auto foreign = null.Load(Write("tone.wav", ToneWav(0.1)));
    ASSERT_NE(foreign, nullptr);
    // Drops the lines from the failed loads, so the two counted at the end are one for each
    // refused play.
    log.Clear();
    EXPECT_EQ(audio.PlayEffect(foreign), 0);
    audio.PlayMusic(foreign, true);
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The header reading of the null backend and SDL's decoder must agree on every shipped sound, or headless
// runs would end effects at other times than the game does.
TEST_F(MixerTest, ShippedSoundsHaveTheSameLengthInBothBackends) {
    const fs::path sounds = fs::path(VELKARO_ASSET_DIR) / "Sounds";
    if (!fs::is_directory(sounds)) GTEST_SKIP() << "no " << sounds;
    MixerAudio mixer;
    if (!mixer.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    NullAudio null;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(sounds)) {
        // Other files in the directory are passed over; the extension must match in lower case.
        if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        auto a = null.Load(entry.path().string());
        auto b = mixer.Load(entry.path().string());
        ASSERT_TRUE(a && b);
        // Without a lower bound, two backends that both reported 0 would count as agreeing.
        EXPECT_GT(a->length, 0.02f);
        EXPECT_NEAR(a->length, b->length, 0.002);
        ++checked;
    }
    // Keeps the test from passing when the directory exists but holds no sound that was compared.
    EXPECT_GT(checked, 0);
}

TEST_F(MixerTest, UnusableDriverFallsBackToDummyWithOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "velkaro_no_such_driver", 1);
    // Set up before the backend is made, so that it catches the line logged while the device
    // opens.
    eng::log::Capture log;
    MixerAudio audio;
    if (!audio.IsOpen()) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    EXPECT_EQ(audio.DriverName(), "dummy");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("dummy"));
    // The fallback must leave a working backend, so a clip is loaded and played on it as well.
    auto clip = audio.Load(Write("tone.wav", ToneWav(1.0)));
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(audio.PlayEffect(clip), 0);
}

}  // namespace
