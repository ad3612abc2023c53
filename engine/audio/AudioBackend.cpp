#include "engine/audio/AudioBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL's audio context in the page (web/pre.js makes it at the sounds' rate).
EM_JS(void, velkaro_pause_audio_context, (int paused), {
    const sdl = Module['SDL2'];
    if (sdl && sdl.audioContext) paused ? sdl.audioContext.suspend() : sdl.audioContext.resume();
});
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <istream>
#include <vector>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Background.h"
#include "engine/log/Log.h"

namespace eng {

// ---------------------------------------------------------------------------------------------------------
// Shared loading

std::shared_ptr<AudioClip> AudioBackend::Load(const std::string& filePath) {
    if (auto it = cache_.find(filePath); it != cache_.end()) return it->second;
    // A failure is cached too: a missing sound played on every move must not flood the log.
    auto clip = Decode(filePath);
    cache_[filePath] = clip;
    return clip;
}

bool AudioBackend::Owns(const AudioClip& clip) const {
    auto it = cache_.find(clip.path);
    return it != cache_.end() && it->second.get() == &clip;
}

void AudioBackend::ForgetClips() { cache_.clear(); }

void AudioBackend::SetVolumes(float music, float effects) {
    // Not a number counts as silence: a volume never makes anything louder than full.
    auto held = [](float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; };
    musicVolume_ = held(music);
    effectsVolume_ = held(effects);
    ApplyVolumes();
}

// ---------------------------------------------------------------------------------------------------------
// Header reading for the null backend: WAV and Ogg Vorbis

namespace {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t dataBytes = 0;
};

uint32_t ReadU32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t ReadU16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint64_t ReadU64(const uint8_t* b) { return uint64_t(ReadU32(b)) | uint64_t(ReadU32(b + 4)) << 32; }
bool Tag(const uint8_t* b, const char* tag) {
    return std::equal(tag, tag + 4, b, [](char c, uint8_t u) { return uint8_t(c) == u; });
}

// Reads `n` bytes at `pos` of the file; false when the file ends first.
bool ReadAt(std::istream& in, uint64_t pos, uint8_t* out, size_t n) {
    in.clear();
    in.seekg(std::streamoff(pos));
    in.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return in.gcount() == std::streamsize(n);
}

// Walks the RIFF chunks of a file of `fileSize` bytes, reading chunk headers and the fmt chunk only: a
// sound's length needs no samples. Every read is checked against the file's size; a data chunk that claims
// more bytes than the file holds counts only the bytes present (as SDL does).
bool ParseWav(std::istream& in, uint64_t fileSize, WavInfo& info, std::string& why) {
    uint8_t head[12];
    if (fileSize < 12 || !ReadAt(in, 0, head, 12) || !Tag(head, "RIFF") || !Tag(head + 8, "WAVE")) {
        why = "no RIFF/WAVE header";
        return false;
    }
    bool haveFmt = false, haveData = false;
    int format = 0;
    uint64_t pos = 12;
    uint8_t chunk[8];
    while (pos + 8 <= fileSize && ReadAt(in, pos, chunk, 8)) {
        const uint64_t size = ReadU32(chunk + 4);
        const uint64_t body = pos + 8;
        const uint64_t avail = fileSize - body;
        if (Tag(chunk, "fmt ")) {
            uint8_t f[40];
            if (size < 16 || avail < 16 || !ReadAt(in, body, f, 16)) {
                why = "fmt chunk too short";
                return false;
            }
            format = ReadU16(f);
            info.channels = ReadU16(f + 2);
            info.sampleRate = int(ReadU32(f + 4) & 0x7fffffff);
            info.bitsPerSample = ReadU16(f + 14);
            if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format opens the sub-format GUID
                if (size < 40 || avail < 40 || !ReadAt(in, body, f, 40)) {
                    why = "extensible fmt chunk too short";
                    return false;
                }
                format = ReadU16(f + 24);
            }
            haveFmt = true;
        } else if (Tag(chunk, "data")) {
            info.dataBytes = std::min(size, avail);
            haveData = true;
        }
        pos = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFmt) {
        why = "no fmt chunk";
        return false;
    }
    if (!haveData) {
        why = "no data chunk";
        return false;
    }
    const bool pcm = format == 1 && (info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24 ||
                                     info.bitsPerSample == 32);
    const bool flt = format == 3 && (info.bitsPerSample == 32 || info.bitsPerSample == 64);
    if (!pcm && !flt) {
        why =
            "unsupported sample format " + std::to_string(format) + "/" + std::to_string(info.bitsPerSample) + " bits";
        return false;
    }
    if (info.channels < 1 || info.sampleRate < 1) {
        why = "bad channel count or sample rate";
        return false;
    }
    return true;
}

