#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/routine/Coroutine.h"

#include "engine/core/Ref.h"

namespace eng {

class Component;
class World;

/// A timed routine written as a C++20 coroutine: `Routine Fall() { for (;;) co_await Wait(1.0f); }`.
/// It is lazy: nothing runs until a component starts it (StartRoutine) or another routine awaits it.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// `co_await Other()` inside a routine runs the other routine to its end, then carries on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Suspends the routine for `seconds` of world time (at least until the next step).
struct Wait {
    explicit Wait(double duration) : seconds(duration) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Suspends the routine until the next step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Runs the routines of the world: resumes each whose wait has ended, in the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    /// Starts `r` owned by `owner` under `name` and runs it at once to its first wait.
    void Start(Component* owner, std::string name, Routine r);
    /// Stops the owner's routines of that name (all of them when `name` is empty and `all`).
    void Stop(const Component* owner, std::string_view name, bool all);
    bool IsRunning(const Component* owner, std::string_view name) const;
    /// Resumes every routine due at the world's current time (step 4 of the frame).
    void Tick();
    /// Number of live routines, for tests and the dump.
    size_t Count() const;
    /// The first frame, `from` or later, whose Tick resumes (or clears away) a routine; INT64_MAX for none.
    int64_t NextDueFrame(int64_t from) const;

    // Used by the awaiters.
    void SuspendCurrent(std::coroutine_handle<> h, double wakeTime, int64_t wakeFrame);

private:
    struct Record {
        uint64_t order;
        Component* ownerRaw;
        Ref<Component> owner;
        std::string name;
        Routine::Handle top;
        std::coroutine_handle<> resume;
        double wakeTime = 0;
        int64_t wakeFrame = 0;
        bool cancelled = false;
        bool finished = false;
    };
    void Run(Record& rec);
    void DestroyRecord(Record& rec);

    World& world_;
    std::vector<std::unique_ptr<Record>> records_;
    Record* current_ = nullptr;
    std::vector<Record*> running_;
    uint64_t nextOrder_ = 1;
};

}  // namespace eng
