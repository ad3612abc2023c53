#pragma once
#include "framework/Multicast.h"

/// A value holder that calls its observers with the new value on every write, changed or not.
template <class T>
class PropertyElement {
public:
    using DelegateMethod = Multicast<T>;

    T Value() const { return mValue; }
    /// Stores the value, then notifies every observer in the order they were added.
    void SetValue(T v) {
        mValue = v;
        if (!delegateMethod.Empty()) delegateMethod.Invoke(mValue);
    }

    /// The observers; add and remove them directly.
    DelegateMethod delegateMethod;

private:
    T mValue{};
};
