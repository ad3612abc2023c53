/*
 * Advances a game session frame by frame, giving it each frame's input before the step. Script
 * events go in first, then the computer player's, then the import offer and the start from the
 * title; the session steps last and the frame count rises.
 */
#include "app/Runner.h"

#include <algorithm>
#include <climits>

#include "app/GameSession.h"
#include "app/Options.h"

// Without a given limit, a headless run lasts 60 frames past the script's last one but at least
// 600: a script ending at 900 gives 960, one ending at 200 gives 600.
Runner::Runner(GameSession& session, const Options& opt, std::vector<ScriptEvent> script, std::ostream* record)
    : session_(session),
      driver_(session, std::move(script), record),
      autoplayer_(opt.autoplay ? std::make_unique<Autoplayer>() : nullptr),
      start_(opt.start),
      limit_(opt.frames.value_or(opt.headless ? std::max(600L, driver_.LastScriptFrame() + 60) : -1)) {}

long Runner::StillStepsAhead() const {
    if (autoplayer_ || (start_ && frame_ <= 1)) return 0;
    long ahead = LONG_MAX;
    if (long next = driver_.NextScriptFrame(); next >= 0) ahead = std::max(0L, next - frame_);
    if (limit_ >= 0) ahead = std::min(ahead, std::max(0L, limit_ - frame_));
    const eng::World& world = session_.world();
    const int64_t from = world.Frame() + 1, busy = world.NextBusyFrame(from);
    // A world busy on the very next frame gives 0 still steps; one next busy at from + 5 gives at
    // most 5.
    if (busy != INT64_MAX) ahead = std::min<long>(ahead, long(busy - from));
    return ahead;
}

void Runner::Step() {
    if (!driver_.ApplyScript(frame_)) {
        quit_ = true;
        return;
    }
    if (autoplayer_)
        for (auto& e : autoplayer_->Plan(frame_)) driver_.Apply(e, frame_);
    if (import_ && frame_ == 1) {
        save_transfer::Offer(session_.world(), std::move(*import_));
        import_.reset();
    }
    if (start_ && frame_ == 1) session_.StartFromTitle();
    session_.Step();
    ++frame_;
    if (session_.world().QuitRequested() || (limit_ >= 0 && frame_ >= limit_)) quit_ = true;
}
