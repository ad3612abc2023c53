/*
 * Writes two time stamps and a throttled series of draw counts as text lines into a file, flushing
 * each line so that a reader sees it at once. The factory hands out a report only once the file is
 * open; the report closes that file at its end but only borrows the renderer.
 */
#include "app/FrameReport.h"

#include <chrono>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace {

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<FrameReport> FrameReport::FromEnvironment(eng::Renderer* renderer) {
    const char* path = std::getenv("VELKARO_FRAME_REPORT");
    // An empty value counts as unset.
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        eng::log::Error(std::string("cannot write the frame report ") + path);
        return nullptr;
    }
    // Switched on only after the file has opened, so a failed report leaves the renderer's
    // counting as it was.
    if (renderer) renderer->CountDrawing(true);
    return std::unique_ptr<FrameReport>(new FrameReport(f, renderer));
}

FrameReport::~FrameReport() { std::fclose(file_); }

void FrameReport::FirstStep() {
    std::fprintf(file_, "first-step %lld\n", Now());
    std::fflush(file_);
}

void FrameReport::Presented() {
    // Later frames return here, so the file gets one first-frame line.
    if (presented_) return;
    presented_ = true;
    std::fprintf(file_, "first-frame %lld\n", Now());
    std::fflush(file_);
}

void FrameReport::Tick(long steps) {
    long long now = Now();
    if (!renderer_ || now - lastWrite_ < 250'000'000) return;
    lastWrite_ = now;
    const eng::DrawCounters& c = renderer_->Counters();
    std::fprintf(file_, "at %lld steps %ld frames %llu calls %llu pixels %.0f screen %.0f presents %llu\n", now, steps,
                 static_cast<unsigned long long>(c.frames), static_cast<unsigned long long>(c.calls), c.pixels,
                 c.screen, static_cast<unsigned long long>(c.presents));
    std::fflush(file_);
}
