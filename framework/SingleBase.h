#pragma once
#include "engine/core/Component.h"
#include "framework/Managers.h"

/// Base of a manager that is the one instance of its class, reached as `T::Instance`.
/// The instance is set in the creation step; the last one created wins, with no check.
template <class T>
class SingleBase : public eng::Component {
public:
    inline static T* Instance = nullptr;
    /// The instance for code that goes on without it: nullptr when there is none, which is logged once
    /// (a warning naming `T::kName`) until there is one again. `Instance` is for code that needs it.
    static T* Get() { return managers::Find<T>(T::kName); }
    void Awake() override { Instance = static_cast<T*>(this); }
    /// A destroyed manager must not stay reachable (worlds are rebuilt in tests).
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};