struct OggInfo {
    int channels = 0;
    int sampleRate = 0;
    uint64_t frames = 0;
};

constexpr size_t kOggPageHeader = 27;  // "OggS", version, type, granule (8), serial, sequence, CRC, segments

// An Ogg Vorbis file's length from two pages: the first (the identification header: channels and rate)
// and the stream's last, whose granule position is the number of sample frames the decoder gives. No
// packet is decoded.
bool ParseOgg(std::istream& in, uint64_t fileSize, OggInfo& info, std::string& why) {
    uint8_t page[kOggPageHeader + 255];
    if (fileSize < kOggPageHeader || !ReadAt(in, 0, page, kOggPageHeader) || !Tag(page, "OggS") || page[4] != 0) {
        why = "no Ogg page at the start";
        return false;
    }
    const uint32_t serial = ReadU32(page + 14);
    const size_t segments = page[26];
    uint8_t id[16];
    if (!ReadAt(in, kOggPageHeader + segments, id, sizeof id) || id[0] != 1 || !std::equal(id + 1, id + 7, "vorbis") ||
        ReadU32(id + 7) != 0) {
        why = "the first packet is no Vorbis identification header";
        return false;
    }
    info.channels = id[11];
    info.sampleRate = int(ReadU32(id + 12) & 0x7fffffff);
    if (info.channels < 1 || info.sampleRate < 1) {
        why = "bad channel count or sample rate";
        return false;
    }
    // The last page starts within its own largest size of the end: the last "OggS" of our stream there.
    const uint64_t tail = std::min<uint64_t>(fileSize, kOggPageHeader + 255 + 255 * 255);
    std::vector<uint8_t> end(tail);
    if (!ReadAt(in, fileSize - tail, end.data(), tail)) {
        why = "cannot read the end of the file";
        return false;
    }
    for (size_t at = tail - kOggPageHeader + 1; at-- > 0;) {
        const uint8_t* p = end.data() + at;
        if (!Tag(p, "OggS") || p[4] != 0 || ReadU32(p + 14) != serial) continue;
        const uint64_t granule = ReadU64(p + 6);
        if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
        info.frames = granule;
        return true;
    }
    why = "no last page with a granule position";
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// NullAudio

namespace {

// A clip whose length comes from the file's header (no samples decoded): a WAV file's, or the first and
// last pages of an Ogg Vorbis file. nullptr with the reason in `why` when the file cannot be read or is
// neither of a format we play.
std::shared_ptr<AudioClip> ClipFromHeader(const std::string& filePath, std::string* why) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        *why = "cannot open sound file '" + filePath + "'";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0 || in.bad()) {
        *why = "cannot read sound file '" + filePath + "'";
        return nullptr;
    }
    uint8_t magic[4] = {};
    const bool ogg = ReadAt(in, 0, magic, 4) && Tag(magic, "OggS");
    uint64_t frames = 0;
    int sampleRate = 0;
    std::string bad;
    if (ogg) {
        OggInfo info;
        if (!ParseOgg(in, uint64_t(end), info, bad)) {
            *why = "'" + filePath + "' is not a usable Ogg Vorbis file: " + bad;
            return nullptr;
        }
        frames = info.frames;
        sampleRate = info.sampleRate;
    } else {
        WavInfo info;
        if (!ParseWav(in, uint64_t(end), info, bad)) {
            *why = "'" + filePath + "' is not a usable WAV file: " + bad;
            return nullptr;
        }
        const uint64_t frameBytes = uint64_t(info.channels) * uint64_t(info.bitsPerSample / 8);
        frames = info.dataBytes / frameBytes;  // whole frames only
        sampleRate = info.sampleRate;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = filePath;
    clip->length = float(double(frames) / sampleRate);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> NullAudio::Decode(const std::string& filePath) {
    std::string why;
    auto clip = ClipFromHeader(filePath, &why);
    if (!clip) log::Error("audio: " + why);
    return clip;
}

void NullAudio::Record(const std::string& path, bool music, bool loop) {
    history_.push_back({path, music, loop, now_});
    while (history_.size() > kHistoryLimit) history_.pop_front();
}

void NullAudio::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) {
    if (!clip) {
        StopMusic();
        return;
    }
    musicOn_ = true;
    musicLoop_ = loop;
    musicStart_ = now_;
    musicLength_ = clip->length;
    musicPath_ = clip->path;
    Record(clip->path, true, loop);
}

void NullAudio::StopMusic() {
    musicOn_ = false;
    musicPath_.clear();
}

bool NullAudio::MusicPlaying() const { return musicOn_ && (musicLoop_ || now_ - musicStart_ < musicLength_); }

int NullAudio::PlayEffect(std::shared_ptr<AudioClip> clip) {
    if (!clip) return 0;
    const int voice = nextVoice_++;
    if (clip->length > 0) voices_[voice] = now_ + clip->length;
    Record(clip->path, false, false);
    return voice;
}

void NullAudio::StopEffect(int voice) { voices_.erase(voice); }

bool NullAudio::EffectPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && now_ < it->second;
}

