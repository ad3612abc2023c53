#pragma once
#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer names its music type so

namespace eng {

struct MixerLibrary;

/// A loaded sound, shared by everyone who plays it; the backend that loaded it owns the decoded data.
struct AudioClip {
    /// The file it was loaded from, exactly as given to Load.
    std::string path;
    /// Playing time in seconds at normal speed.
    float length = 0;
    /// Backend-specific decoded data (a mixer chunk for MixerAudio), freed with the last reference.
    std::shared_ptr<void> data;
};

/// Plays one music track and any number of overlapping one-shot effects.
/// All calls come from the main thread; no backend calls back into the game.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads (or returns the cached) clip for a file path; nullptr and one logged error naming the path when
    /// the file is missing or unreadable. A path that failed once stays failed without logging again.
    std::shared_ptr<AudioClip> Load(const std::string& filePath);

    /// Replaces the current music with `clip`, started from its beginning (also when it is the same clip);
    /// `loop` repeats it without end, otherwise it stops after one pass. A null clip just stops the music.
    virtual void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) = 0;
    /// Stops the music and forgets it: MusicPath() becomes empty.
    virtual void StopMusic() = 0;
    /// Path of the music last started and not stopped (kept after a one-pass track ends); empty if none.
    std::string MusicPath() const { return musicPath_; }
    /// True while the music is audible.
    virtual bool MusicPlaying() const = 0;

    /// Plays `clip` once on a voice of its own and returns that voice's id (> 0), or 0 when nothing plays
    /// (null clip, or no voice to be had). Effects never cut each other off.
    virtual int PlayEffect(std::shared_ptr<AudioClip> clip) = 0;
    /// Stops one effect early; unknown or finished ids are ignored.
    virtual void StopEffect(int voice) = 0;
    /// True while the effect started as `voice` is still sounding.
    virtual bool EffectPlaying(int voice) const = 0;

    /// The game's clock moved on by `seconds`: the null backend ends voices and one-pass music by it;
    /// a device backend plays in real time and may ignore it.
    virtual void Advance(double seconds) = 0;

    /// How loud the music and the effects play, each a share of full loudness (0..1, held there): at
    /// once, for what sounds now as well as what is played later. Both start at 1.
    void SetVolumes(float music, float effects);
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }

protected:
    /// The volumes changed: a device backend applies them to what it plays.
    virtual void ApplyVolumes() {}
    /// Decodes one file; nullptr (after logging one error naming the path) when it can't.
    virtual std::shared_ptr<AudioClip> Decode(const std::string& filePath) = 0;

    /// True when `clip` came from this backend's own Load (so its data is this backend's kind).
    bool Owns(const AudioClip& clip) const;
    /// Drops the clip cache (a device backend frees its decoded data before closing the device).
    void ForgetClips();

    std::string musicPath_;
    float musicVolume_ = 1, effectsVolume_ = 1;

private:
    std::map<std::string, std::shared_ptr<AudioClip>> cache_;  // a null entry remembers a failed path
};

/// No device: keeps its own clock from Advance and records everything played, for headless runs and tests.
/// Clip lengths come from the file's header: WAV (PCM or float samples) or Ogg Vorbis (its last granule position).
class NullAudio final : public AudioBackend {
public:
    /// One play request as the game made it.
    struct Played {
        std::string path;  ///< the clip's file path
        bool music;        ///< true for PlayMusic, false for PlayEffect
        bool loop;         ///< the loop flag (always false for effects)
        double atTime;     ///< the backend clock, in seconds, when it started
    };
    /// How many plays History keeps; older ones are dropped so a long soak run stays small.
    static constexpr size_t kHistoryLimit = 4096;

    void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    int PlayEffect(std::shared_ptr<AudioClip> clip) override;
    void StopEffect(int voice) override;
    bool EffectPlaying(int voice) const override;
    void Advance(double seconds) override;

    /// Every play since creation (at most kHistoryLimit, oldest first).
    const std::deque<Played>& History() const { return history_; }
    /// Seconds of game time seen through Advance.
    double Now() const { return now_; }
    /// Number of effects sounding now.
    int ActiveEffects() const { return int(voices_.size()); }

protected:
    std::shared_ptr<AudioClip> Decode(const std::string& filePath) override;

private:
    void Record(const std::string& path, bool music, bool loop);

