/*
 * Fills a table of function pointers from the SDL2_mixer shared library at run time, so callers
 * reach the mixer through the returned table. LateLibrary does the loading and takes the error
 * string, while the lambda only pairs fields with symbols.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/LateLibrary.h"

namespace eng {

const MixerLibrary* LoadMixer(std::string* error) {
    // The library of the version built against (the soname Debian's package installs).
    return LateLibrary::Load<MixerLibrary>(
        "libSDL2_mixer-2.0.so.0",
        [](LateLibrary& library, MixerLibrary& table) {
            // The table field comes first, the library's symbol second. A field added to
            // MixerLibrary needs its own line here, or this lambda leaves it unset.
            LATE_FUNCTION(OpenAudio, Mix_OpenAudio);
            LATE_FUNCTION(CloseAudio, Mix_CloseAudio);
            LATE_FUNCTION(QuerySpec, Mix_QuerySpec);
            LATE_FUNCTION(AllocateChannels, Mix_AllocateChannels);
            LATE_FUNCTION(Volume, Mix_Volume);
            LATE_FUNCTION(LoadWAV_RW, Mix_LoadWAV_RW);
            LATE_FUNCTION(FreeChunk, Mix_FreeChunk);
            LATE_FUNCTION(PlayChannelTimed, Mix_PlayChannelTimed);
            LATE_FUNCTION(HaltChannel, Mix_HaltChannel);
            LATE_FUNCTION(Playing, Mix_Playing);
            LATE_FUNCTION(LoadMUS_RW, Mix_LoadMUS_RW);
            LATE_FUNCTION(FreeMusic, Mix_FreeMusic);
            LATE_FUNCTION(PlayMusic, Mix_PlayMusic);
            LATE_FUNCTION(HaltMusic, Mix_HaltMusic);
            LATE_FUNCTION(PlayingMusic, Mix_PlayingMusic);
            LATE_FUNCTION(VolumeMusic, Mix_VolumeMusic);
        },
        error);
}

}  // namespace eng