void NullAudio::Advance(double seconds) {
    if (!(seconds > 0)) return;  // also refuses NaN: the clock only moves forward
    now_ += seconds;
    std::erase_if(voices_, [this](const auto& v) { return v.second <= now_; });
    if (musicOn_ && !musicLoop_ && now_ - musicStart_ >= musicLength_) musicOn_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// MixerAudio

namespace {
constexpr int kStartChannels = 16;
// The mixer runs in the format the game's sounds are made in (16-bit mono at 22050 Hz, tools/gen-sounds),
// so a sound loads as a copy rather than through SDL's resampler (a quarter of a second for the title
// music, and four times the memory); the device converts the mix for the hardware as it plays.
// 512 frames at 22050 Hz keep the latency of 1024 at 44100.
constexpr int kMixRate = 22050, kMixChannels = 1, kMixFrames = 512;
constexpr int kMaxChannels = 512;

int MixerVolume(float share) { return int(std::lround(share * MIX_MAX_VOLUME)); }

// The device the mixer opened (its version names none): the game opens no other, and SDL numbers the
// devices it opens from 2.
SDL_AudioDeviceID MixerDevice() {
    for (SDL_AudioDeviceID id = 2; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}
}  // namespace

MixerAudio::MixerAudio() {
    // Opening a device can take a while (a sound server to reach, or a missing card to give up on), so it
    // runs beside the game's start-up; the opener touches nothing else and logs nothing (the log is the
    // main thread's): Settle reports what it found.
    opener_ = Beside([this] {
        open_ = OpenDevice(&openWarning_, &openError_);
        if (open_) {
            mix_->AllocateChannels(kStartChannels);
            Uint16 format = 0;
            mix_->QuerySpec(&frequency_, &format, &channels_);
            bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
            channelVoice_.assign(size_t(mix_->AllocateChannels(-1)), 0);
            if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
        }
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL does not know as its own
    });
}

bool MixerAudio::Settle(bool wait) const {
    if (settled_) return true;
    // With no thread of its own the opening would run here, on the game's first step: it waits for the
    // step after the first frame (a page cannot sound before the player's first touch anyway).
    if (!wait && (!Done(opener_) || (advances_ < 2 && Deferred(opener_)))) return false;
    opener_.get();
    settled_ = true;
    // Nothing has played yet: the volumes set meanwhile are the channels' before the first sound.
    if (open_) SetChannelVolumes();
    if (!openWarning_.empty()) log::Warning(openWarning_);
    if (!openError_.empty()) log::Error(openError_);
    return true;
}

bool MixerAudio::IsOpen() const { return Settle(true) && open_; }

std::string MixerAudio::DriverName() const { return Settle(true) && open_ ? driver_ : std::string(); }

bool MixerAudio::OpenDevice(std::string* warning, std::string* error) {
    std::string why;
    mix_ = LoadMixer(&why);
    if (!mix_) {
        *error = "audio: " + why + "; no sound";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        ownsSdlAudio_ = true;
        if (mix_->OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixFrames) == 0) {
            device_ = MixerDevice();
            return true;
        }
    }
    why = SDL_GetError();
    // No usable device (typically ALSA with no card): restart SDL's audio on the dummy driver, which plays
    // into nothing in real time, so the game behaves the same, only silent.
    if (ownsSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSdlAudio_ = false;
    for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_AUDIO); ++i) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Override so that an SDL_AUDIODRIVER naming the failed driver does not win over the fallback. Only
    // the audio subsystem reads this hint, and it is this thread's while it opens.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool inited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (inited) {
        ownsSdlAudio_ = true;
        if (mix_->OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixFrames) == 0) {
            device_ = MixerDevice();
            *warning = "audio: no sound device (" + why + "); playing silently on SDL's dummy driver";
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSdlAudio_ = false;
    }
    *error = "audio: no sound device (" + why + ") and the dummy driver failed too (" + std::string(SDL_GetError()) +
             "); no sound";
    return false;
}

