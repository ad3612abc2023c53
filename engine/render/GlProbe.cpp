/*
 * Learns the OpenGL renderer's name, either from a live SDL renderer or from a forked child that
 * reports through a pipe. Start returns an object owning the child's pid and the pipe's read end;
 * Result waits for one line of answer, and Stop closes the pipe and reaps the child. Without fork
 * support Start gives an empty probe and Result gives nullopt.
 */
#include "engine/render/GlProbe.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#define VELKARO_FORK_PROBE 1
#endif

#include <chrono>
#include <utility>

namespace eng {

std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Six characters are compared, so "opengl", "opengles" and "opengles2" all pass, while
    // "software" gives an empty name.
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

GlProbe GlProbe::Start() {
    GlProbe probe;
#ifdef VELKARO_FORK_PROBE
    int fds[2];
    if (pipe(fds) != 0) return probe;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return probe;
    }
    if (pid == 0) {
        // The child: a hidden OpenGL window and a context of the kind SDL's renderer makes (no
        // renderer: its shaders are not needed to read a name), the OpenGL renderer's name down the
        // pipe, and out at once (nothing of the parent's to tear down). No context: it cannot tell.
        close(fds[0]);
        // The line sent is "=" and the name, or "?" alone: "=llvmpipe\n" makes Result return
        // "llvmpipe", "?\n" makes it return nullopt.
        std::string answer = "?";
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL))
                if (SDL_GL_CreateContext(w)) {
                    using GetString = const unsigned char* (*)(unsigned);
                    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
                    if (name) answer = std::string("=") + reinterpret_cast<const char*>(name);
                }
        answer += "\n";
        ssize_t ignored = write(fds[1], answer.data(), answer.size());
        (void)ignored;
        _exit(0);
    }
    // The parent must drop its copy of the write end, or a child that dies silently would never
    // show as end of file and Result would wait out its whole timeout.
    close(fds[1]);
    probe.pid_ = pid;
    probe.fd_ = fds[0];
#endif
    return probe;
}

GlProbe::GlProbe(GlProbe&& other) noexcept : pid_(std::exchange(other.pid_, -1)), fd_(std::exchange(other.fd_, -1)) {}

GlProbe& GlProbe::operator=(GlProbe&& other) noexcept {
    if (this != &other) {
        Stop();
        pid_ = std::exchange(other.pid_, -1);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

GlProbe::~GlProbe() { Stop(); }

void GlProbe::Stop() {
#ifdef VELKARO_FORK_PROBE
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) {
        // Zero means the child is still running, so it is killed and then waited for; one that has
        // already exited is reaped by this very call. Neither way leaves a zombie.
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
#endif
    // Makes a second Stop do nothing and a second Result return nullopt.
    fd_ = pid_ = -1;
}

std::optional<std::string> GlProbe::Result([[maybe_unused]] int timeoutMs) {  // unused without the probe process
    std::optional<std::string> out;
#ifdef VELKARO_FORK_PROBE
    if (fd_ < 0) return out;
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.find('\n') == std::string::npos) {
        // Recomputed each round so that partial reads share one deadline: with 5000 ms allowed and
        // a first piece after 1200, poll waits at most 3800 more.
        int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p{fd_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        char buf[256];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    if (got.size() >= 2 && got[0] == '=' && got.back() == '\n') out = got.substr(1, got.size() - 2);
#endif
    Stop();
    return out;
}

}  // namespace eng
