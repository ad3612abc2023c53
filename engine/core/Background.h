#pragma once
#include <chrono>
#include <future>
#include <system_error>
#include <utility>

namespace eng {

/// Runs `fn` on a thread of its own, beside the caller, where the platform has threads; elsewhere (a
/// browser build without them) or when no thread can be had, it runs when its result is first asked for.
/// `fn` must touch nothing the caller uses meanwhile.
template <class F>
auto Beside(F fn) -> std::future<decltype(fn())> {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return std::async(std::launch::deferred, std::move(fn));
#else
    try {
        return std::async(std::launch::async, fn);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(fn));
    }
#endif
}

/// True when the work runs only when waited for (no thread to run it beside).
template <class T>
bool Deferred(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

/// True when the work is done, or would only run if waited for (it then runs now): waiting for it
/// costs nothing more than doing it.
template <class T>
bool Done(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace eng