MixerAudio::~MixerAudio() {
    Settle(true);
    if (open_) {
        mix_->HaltMusic();
        music_.reset();
        mix_->HaltChannel(-1);
        ForgetClips();  // free our chunks while the mixer is still open
        mix_->CloseAudio();
    }
    if (ownsSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::ChannelCount() const { return Settle(true) && open_ ? mix_->AllocateChannels(-1) : 0; }

std::shared_ptr<AudioClip> MixerAudio::Decode(const std::string& filePath) {
    // The length from the file's header, the same as a headless run's (the game times effects by it), and
    // nothing decoded yet: a page's title music would otherwise be decoded whole before its first frame.
    std::string why;
    if (auto clip = ClipFromHeader(filePath, &why)) return clip;
    if (!Settle(true) || !open_) {
        log::Error("audio: " + why);
        return nullptr;
    }
    // A file of another kind, which the mixer may still know: measured by its samples.
    auto clip = std::make_shared<AudioClip>();
    clip->path = filePath;
    Mix_Chunk* chunk = ChunkOf(*clip);
    if (!chunk) return nullptr;
    const double bytesPerSecond = double(frequency_) * channels_ * bytesPerSample_;
    clip->length = bytesPerSecond > 0 ? float(chunk->alen / bytesPerSecond) : 0.f;
    return clip;
}

Mix_Chunk* MixerAudio::ChunkOf(AudioClip& clip) {
    if (!clip.data) {
        if (undecodable_.count(clip.path)) return nullptr;
        Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile(clip.path.c_str(), "rb"), 1);
        if (!chunk) {
            log::Error("audio: cannot load sound '" + clip.path + "': " + SDL_GetError());
            undecodable_.insert(clip.path);
            return nullptr;
        }
        clip.data = std::shared_ptr<Mix_Chunk>(chunk, mix_->FreeChunk);
    }
    return static_cast<Mix_Chunk*>(clip.data.get());
}

void MixerAudio::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop) {
    StopMusic();
    if (!clip) return;
    if (!Owns(*clip)) {
        log::Error("audio: music '" + clip->path + "' was not loaded by this audio backend");
        return;
    }
    if (!Settle(false)) {
        // Starts as soon as the device is open.
        waitingMusic_ = clip;
        waitingLoop_ = loop;
        musicPath_ = clip->path;
        return;
    }
    if (!open_) return;
    // Streamed from its file, decoded as it plays: a long track is never held decoded whole, and starts
    // at once.
    SDL_RWops* file = SDL_RWFromFile(clip->path.c_str(), "rb");
    Mix_Music* music = file ? mix_->LoadMUS_RW(file, 1) : nullptr;
    if (!music) {
        log::Warning("audio: cannot play music '" + clip->path + "': " + SDL_GetError());
        return;
    }
    music_ = std::shared_ptr<Mix_Music>(music, mix_->FreeMusic);
    if (mix_->PlayMusic(music, loop ? -1 : 1) < 0) {  // -1: without end; 1: one pass
        log::Warning("audio: cannot play music '" + clip->path + "': " + SDL_GetError());
        music_.reset();
        return;
    }
    musicPath_ = clip->path;
}