    double now_ = 0;
    bool musicOn_ = false;
    bool musicLoop_ = false;
    double musicStart_ = 0;
    double musicLength_ = 0;
    int nextVoice_ = 1;
    std::map<int, double> voices_;  // voice id -> clock time at which it ends
    std::deque<Played> history_;
};

/// SDL2_mixer on the system's sound device (or SDL's dummy driver when there is none).
/// A clip's length is its file's header's, as the null backend reads it (WAV or Ogg Vorbis; any other file the
/// mixer decodes is measured by decoding it). Music streams from its file through the mixer's music player,
/// decoded as it plays; an effect's samples are decoded when it first plays, and effects take free mixer
/// channels, more are allocated when all are busy. The device opens beside the game's start-up: until it is
/// open, music waits and starts as soon as it can, and effects are not heard. Where there is no thread to
/// open it beside (a web page), it opens at the end of the second step, after the first frame is drawn,
/// unless something waits for it sooner.
class MixerAudio final : public AudioBackend {
public:
    /// Starts opening the device; it falls back in-process to SDL's dummy driver (one log line) when
    /// that fails.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// False when not even the dummy driver could be opened; then nothing plays. Waits for the opening.
    bool IsOpen() const;
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when not open. Waits too.
    std::string DriverName() const;
    /// Mixer channels allocated now (the effects'; the music plays apart from them).
    int ChannelCount() const;
    /// False while the device is paused because nothing on it can be heard (PauseWhileUnheard).
    bool Mixing() const { return !paused_; }

    void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    int PlayEffect(std::shared_ptr<AudioClip> clip) override;
    void StopEffect(int voice) override;
    bool EffectPlaying(int voice) const override;
    void Advance(double seconds) override;

protected:
    std::shared_ptr<AudioClip> Decode(const std::string& filePath) override;
    void ApplyVolumes() override;

private:
    /// Sets every channel's volume from the volumes (once the device is open, on the main thread).
    void SetChannelVolumes() const;
    /// Pauses the device while nothing on it can be heard (no effect playing, and the music silent:
    /// at volume zero, or on the dummy driver, which plays into nothing), so that its thread stops
    /// mixing; runs it again once something can. The music then waits where it was.
    void PauseWhileUnheard();
    /// Pauses or runs the device (in a page, its audio context too).
    void SetPaused(bool paused);
    // Runs on the opener thread: opens the device, the message to log in `warning` or `error`.
    bool OpenDevice(std::string* warning, std::string* error);
    /// True once the opening is over (its outcome logged, on the calling thread); `wait` waits for it.
    bool Settle(bool wait) const;
    /// The clip's samples in the mixer's format, decoded on first use; nullptr (logged once) when they
    /// cannot be.
    Mix_Chunk* ChunkOf(AudioClip& clip);

    // Written by the opener before it is done, read once it is.
    mutable std::future<void> opener_;
    mutable bool settled_ = false;
    int advances_ = 0;  // steps seen: an opening with no thread of its own waits for the second
    std::string openWarning_, openError_;
    bool open_ = false;
    const MixerLibrary* mix_ = nullptr;  // the mixer's functions, once the opener has loaded them
    bool ownsSdlAudio_ = false;
    std::string driver_;
    int frequency_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    int nextVoice_ = 1;
    std::vector<int> channelVoice_;    // mixer channel -> voice id last started there (0: none)
    std::map<int, int> voiceChannel_;  // voice id -> mixer channel, for voices not yet replaced
    bool warnedFull_ = false;
    std::shared_ptr<_Mix_Music> music_;        // the music streaming now (or last played), freed when replaced
    bool paused_ = false;                      // the device, by PauseWhileUnheard
    unsigned device_ = 0;                      // the mixer's SDL audio device, 0 when it cannot be told
    std::shared_ptr<AudioClip> waitingMusic_;  // asked for before the device was open
    bool waitingLoop_ = false;
    std::set<std::string> undecodable_;
};

/// The backend for this run: NullAudio when headless, otherwise MixerAudio (silent if no device opens).
std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless);

}  // namespace eng
