#pragma once
#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Multicast.h"

namespace eng {
class GameObject;
}

/// A listener function of the bus: takes the event's data (an empty std::any when there is none).
/// Several functions may share one value; they run in the order they were registered.
using EventCallbeck = Multicast<const std::any&>;  // name kept as stored and called

/// One posted event.
struct EventData {
    std::string Name;
    std::any Data;
};

/// The registrations of one event name.
struct EventListenerData {
    EventCallbeck callback;
    /// Reserved for an owner reference; the bus always leaves it empty.
    const void* listentObj = nullptr;  // name kept as stored and called
};

/// The general event bus keyed by event name: a global table and a table per owner object.
/// Posting calls the listeners at once; the two tables never see each other's posts.
/// The game itself does not post on it; the advert event names of Defines are reserved for it.
class EventManager {
public:
    /// An owner of registrations: a world object, compared by identity.
    using Owner = const eng::GameObject*;
    using Key = EventCallbeck::Key;
    using Fn = EventCallbeck::Fn;

    /// The one bus, created on the first call and kept to the end of the program.
    static EventManager& Instance();

    /// Created empty; nothing is ever queued here (delivery is synchronous).
    std::vector<EventData> PostEvetnList;  // name kept as stored and called
    std::unordered_map<std::string, EventListenerData> ListenerList;
    std::unordered_map<Owner, std::unordered_map<std::string, EventListenerData>> objListenerList;

    /// Appends a global listener under `key` (its name must outlive the registration: a literal);
    /// adding the same one twice makes it run twice per post.
    void AddEventListener(const std::string& eventName, Key key, Fn callback);
    /// Removes the last registration under `key`; the entry goes when its last listener does.
    void RemoveEventListener(const std::string& eventName, Key key);

    /// Appends a listener registered under the owner `obj`.
    void AddEvent(const std::string& eventName, Owner obj, Key key, Fn callback);
    /// Removes the owner's last registration under `key`; an emptied entry, then an emptied owner
    /// table, is removed too. Both argument orders do the same.
    void RemoveEvent(Owner obj, const std::string& eventName, Key key);
    void RemoveEvent(const std::string& eventName, Owner obj, Key key) { RemoveEvent(obj, eventName, key); }

    /// Calls the owner's listeners of `eventName` with `data` before returning; nothing when none.
    void PostEvent(Owner obj, const std::string& eventName, const std::any& data = {});
    /// Calls the global listeners of `eventName` with `data` before returning; nothing when none.
    void PostEvent(const std::string& eventName, const std::any& data = {});

    /// The pump for queued events; nothing is ever queued, so it does nothing.
    void UpdateMessage() {}
};
