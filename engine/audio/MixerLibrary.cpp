#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <mutex>
#include <type_traits>

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
// Looks up every function of the table in the loaded library; false with the first missing one's name.
bool Resolve(void* library, MixerLibrary* m, std::string* missing) {
    bool ok = true;
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(library, name));
        if (!fn && ok) {
            *missing = name;
            ok = false;
        }
    };
    get(m->OpenAudio, "Mix_OpenAudio");
    get(m->CloseAudio, "Mix_CloseAudio");
    get(m->QuerySpec, "Mix_QuerySpec");
    get(m->AllocateChannels, "Mix_AllocateChannels");
    get(m->ReserveChannels, "Mix_ReserveChannels");
    get(m->Volume, "Mix_Volume");
    get(m->LoadWAV_RW, "Mix_LoadWAV_RW");
    get(m->FreeChunk, "Mix_FreeChunk");
    get(m->PlayChannelTimed, "Mix_PlayChannelTimed");
    get(m->HaltChannel, "Mix_HaltChannel");
    get(m->Playing, "Mix_Playing");
    return ok;
}
#endif

}  // namespace

const MixerLibrary* LoadMixer(std::string* error) {
    static MixerLibrary mixer;
    static const MixerLibrary* loaded = nullptr;
    static std::string why;
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef __EMSCRIPTEN__
        mixer = {Mix_OpenAudio,        Mix_CloseAudio,  Mix_QuerySpec,  Mix_AllocateChannels,
                 Mix_ReserveChannels,  Mix_Volume,      Mix_LoadWAV_RW, Mix_FreeChunk,
                 Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Playing};
        loaded = &mixer;
#else
        // The library of the version built against (the same soname Debian's package installs).
        const char* file = "libSDL2_mixer-2.0.so.0";
        void* library = SDL_LoadObject(file);
        if (!library) {
            why = std::string("cannot load ") + file + " (" + SDL_GetError() + ")";
            return;
        }
        std::string missing;
        if (!Resolve(library, &mixer, &missing)) {
            why = std::string(file) + " has no " + missing;
            SDL_UnloadObject(library);
            return;
        }
        loaded = &mixer;  // kept loaded: chunks and the device live until the process ends
#endif
    });
    if (!loaded && error) *error = why;
    return loaded;
}

}  // namespace eng
