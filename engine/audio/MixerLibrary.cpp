/*
 * Loads SDL2_mixer at run time and fills a table of function pointers, so callers reach the mixer
 * through that table instead of linking to it.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/LateLibrary.h"

namespace eng {

const MixerLibrary* LoadMixer(std::string* error) {
    // The library of the version built against (the soname Debian's package installs).
    return LateLibrary::Load<MixerLibrary>(
        "libSDL2_mixer-2.0.so.0",
        [](LateLibrary& library, MixerLibrary& table) {
            // Each line pairs a table field with its SDL2_mixer function; a field added to
            // MixerLibrary needs a line here too, or it is not looked up.
            LATE_FUNCTION(OpenAudio, Mix_OpenAudio);
            LATE_FUNCTION(CloseAudio, Mix_CloseAudio);
            LATE_FUNCTION(QuerySpec, Mix_QuerySpec);
            LATE_FUNCTION(AllocateChannels, Mix_AllocateChannels);
            LATE_FUNCTION(ReserveChannels, Mix_ReserveChannels);
            LATE_FUNCTION(Volume, Mix_Volume);
            LATE_FUNCTION(LoadWAV_RW, Mix_LoadWAV_RW);
            LATE_FUNCTION(FreeChunk, Mix_FreeChunk);
            LATE_FUNCTION(PlayChannelTimed, Mix_PlayChannelTimed);
            LATE_FUNCTION(HaltChannel, Mix_HaltChannel);
            LATE_FUNCTION(Playing, Mix_Playing);
        },
        error);
}

}  // namespace eng
