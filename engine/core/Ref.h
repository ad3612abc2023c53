#pragma once
#include <memory>

namespace eng {

/// Base of everything a weak handle can point at: owns a token that dies with the object.
class Tracked {
public:
    Tracked() : life_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    /// The token whose expiry tells handles the object is gone.
    std::weak_ptr<void> LifeToken() const { return life_; }

    /// Ends the object's life for every handle now; the world calls it just before freeing.
    void ExpireHandles() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

/// A weak handle: answers "does it still exist" instead of dangling. `if (auto* p = ref.Get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, a handle is taken from a pointer
        if (p) life_ = static_cast<const Tracked*>(p)->LifeToken();
    }
    /// The object, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    /// Reads as the object pointer, null once the object is gone.
    operator T*() const { return Get(); }  // NOLINT: a handle reads like the pointer it guards
    /// True when both handles name the same object (alive or not).
    bool Is(const T* p) const { return ptr_ == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
