// The event bus, the input hooks and the observable values.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/EventManager.h"
#include "framework/EventMgr.h"
#include "framework/PropertyElement.h"

namespace {

// Each test uses its own event names and owners: the bus lives as long as the program.
class Bus : public ::testing::Test {
protected:
    // Shared by all the tests, so a registration left behind would still be there in the next one.
    // That is why tests end by removing what they added.
    EventManager& bus = EventManager::Instance();
    std::vector<std::string> calls;
    eng::World w;
    // Owners are world objects, compared by identity.
    eng::GameObject* ownerA = w.CreateObject("a");
    eng::GameObject* ownerB = w.CreateObject("b");
    eng::GameObject* stranger = w.CreateObject("stranger");

    // Makes a listener that logs "who", or "who=data" if the post carried something. The data must
    // be a std::string, not a literal, or any_cast throws. The listener holds this fixture's
    // address, so it must be off the bus before the test ends.
    EventManager::Fn Record(std::string who) {
        return [this, who](const std::any& data) {
            std::string call = who;  // appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "=" + string
            if (data.has_value()) {
                call += '=';
                call += std::any_cast<const std::string&>(data);
            }
            calls.push_back(call);
        };
    }
};

}  // namespace

TEST_F(Bus, IsOneBusCreatedEmpty) {
    EXPECT_EQ(&EventManager::Instance(), &bus);
    EXPECT_TRUE(bus.PostEvetnList.empty());
}

// A registration is known by an owner address and a name. Adding the same pair twice is kept as
// two entries, and each gets its call.
TEST_F(Bus, RegistrationsRunInOrderAndARemovalTakesTheLastOne) {
    bus.AddEventListener("order", {this, "A"}, Record("A"));
    bus.AddEventListener("order", {this, "A"}, Record("A"));
    bus.AddEventListener("order", {this, "B"}, Record("B"));
    bus.PostEvent("order", std::string("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"A=x", "A=x", "B=x"}));

    calls.clear();
    // Takes away one of the two A entries, which leaves A and B. The next two removals match
    // nothing and change nothing.
    bus.RemoveEventListener("order", {this, "A"});
    bus.RemoveEventListener("order", {this, "never added"});
    bus.RemoveEventListener("no such event", {this, "A"});
    bus.PostEvent("order");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    bus.RemoveEventListener("order", {this, "A"});
    bus.RemoveEventListener("order", {this, "B"});
    EXPECT_EQ(bus.ListenerList.count("order"), 0u);  // the last one takes the entry with it
    calls.clear();
    bus.PostEvent("order");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, OwnerTablesAreSeparateFromTheGlobalOneAndGoWhenEmpty) {
    bus.AddEvent("hit", ownerA, {this, "A"}, Record("A"));
    bus.AddEvent("hit", ownerB, {this, "B"}, Record("B"));
    bus.AddEventListener("hit", {this, "G"}, Record("G"));
    // A post to an owner reaches that owner's listeners only, and the global post reaches neither
    // owner, even though all three use the same event name.
    bus.PostEvent(ownerA, "hit", std::string("1"));
    bus.PostEvent("hit", std::string("2"));
    bus.PostEvent(ownerA, "miss");
    bus.PostEvent(stranger, "hit");  // an owner that never registered
    EXPECT_EQ(calls, (std::vector<std::string>{"A=1", "G=2"}));

    bus.RemoveEvent(ownerA, "hit", {this, "A"});
    // Removing an owner's last listener drops its whole table, while the other owner's stays.
    EXPECT_EQ(bus.objListenerList.count(ownerA), 0u);
    EXPECT_EQ(bus.objListenerList.count(ownerB), 1u);
    bus.AddEvent("hit", ownerA, {this, "A2"}, Record("A2"));  // a fresh table
    // Checked first because indexing a map with an absent key would create the entry and hide the
    // failure.
    ASSERT_EQ(bus.objListenerList.count(ownerA), 1u);
    EXPECT_EQ(bus.objListenerList[ownerA].size(), 1u);

    // Leaves the shared bus as it was found.
    bus.RemoveEvent(ownerA, "hit", {this, "A2"});
    bus.RemoveEvent(ownerB, "hit", {this, "B"});
    bus.RemoveEventListener("hit", {this, "G"});
}

// Runs the same steps through both argument orders. From A, B, A the later A must go, leaving A,
// B; taking the first would leave B, A.
TEST_F(Bus, BothRemoveEventFormsAgree) {
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        calls.clear();
        bus.AddEvent("two", ownerA, {this, "A"}, Record("A"));
        bus.AddEvent("two", ownerA, {this, "B"}, Record("B"));
        bus.AddEvent("two", ownerA, {this, "A"}, Record("A"));
        if (form == 0)
            bus.RemoveEvent(ownerA, "two", {this, "A"});
        else
            bus.RemoveEvent("two", ownerA, {this, "A"});
        bus.PostEvent(ownerA, "two");
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
        // The clean-up uses one form for each listener and must leave no table, so the second
        // round starts afresh.
        bus.RemoveEvent(ownerA, "two", {this, "A"});
        bus.RemoveEvent("two", ownerA, {this, "B"});
        EXPECT_EQ(bus.objListenerList.count(ownerA), 0u);
    }
}

TEST_F(Bus, AListenerAddedOrRemovedDuringAPostCountsFromTheNextPost) {
    // The listener removes itself and then goes on using its captured this, so the post must keep
    // the running function alive until it returns.
    bus.AddEventListener("live", {this, "self"}, [this](const std::any&) {
        calls.push_back("self");
        bus.RemoveEventListener("live", {this, "self"});
        bus.AddEventListener("live", {this, "late"}, Record("late"));
    });
    bus.AddEventListener("live", {this, "after"}, Record("after"));
    bus.PostEvent("live");
    // The post calls those registered when it began: "after" is not skipped by the removal, and
    // "late" has to wait, joining at the end of the order.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));
    calls.clear();
    bus.PostEvent("live");
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "late"}));
    bus.RemoveEventListener("live", {this, "after"});
    bus.RemoveEventListener("live", {this, "late"});
}

