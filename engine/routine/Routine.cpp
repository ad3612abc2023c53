/*
 * Runs coroutines in the steps of a World, with one Record per routine holding the handle to
 * resume and when to do so. Start runs a routine at once up to its first wait; the awaiter finds
 * the scheduler through g_running and stores handle and wake condition in the current record. Tick
 * then resumes the records that are due. Finished records stay in the list until the end of Tick,
 * so a running routine may start or stop others.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace eng {
namespace {
// The scheduler whose routine is running now; awaiters report their wait to it.
thread_local RoutineScheduler* g_running = nullptr;
// Half a microsecond: waits counted in steps must not miss their step to float rounding.
constexpr double kTimeSlack = 5e-7;
}  // namespace

void Wait::await_suspend(std::coroutine_handle<> h) const {
    if (!g_running) throw std::logic_error("Wait awaited outside a running routine");
    // Time of the step being run; a wait of 0 still lasts until the next step.
    auto& w = *g_running;
    w.SuspendCurrent(h, seconds, seconds <= 0 ? 1 : 0);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    if (!g_running) throw std::logic_error("NextFrame awaited outside a running routine");
    g_running->SuspendCurrent(h, 0, 1);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_) DestroyRecord(*r);
}

void RoutineScheduler::SuspendCurrent(std::coroutine_handle<> h, double waitSeconds, int64_t frames) {
    if (!current_) throw std::logic_error("routine wait without a running routine");
    current_->resume = h;
    // A wakeTime of 0 means there is no time condition, only a frame to reach.
    if (frames > 0) {
        current_->wakeFrame = world_.Frame() + frames;
        current_->wakeTime = 0;
    } else {
        current_->wakeFrame = world_.Frame() + 1;  // never again in this step
        current_->wakeTime = world_.Time() + waitSeconds;
    }
}

void RoutineScheduler::Start(Component* owner, std::string name, Routine r) {
    if (!r.Valid()) return;
    auto rec = std::make_unique<Record>();
    rec->order = nextOrder_++;
    rec->ownerRaw = owner;
    rec->owner = Ref<Component>(owner);
    rec->name = std::move(name);
    rec->top = r.Release();
    rec->resume = rec->top;
    // The record is on the heap, so this pointer survives growth of records_ when the routine
    // starts others. It is listed before it runs so that Stop and IsRunning can find it.
    Record* raw = rec.get();
    records_.push_back(std::move(rec));
    Run(*raw);
}

void RoutineScheduler::Run(Record& rec) {
    // Runs nest when a routine starts another; restoring both values lets the outer routine's next
    // wait reach its own record.
    Record* prevRec = current_;
    RoutineScheduler* prevSched = g_running;
    current_ = &rec;
    g_running = this;
    running_.push_back(&rec);
    rec.resume.resume();
    running_.pop_back();
    current_ = prevRec;
    g_running = prevSched;
    if (rec.top.done()) {
        // An exception that escaped the routine ends here as a log line and does not reach the
        // caller of Start or Tick.
        if (auto err = rec.top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                log::Error("routine " + rec.name + " of " +
                           DescribeObject(rec.owner ? &rec.owner->gameObject() : nullptr) + ": " + e.what());
            } catch (...) {
                log::Error("routine " + rec.name + ": unknown failure");
            }
        }
        DestroyRecord(rec);
    } else if (rec.cancelled) {
        DestroyRecord(rec);
    }
}

void RoutineScheduler::DestroyRecord(Record& rec) {
    if (rec.finished) return;
    // Set before destroy, because destructors of the coroutine's locals may call back into Stop,
    // which skips finished records.
    rec.finished = true;
    if (rec.top) rec.top.destroy();
    rec.top = {};
    rec.resume = {};
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name, bool all) {
    for (auto& r : records_) {
        if (r->finished || r->ownerRaw != owner) continue;
        if (!all && r->name != name) continue;
        r->cancelled = true;
        // A routine that is running now (it stopped itself, or a routine it started stopped it)
        // ends when it next suspends.
        bool running = std::find(running_.begin(), running_.end(), r.get()) != running_.end();
        // Destroying a coroutine that is not suspended is undefined, so Run does it later when it
        // sees the cancelled flag.
        if (!running) DestroyRecord(*r);
    }
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
    for (auto& r : records_)
        if (!r->finished && !r->cancelled && r->ownerRaw == owner && r->name == name) return true;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& r : records_)
        if (!r->finished && !r->cancelled) ++n;
    return n;
}

int64_t RoutineScheduler::NextDueFrame(int64_t from) const {
    int64_t best = INT64_MAX;
    for (const auto& r : records_) {
        const Record& rec = *r;
        if (rec.finished || rec.cancelled) continue;
        // Tick has to clean up an ownerless record, so it counts as due at once. With no live
        // records the result is INT64_MAX.
        if (!rec.owner) return from;
        int64_t f = std::max(from, rec.wakeFrame);
        // The division may round either way, so the search starts one frame low and counts up. If
        // kStep were 0.02, a wake time of 0.1 would start at frame 3 and stop at 5.
        if (rec.wakeTime != 0) {
            // The frame whose time first reaches the wake time, by the very test Tick makes.
            f = std::max(f, int64_t(std::floor((rec.wakeTime - kTimeSlack) / World::kStep)) - 1);
            while (!(double(f) * World::kStep + kTimeSlack >= rec.wakeTime)) ++f;
        }
        best = std::min(best, f);
    }
    return best;
}

void RoutineScheduler::Tick() {
    // Routines started during this loop have already had their first run in Start, so the count is
    // fixed beforehand. Indexing stays valid when records_ grows, where iterators would not.
    size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& rec = *records_[i];
        if (rec.finished || rec.cancelled) continue;
        if (!rec.owner) {  // its component is gone
            DestroyRecord(rec);
            continue;
        }
        bool due = world_.Frame() >= rec.wakeFrame && (rec.wakeTime == 0 || world_.Time() + kTimeSlack >= rec.wakeTime);
        if (due) Run(rec);
    }
    // Erasing waits until the loop is over, so no index shifts under it.
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](auto& r) { return r->finished; }),
                   records_.end());
}

}  // namespace eng
