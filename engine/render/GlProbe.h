#pragma once
#include <optional>
#include <string>

struct SDL_Renderer;

namespace eng {

/// Which OpenGL renderer a window on this display gets, found out in a child process: the game's own
/// process then never loads an OpenGL driver it will not draw with (Mesa's processor-drawn one weighs
/// tens of megabytes and keeps a thread per core). Start it before SDL's video: the child must not
/// share the parent's display connection.
class GlProbe {
public:
    /// Starts the probe; where processes cannot be forked, nothing is started.
    static GlProbe Start();
    GlProbe() = default;
    GlProbe(GlProbe&& other) noexcept;
    GlProbe& operator=(GlProbe&& other) noexcept;
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    /// Stops a probe still running.
    ~GlProbe();

    /// The OpenGL renderer's name (GL_RENDERER); nullopt when the probe cannot tell (not started, no
    /// OpenGL context to be had, failed, or no answer within `timeoutMs`). Asked once.
    std::optional<std::string> Result(int timeoutMs = 5000);

private:
    void Stop();
    int pid_ = -1;
    int fd_ = -1;
};

/// The OpenGL renderer string of an SDL renderer drawing through OpenGL (its context current), else "".
std::string GlRendererName(SDL_Renderer* r);
/// True for OpenGL emulated on the processor (Mesa's llvmpipe, softpipe, swrast).
bool SoftwareGl(const std::string& rendererName);

}  // namespace eng
