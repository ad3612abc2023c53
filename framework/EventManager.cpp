/*
 * Delivers named events to callbacks held in two separate tables: one by event name, the other by
 * owner and then event name. A post with an owner reaches only that owner's callbacks, and a post
 * without one reaches only the first table. Posting an event without listeners does nothing.
 */
#include "framework/EventManager.h"

EventManager& EventManager::Instance() {
    // Created on first use and never reset: registrations last as long as the program.
    static EventManager bus;
    return bus;
}

void EventManager::AddEventListener(const std::string& eventName, Key key, Fn callback) {
    // The first registration for a name creates its entry here.
    EventListenerData& entry = ListenerList[eventName];
    entry.callback.Add(key, std::move(callback));
    entry.listentObj = nullptr;
}

void EventManager::RemoveEventListener(const std::string& eventName, Key key) {
    auto it = ListenerList.find(eventName);
    if (it == ListenerList.end()) return;
    it->second.callback.Remove(key);
    // Dropping the emptied entry keeps the table to names that still have listeners.
    if (it->second.callback.Empty()) ListenerList.erase(it);
}

void EventManager::AddEvent(const std::string& eventName, Owner obj, Key key, Fn callback) {
    objListenerList[obj][eventName].callback.Add(key, std::move(callback));
}

void EventManager::RemoveEvent(Owner obj, const std::string& eventName, Key key) {
    auto owner = objListenerList.find(obj);
    if (owner == objListenerList.end()) return;
    auto& table = owner->second;
    auto entry = table.find(eventName);
    if (entry == table.end()) return;
    entry->second.callback.Remove(key);
    if (!entry->second.callback.Empty()) return;
    // The inner entry goes first, since table refers into the owner's entry and is invalid once
    // that is erased. An owner with two events stays until both are empty.
    table.erase(entry);
    if (table.empty()) objListenerList.erase(owner);
}

void EventManager::PostEvent(Owner obj, const std::string& eventName, const std::any& data) {
    auto owner = objListenerList.find(obj);
    if (owner == objListenerList.end()) return;
    auto entry = owner->second.find(eventName);
    if (entry == owner->second.end()) return;
    // A listener may remove its own entry while it runs: deliver from a copy.
    EventCallbeck callback = entry->second.callback;
    callback.Invoke(data);
}

void EventManager::PostEvent(const std::string& eventName, const std::any& data) {
    EventData record{eventName, data};  // built for the delivery only; never stored
    auto entry = ListenerList.find(record.Name);
    if (entry == ListenerList.end()) return;
    // Copied so that a callback can remove itself, and even erase this entry, during delivery.
    EventCallbeck callback = entry->second.callback;
    callback.Invoke(record.Data);
}
