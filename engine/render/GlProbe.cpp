/*
 * Picks the SDL renderer for a window, avoiding OpenGL that is drawn on the processor.
 * MakeWindowRenderer goes from cheap evidence to dear: environment, device nodes and X extensions
 * first, then a name stored by an earlier start, and last the name reported by a live accelerated
 * renderer. That name is written under a key describing the driver setup, so a changed setup makes
 * the stored answer miss. A cache that cannot be read or written costs only the shortcut, not the
 * renderer.
 */
#include "engine/render/GlProbe.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/files/Files.h"
#include "engine/log/Log.h"

// Last: the X library's header it brings defines short macros (None, Bool, Status).
#include <SDL_syswm.h>

namespace eng {

namespace {

// The first line of the cache file, so that another format is never taken for an answer.
constexpr std::string_view kCacheHeader = "velkaro gl-renderer 1";

// Unset, empty, "0" and "false" count as off. The match is exact, so "False" or "no" counts as on.
bool SetAndNotZero(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0" && std::string_view(v) != "false";
}

bool AnyGpuNode() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/dri", ec)) {
        for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
            const std::string name = e.path().filename().string();
            // Only these names count, so a /dev/dri holding nothing but a folder such as by-path
            // is no GPU.
            if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
}

// On X11: whether the server offers direct rendering. False with `asked` false elsewhere.
bool XDirectGl([[maybe_unused]] SDL_Window* window, bool* asked) {
    *asked = false;
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL has loaded the X library already; its query is taken from there, so the game links none.
    void* x11 = SDL_LoadObject("libX11.so.6");
    // Leaving `asked` false here keeps an unanswered question from being read as a server without
    // direct rendering.
    if (!x11) return false;
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(SDL_LoadFunction(x11, "XQueryExtension"));
    bool direct = false;
    if (query) {
        *asked = true;
        // One extension present is enough; the numbers the query also returns are not used.
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
            int op = 0, ev = 0, err = 0;
            if (query(info.info.x11.display, ext, &op, &ev, &err)) direct = true;
        }
    }
    // Drops only the reference taken above; SDL's own use of the library goes on.
    SDL_UnloadObject(x11);
    return direct;
#else
    return false;
#endif
}

// A missing file gives an empty stamp, so installing or removing a library changes the key as an
// update does. A file of 500 bytes modified at 1000 gives "path:500:1000;".
std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return path + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime) + ";";
}

}  // namespace

// A missing directGl counts only when x11 is set: on Wayland with a GPU node and nothing forced,
// both are false and the result is false, meaning undecided rather than hardware.
bool SurelySoftwareGl(const GlFacts& f) { return f.forcedSoftware || !f.gpuNodes || (f.x11 && !f.directGl); }

GlFacts ReadGlFacts(SDL_Window* window) {
    GlFacts f;
    f.forcedSoftware = SetAndNotZero("LIBGL_ALWAYS_SOFTWARE");
    f.gpuNodes = AnyGpuNode();
    f.directGl = XDirectGl(window, &f.x11);
    return f;
}

std::string GlDriverKey() {
    std::string key;
    if (const char* v = SDL_GetCurrentVideoDriver()) key += std::string("video=") + v + ";";
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                            "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "LD_LIBRARY_PATH"})
        if (const char* v = std::getenv(var)) key += std::string(var) + "=" + v + ";";
    std::error_code ec;
    for (const char* dir : {"/dev/dri", "/dev"})
        if (std::filesystem::is_directory(dir, ec))
            for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
                const std::string name = e.path().filename().string();
                // Everything in /dev/dri counts, but from /dev only the nvidia nodes, or unrelated
                // devices coming and going would change the key.
                if (std::string_view(dir) == "/dev/dri" || name.rfind("nvidia", 0) == 0) key += name + ";";
            }
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib/i386-linux-gnu",
                            "/usr/lib64", "/usr/lib"})
        for (const char* lib : {"libGLX_mesa.so.0", "libGLX_nvidia.so.0", "libGL.so.1", "libgallium_dri.so"})
            key += FileStamp(std::string(dir) + "/" + lib);
    return key;
}

std::optional<std::string> RememberedGlRenderer(const std::string& file, const std::string& key) {
    if (file.empty()) return std::nullopt;
    FileRead got = ReadRegularFile(file, 64 * 1024);
    if (!got.ok()) return std::nullopt;
    // Three lines: the header, the key, the renderer's name.
    std::string_view rest = got.bytes;
    // Takes the next line off the front of `rest`. Text without a closing newline is no line, so a
    // file cut short is rejected.
    auto line = [&rest]() -> std::optional<std::string_view> {
        size_t nl = rest.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;
        std::string_view l = rest.substr(0, nl);
        rest.remove_prefix(nl + 1);
        return l;
    };
    // The three calls run left to right, each consuming a line; their order is the file's format.
    auto header = line(), k = line(), name = line();
    if (!header || *header != kCacheHeader || !k || *k != key || !name || name->empty() || !rest.empty())
        return std::nullopt;
    return std::string(*name);
}

bool RememberGlRenderer(const std::string& file, const std::string& key, const std::string& name) {
    // A newline in the key or name would add a line, and the reader accepts exactly three.
    if (file.empty() || name.empty() || name.find('\n') != std::string::npos || key.find('\n') != std::string::npos)
        return false;
    MakeDirs(std::filesystem::path(file).parent_path().string());
    std::string error;
    if (WriteFileAtomic(file, std::string(kCacheHeader) + "\n" + key + "\n" + name + "\n", 0600, &error)) return true;
    log::Warning("OpenGL: cannot remember the renderer: " + error);
    return false;
}

std::string GlRendererCacheFile() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over in favour of HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/velkaro/gl-renderer";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.cache/velkaro/gl-renderer";
    return {};
}

std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Comparing six characters accepts "opengl" as well as "opengles" and "opengles2".
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool SoftwareGl(const std::string& name) {
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software Rasterizer") != std::string::npos || name.find("swrast") != std::string::npos;
}

SDL_Renderer* MakeWindowRenderer(SDL_Window* window, const std::string& cacheFile) {
    // The hint also reflects the environment variable of the same name, so a user's choice skips
    // all probing.
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    auto software = [&](const std::string& why) {
        // Set before the renderer is created, because that is when SDL sets up the window's
        // surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's memory, not a GL texture
        log::Info("OpenGL is " + why + ": using SDL's software renderer");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    };
    SDL_Renderer* r = nullptr;
    if (!named) {
        // Declared out here because the key built for the lookup is used again to store the
        // answer.
        std::string key;
        std::optional<std::string> known;
        if (SurelySoftwareGl(ReadGlFacts(window))) {
            r = software("drawn on the processor on this display");
        } else if (key = GlDriverKey(), known = RememberedGlRenderer(cacheFile, key); known && SoftwareGl(*known)) {
            r = software(*known + ", drawn on the processor");
        } else {
            r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Not known beforehand: the renderer itself says, and the answer is kept for the next start.
            if (r && !known) {
                std::string name = GlRendererName(r);
                // An empty name is not stored, so the next start asks again; SoftwareGl is false
                // for it and the renderer stays.
                if (!name.empty()) RememberGlRenderer(cacheFile, key, name);
                if (SoftwareGl(name)) {
                    // A window can have only one renderer, so this one must go before the software
                    // one is made.
                    SDL_DestroyRenderer(r);
                    r = software(name + ", drawn on the processor");
                }
            }
        }
    } else {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // Reached by every path above, a renderer chosen by name included. The error is logged before
    // the second attempt can replace it.
    if (!r) {
        log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) log::Error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    return r;
}

}  // namespace eng
