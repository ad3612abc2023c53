#pragma once
#include <cstdio>
#include <memory>

namespace eng {
class Renderer;
}

/// Figures for a measuring tool (tools/perf-window), written only when the environment variable
/// VELKARO_FRAME_REPORT names a file: the moment the first step ended and the first frame was
/// presented, then every quarter second the running counts of steps, frames drawn, draw calls,
/// covered pixels and frames put on the screen. Times are nanoseconds of the monotonic clock, which the tool reads too.
class FrameReport {
public:
    /// A report into the file the environment names, with the renderer's counting switched on (no
    /// renderer when headless); nullptr when the variable is unset (the game then counts nothing).
    static std::unique_ptr<FrameReport> FromEnvironment(eng::Renderer* renderer);
    ~FrameReport();
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    /// The first step has just ended.
    void FirstStep();
    /// A frame has just been presented.
    void Presented();
    /// One pass of the frame loop: writes the counts when a quarter second has gone by.
    void Tick(long steps);

private:
    FrameReport(std::FILE* file, eng::Renderer* renderer) : file_(file), renderer_(renderer) {}
    std::FILE* file_;
    eng::Renderer* renderer_;
    bool presented_ = false;
    long long lastWrite_ = 0;
};
