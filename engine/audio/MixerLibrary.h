#pragma once
#include <SDL_mixer.h>

#include <string>

namespace eng {

/// The SDL2_mixer functions the game's audio uses, from the library loaded when the sound device is
/// first opened (a LateLibrary): it brings a dozen codec and synthesiser libraries that a headless run,
/// which never makes a sound, would otherwise load and link at every start.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
};

/// The mixer's functions, loaded on the first call (from any thread) and kept for the process; nullptr,
/// with the reason in `error` on every call, when the library or one of its functions cannot be found.
const MixerLibrary* LoadMixer(std::string* error);

}  // namespace eng
