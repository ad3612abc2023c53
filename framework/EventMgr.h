#pragma once
#include <functional>

/// The five input hooks through which the controls reach the falling piece without knowing it.
/// The game flow sets them when a level starts and clears them when it ends; invokers skip empty ones.
struct EventMgr {
    static inline std::function<void()> onLeft;
    static inline std::function<void()> onRight;
    static inline std::function<void()> onDown;
    static inline std::function<void()> onRotate;
    static inline std::function<void()> onFastDown;
    /// Calls a hook when it is set.
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