TEST(InputHooks, AnEmptyHookIsSkipped) {
    // The hook is static and outlives the test, so it is cleared at the start as well as at the
    // end.
    EventMgr::onLeft = nullptr;
    EventMgr::Call(EventMgr::onLeft);  // nothing to call, nothing happens
    int n = 0;
    EventMgr::onLeft = [&] { ++n; };
    EventMgr::Call(EventMgr::onLeft);
    // Cleared while n still exists, as the lambda refers to it.
    EventMgr::onLeft = nullptr;
    EXPECT_EQ(n, 1);
}

TEST(PropertyElement, EveryWriteNotifiesEachRegistrationWithTheNewValue) {
    PropertyElement<int> gold;
    gold.SetValue(5);  // no observers: only stored
    EXPECT_EQ(gold.Value(), 5);
    std::vector<int> seen;
    // Only its address is used, as the identity of the registrations.
    int owner = 0;
    auto watch = [&](int v) { seen.push_back(v); };
    gold.delegateMethod.Add({&owner, "watch"}, watch);
    gold.delegateMethod.Add({&owner, "watch"}, watch);  // twice: called twice
    // 5 + 250 = 255 reaches both registrations, and the repeated write reaches both again: four
    // entries in all.
    gold.SetValue(gold.Value() + 250);
    gold.SetValue(255);  // the same value again still notifies
    EXPECT_EQ(seen, (std::vector<int>{255, 255, 255, 255}));
    // Takes one of the two equal registrations, so the last write is seen once. Removing an
    // unknown pair returns false.
    gold.delegateMethod.Remove({&owner, "watch"});
    EXPECT_FALSE(gold.delegateMethod.Remove({&owner, "other"}));
    seen.clear();
    gold.SetValue(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}
