#include "engine/adkit/AdKit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace eng {

AdKit::AdKit(World& world) : world_(world), link_(std::make_shared<AdKit*>(this)) {
    AdKitSystem::Of(world).kits_.push_back(link_);
}

AdKit::~AdKit() { *link_ = nullptr; }

void AdKit::Post(std::function<void()> event, double delay) {
    pending_.push_back({world_.Time() + std::max(0.0, delay), world_.Frame(), nextSeq_++, std::move(event)});
}

void AdKit::Deliver() {
    const int64_t frame = world_.Frame();
    const double now = world_.Time() + 5e-7;  // the slack routine waits use
    // Moved out before any of them runs, so an event can post another without disturbing this
    // loop.
    std::vector<Pending> due;
    for (size_t i = 0; i < pending_.size();) {
        // An event posted in frame 10 waits for frame 11 even with no delay.
        if (pending_[i].after < frame && pending_[i].due <= now) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + long(i));
        } else {
            ++i;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    // A listener may tear the kit down (its owner destroyed): stop delivering once it is gone.
    std::shared_ptr<AdKit*> link = link_;
    // Taken before the loop, since the member goes with the kit if an event destroys it.
    World& world = world_;
    for (auto& p : due) {
        if (!*link) return;
        world.Guard("ad kit event", p.event);
    }
}

void AdKitSystem::OnPhase(StepPhase phase, World&) {
    if (phase != StepPhase::Input) return;
    std::erase_if(kits_, [](const std::shared_ptr<AdKit*>& k) { return *k == nullptr; });
    auto kits = kits_;  // an event may make or end a kit
    for (auto& k : kits) {
        if (!*k) continue;
        (*k)->Advance();
        if (*k) (*k)->Deliver();
    }
}

int64_t AdKit::NextDueFrame(int64_t from) const {
    int64_t best = INT64_MAX;
    for (const Pending& p : pending_) {
        // Deliver's own test, frame by frame from the first that might pass it.
        int64_t f = std::max({from, p.after + 1, int64_t(std::floor((p.due - 5e-7) / World::kStep)) - 1});
        while (!(p.due <= double(f) * World::kStep + 5e-7)) ++f;
        best = std::min(best, f);
    }
    return best;
}

int64_t AdKitSystem::NextBusyFrame(const World&, int64_t from) const {
    int64_t best = INT64_MAX;
    for (const auto& k : kits_) {
        if (!*k) return from;  // one to clear away
        if ((*k)->Advancing()) return from;
        best = std::min(best, (*k)->NextDueFrame(from));
    }
    return best;
}

AdKitSystem& AdKitSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AdKitSystem>()) return *s;
    return *world.AddSystem(std::make_unique<AdKitSystem>());
}

}  // namespace eng