void MixerAudio::StopMusic() {
    waitingMusic_.reset();
    if (settled_ && open_) mix_->HaltMusic();
    music_.reset();
    musicPath_.clear();
}

bool MixerAudio::MusicPlaying() const {
    return waitingMusic_ || (settled_ && open_ && music_ && mix_->PlayingMusic() != 0);
}

int MixerAudio::PlayEffect(std::shared_ptr<AudioClip> clip) {
    if (!clip) return 0;
    if (!Owns(*clip)) {
        log::Error("audio: effect '" + clip->path + "' was not loaded by this audio backend");
        return 0;
    }
    if (!Settle(false) || !open_) return 0;  // no device yet: not heard
    Mix_Chunk* chunk = ChunkOf(*clip);
    if (!chunk) return 0;
    if (paused_) SetPaused(false);
    int channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
    while (channel < 0) {
        // Every channel is busy: grow the pool so the new effect does not cut another one off.
        const int have = ChannelCount();
        if (mix_->Playing(-1) < have) {  // a failure other than a full pool
            log::Warning("audio: cannot play effect '" + clip->path + "': " + SDL_GetError());
            return 0;
        }
        if (have >= kMaxChannels) {
            if (!warnedFull_) log::Warning("audio: " + std::to_string(have) + " effects at once; dropping more");
            warnedFull_ = true;
            return 0;
        }
        mix_->AllocateChannels(std::min(have * 2, kMaxChannels));
        SetChannelVolumes();  // a channel just added would play at full
        channelVoice_.resize(size_t(ChannelCount()), 0);
        channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
        if (channel < 0 && ChannelCount() == have) return 0;  // could not grow: give up quietly
    }
    if (size_t(channel) >= channelVoice_.size()) channelVoice_.resize(size_t(channel) + 1, 0);
    const int voice = nextVoice_++;
    if (int old = channelVoice_[size_t(channel)]) voiceChannel_.erase(old);
    channelVoice_[size_t(channel)] = voice;
    voiceChannel_[voice] = channel;
    return voice;
}

void MixerAudio::StopEffect(int voice) {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return;
    if (channelVoice_[size_t(it->second)] == voice) mix_->HaltChannel(it->second);
}

bool MixerAudio::EffectPlaying(int voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end() || !settled_ || !open_) return false;
    return channelVoice_[size_t(it->second)] == voice && mix_->Playing(it->second) != 0;
}

void MixerAudio::ApplyVolumes() {
    if (settled_ && open_) SetChannelVolumes();  // else when the opening settles
}

void MixerAudio::SetChannelVolumes() const {
    mix_->VolumeMusic(MixerVolume(musicVolume_));
    for (int ch = 0; ch < mix_->AllocateChannels(-1); ++ch) mix_->Volume(ch, MixerVolume(effectsVolume_));
}

void MixerAudio::Advance(double) {
    if (advances_ < 2) ++advances_;
    if (waitingMusic_ && Settle(false)) {
        auto clip = std::move(waitingMusic_);
        PlayMusic(std::move(clip), waitingLoop_);
    }
    PauseWhileUnheard();
}

void MixerAudio::PauseWhileUnheard() {
    if (!settled_ || !open_) return;
    const bool music = music_ && mix_->PlayingMusic() != 0;
    const bool effects = mix_->Playing(-1) > 0;
    const bool heard = effects || (music && MixerVolume(musicVolume_) > 0 && driver_ != "dummy");
    if (heard == !paused_ || device_ == 0) return;
    SetPaused(!heard);
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
#ifdef __EMSCRIPTEN__
    // A paused SDL device in a page still has the browser run its audio graph for silence: the context
    // itself sleeps (and wakes as the next sound starts).
    velkaro_pause_audio_context(paused ? 1 : 0);
#endif
}

// ---------------------------------------------------------------------------------------------------------

std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless) {
    if (headless) return std::make_unique<NullAudio>();
    return std::make_unique<MixerAudio>();  // silent, lengths still right, if no device opens
}

}  // namespace eng
