#pragma once
#include "engine/core/Component.h"
#include "framework/Managers.h"

/// Base of a manager that is the one instance of its class, reached as `T::Instance()` and only so.
/// The instance is set in the creation step; the last one created wins, with no check.
template <class T>
class SingleBase : public eng::Component {
public:
    /// The live manager. Every world the game builds has one of each, so its callers use it without a
    /// test; code that also runs in a world built without it (a test's small world) tests for nullptr,
    /// which is logged once (see managers::Find).
    static T* Instance() { return managers::Find<T>(T::kName, instance_); }
    void Awake() override { instance_ = static_cast<T*>(this); }
    /// A destroyed manager must not stay reachable (worlds are rebuilt in tests).
    void OnDestroy() override {
        if (IsInstance()) instance_ = nullptr;
    }

protected:
    /// True while this object is the live manager (a second one created later replaces it).
    bool IsInstance() const { return instance_ == static_cast<const T*>(this); }

private:
    inline static T* instance_ = nullptr;
};
