#pragma once
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

/// A multicast callback: several functions called in the order they were added. A function is
/// identified by a key (its owner and a name), so the same observer added twice runs twice and one
/// removal takes away its last registration, as delegates do.
template <class... Args>
class Multicast {
public:
    using Fn = std::function<void(Args...)>;
    /// Who registered the function: the owning object and the handler's name.
    struct Key {
        const void* owner = nullptr;
        std::string_view name;
        friend bool operator==(const Key& a, const Key& b) { return a.owner == b.owner && a.name == b.name; }
    };

    /// Appends a function; duplicates are allowed.
    void Add(Key key, Fn fn) { entries_.push_back({key, std::move(fn)}); }
    /// Removes the last registration under `key`; false when there is none.
    bool Remove(Key key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    /// Calls every function in order with the same arguments. Functions added or removed while this
    /// runs take effect from the next call; a throwing function stops the call and reaches the caller.
    void Invoke(Args... args) const {
        auto copy = entries_;
        for (auto& e : copy) e.fn(args...);
    }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Key key;
        Fn fn;
    };
    std::vector<Entry> entries_;
};
