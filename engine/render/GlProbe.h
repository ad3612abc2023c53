#pragma once
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

/// What the display tells about its OpenGL without loading an OpenGL driver.
struct GlFacts {
    bool forcedSoftware = false;  ///< LIBGL_ALWAYS_SOFTWARE asks for the processor-drawn driver
    bool gpuNodes = false;        ///< a GPU's device node is there (/dev/dri/*, /dev/nvidia*)
    bool x11 = false;             ///< the window is on an X server, which was asked:
    bool directGl = false;        ///< ... and offers direct rendering (DRI2, DRI3 or NVIDIA's GLX)
};

/// True when OpenGL on such a display can only be drawn on the processor (Mesa's llvmpipe): forced so,
/// no GPU to be reached, or an X server that offers no direct rendering (Xvfb, a remote display).
bool SurelySoftwareGl(const GlFacts& facts);

/// The facts of the display the window is on: a look at the environment and the device folder, and on
/// X11 one question to the server (its extensions). No OpenGL is loaded and no process started.
GlFacts ReadGlFacts(SDL_Window* window);

/// What identifies the OpenGL a window here would get (the display, the variables that steer the
/// driver, the GPU nodes, the driver libraries' sizes and dates): a remembered answer holds while it
/// is the same.
std::string GlDriverKey();

/// The OpenGL renderer's name remembered in `file` for `key`; nullopt when none is (or the file is
/// damaged, or for another key).
std::optional<std::string> RememberedGlRenderer(const std::string& file, const std::string& key);
/// Remembers `name` for `key` in `file` (its folder made as needed); false when it cannot be written.
bool RememberGlRenderer(const std::string& file, const std::string& key, const std::string& name);
/// Where the answer is kept: $XDG_CACHE_HOME/velkaro/gl-renderer, else under $HOME/.cache; "" with
/// neither.
std::string GlRendererCacheFile();

/// The OpenGL renderer string of an SDL renderer drawing through OpenGL (its context current), else "".
std::string GlRendererName(SDL_Renderer* r);
/// True for OpenGL emulated on the processor (Mesa's llvmpipe, softpipe, swrast).
bool SoftwareGl(const std::string& rendererName);

/// The SDL renderer for the game's window. OpenGL emulated on the processor paints every pixel of every
/// texture copy, and a frame copy of its own on top: there SDL's own software renderer, drawing into the
/// window's memory, repaints only what changed. Whether OpenGL is so is decided without waiting: surely
/// software from the display's facts; else the answer remembered for this driver (`cacheFile`, "" for
/// none); else the accelerated renderer asks its own context, and the answer is remembered. A renderer
/// asked for by name (SDL_RENDER_DRIVER) is kept. nullptr (logged) when SDL can make none.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window, const std::string& cacheFile);

}  // namespace eng
