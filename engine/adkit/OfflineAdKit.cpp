/*
 * Plays the part of an ad network on its own: loads fill or fail by settings, and a rewarded video
 * is an overlay of moving bars with a countdown. A filled load raises cached_, a show takes one
 * from it, and showing_ holds the listener until the video ends, so a second show meanwhile is
 * refused. In a headless world ShowRewardVideo queues the whole outcome at once. Otherwise
 * BuildOverlay makes the picture, Advance moves it step by step, and the skip or close button ends
 * it through EndVideo. Initialise must come before a load, and listeners are called from posted
 * events, not inside the call that caused them.
 */
#include "engine/adkit/OfflineAdKit.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

using text::N_;
using text::Say;

// The kit's messages are source texts of the catalogue, looked up where the game shows them.
constexpr int kShowFailedCode = 1001;
// box: TipUI Text
constexpr const char* kShowFailedMsg = N_("广告展示失败");
constexpr int kNothingCachedCode = 1002;
// box: TipUI Text
constexpr const char* kNothingCachedMsg = N_("没有可展示的广告");
constexpr int kAlreadyShowingCode = 1003;
// box: TipUI Text
constexpr const char* kAlreadyShowingMsg = N_("广告正在展示");
constexpr int kNoFillCode = 2001;
// box: TipUI Text
constexpr const char* kNoFillMsg = N_("无填充");
// BuildOverlay centres the row for this count: offsets run from -390 to 390 in steps of 130, so
// another count needs another starting offset.
constexpr int kBars = 7;

RectTransform* AddRect(World& w, GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 pivot, Vec2 pos, Vec2 size) {
    GameObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// `raycast` decides whether the image takes pointer hits: true for the background, panel, buttons
// and banner, false for the bars and the countdown box.
Image* AddImage(GameObject& o, Color c, bool raycast) {
    auto* img = o.AddComponent<Image>();
    img->color = c;
    img->raycastTarget = raycast;
    return img;
}

// The text sits on a child stretched over `parent`, apart from the parent's own Image. An empty
// phrase is fine for a label that is filled in later, as the countdown is.
Text* AddLabel(World& w, GameObject* parent, text::Phrase phrase, float size, Color c) {
    RectTransform* rt = AddRect(w, parent, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = rt->gameObject().AddComponent<Text>();
    t->Show(std::move(phrase));
    t->fontSize = size;
    t->color = c;
    return t;
}

}  // namespace

// The match is exact and case-sensitive: "Skip" or an empty name gives nullopt, which the caller
// has to handle.
std::optional<OfflineAdKit::HeadlessOutcome> OfflineAdKit::OutcomeFromName(std::string_view name) {
    if (name == "watch") return HeadlessOutcome::watch;
    if (name == "skip") return HeadlessOutcome::skip;
    if (name == "fail") return HeadlessOutcome::fail;
    if (name == "nofill") return HeadlessOutcome::nofill;
    return std::nullopt;
}

OfflineAdKit::OfflineAdKit(World& world) : AdKit(world) {}

// Runs before the base destructor nulls the link, so the world must still be alive here.
OfflineAdKit::~OfflineAdKit() {
    if (GameObject* c = canvas_.Get()) world().Destroy(c);
}

void OfflineAdKit::Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) {
    initialised_ = true;
    logging_ = config.logging;
    if (logging_) log::Info("ad kit: offline, app " + appId + " (" + appName + ")");
}

// Misuse throws at once, while a missing fill arrives as an event after kLoadSeconds. Loads are
// not merged: two that fill leave cached_ at 2.
void OfflineAdKit::LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) {
    if (!initialised_) throw std::logic_error("ad kit: load before initialise");
    if (slot.unitCode.empty()) throw std::invalid_argument("ad kit: rewarded video without an ad-unit code");
    if (!listener) throw std::invalid_argument("ad kit: rewarded video load without a listener");
    // The nofill outcome counts only in a headless world, and it also skips the draw below. With
    // fillRate 0.3, a drawn 0.25 fills and 0.45 does not.
    bool fills = !(world().headless && headlessOutcome == HeadlessOutcome::nofill);
    // Only a partial fill rate draws from the world's random source, so a full one leaves games as they were.
    if (fills && fillRate < 1.0) fills = double(world().Rng().Value()) < fillRate;
    if (logging_) log::Debug("ad kit: loading " + slot.unitCode + (fills ? "" : " (no fill)"));
    if (!fills) {
        Post([listener] { listener->OnLoadFailed(kNoFillCode, kNoFillMsg); }, kLoadSeconds);
        return;
    }
    // The raw `this` relies on the queue belonging to the kit: Deliver stops once the link reads
    // null, so the event does not start after the kit is gone.
    Post(
        [this, listener] {
            listener->OnLoaded();
            // Raised before OnCached, so a listener that shows the video from that callback finds
            // it cached.
            ++cached_;
            listener->OnCached();
        },
        kLoadSeconds);
}

void OfflineAdKit::ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) {
    if (!listener) throw std::invalid_argument("ad kit: rewarded video show without a listener");
    // Tested before the cache, so a show refused because another is running uses up no video.
    if (showing_) {
        Post([listener] { listener->OnShowFailed(kAlreadyShowingCode, kAlreadyShowingMsg); });
        return;
    }
    if (cached_ <= 0) {
        Post([listener] { listener->OnShowFailed(kNothingCachedCode, kNothingCachedMsg); });
        return;
    }
    // Taken before the outcome is decided, so a headless failure costs a cached video too.
    --cached_;
    if (world().headless) {
        switch (headlessOutcome) {
            // showing_ stays unset here, so the next show is not refused as already running.
            case HeadlessOutcome::fail:
                Post([listener] { listener->OnShowFailed(kShowFailedCode, kShowFailedMsg); });
                return;
            case HeadlessOutcome::skip:
                showing_ = listener;
                Post([listener] { listener->OnShown(); });
                Post(
                    [this, listener] {
                        // Cleared before the callbacks, so a listener that asks for another video
                        // from OnClosed is not turned away.
                        showing_.reset();
                        listener->OnVideoSkipped();
                        listener->OnClosed();
                    },
                    kHeadlessSkipSeconds);
                return;
            case HeadlessOutcome::watch:
            case HeadlessOutcome::nofill:  // a video cached before the switch plays out as watched
                showing_ = listener;
                Post([listener] { listener->OnShown(); });
                Post(
                    [this, listener] {
                        showing_.reset();
                        listener->OnVideoComplete();
                        listener->OnRewardVerified(true, RewardDetails{"奖励", 1});
                        listener->OnClosed();
                    },
                    kVideoSeconds);
                return;
        }
        return;
    }
    showing_ = listener;
    // The start time and the flag must be set before BuildOverlay, which calls Advance at once and
    // reads both.
    showStart_ = world().Time();
    countdownDone_ = false;
    BuildOverlay();
    Post([listener] { listener->OnShown(); });
}

// Taking the listener out of showing_ makes a second click, or one after Reset, do nothing. The
// overlay is only hidden, for the next show to reuse. OnVideoComplete is not sent here because
// Advance posts it when the countdown ends, which is also when the close button appears.
void OfflineAdKit::EndVideo(bool watched) {
    auto listener = std::exchange(showing_, nullptr);
    if (!listener) return;
    if (GameObject* o = overlay_.Get()) o->SetActive(false);
    if (watched)
        Post([listener] {
            listener->OnRewardVerified(true, RewardDetails{"奖励", 1});
            listener->OnClosed();
        });
    else
        Post([listener] {
            listener->OnVideoSkipped();
            listener->OnClosed();
        });
}

void OfflineAdKit::LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                                     std::shared_ptr<BannerInteractionListener> interaction) {
    if (!initialised_) throw std::logic_error("ad kit: banner before initialise");
    // Each load and each close takes a new number, and the event acts only if its own is still the
    // latest. A load numbered 1 followed by CloseBanner (2) is dropped and tells neither listener;
    // a second load replaces the first in the same way.
    const uint64_t generation = ++bannerGeneration_;
    if (logging_) log::Debug("ad kit: banner " + slot.unitCode);
    Post([this, generation, load, interaction] {
        if (generation != bannerGeneration_) return;  // closed before it loaded
        bannerInteraction_ = interaction;
        ShowBannerStrip(true);
        if (load) load->OnLoaded();
        if (interaction) interaction->OnShown();
    });
}

void OfflineAdKit::CloseBanner() {
    ++bannerGeneration_;
    bannerInteraction_.reset();
    ShowBannerStrip(false);
}

// A load still queued is lost with the events and never raises cached_. cached_ and initialised_
// keep their values, so videos already cached can be shown without a new Initialise.
void OfflineAdKit::Reset() {
    AdKit::Reset();
    showing_.reset();
    bannerInteraction_.reset();
    ++bannerGeneration_;
    bannerShown_ = false;
    if (GameObject* c = canvas_.Get()) world().Destroy(c);
    // The handles are emptied along with the canvas, so the next show builds new objects instead
    // of picking up those being destroyed.
    canvas_.Reset();
    overlay_.Reset();
    banner_.Reset();
    countdown_.Reset();
    close_.Reset();
    skip_.Reset();
    bars_.clear();
}

// ---- what a window shows --------------------------------------------------------------------------

GameObject* OfflineAdKit::CanvasRoot() {
    // Made on first use and shared by the video overlay and the banner, so destroying this one
    // object takes both down.
    if (GameObject* c = canvas_.Get()) return c;
    GameObject* c = world().CreateObject(kCanvasName);
    c->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    canvas_ = c;
    return c;
}

void OfflineAdKit::BuildOverlay() {
    if (GameObject* o = overlay_.Get()) {
        o->SetActive(true);
    } else {
        World& w = world();
        std::weak_ptr<AdKit*> self = Link();
        // The dimmed background takes every pointer hit, so nothing under the video reacts.
        RectTransform* bg = AddRect(w, CanvasRoot(), "video", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        AddImage(bg->gameObject(), {0, 0, 0, 0.88f}, true);
        overlay_ = &bg->gameObject();

        RectTransform* panel =
            AddRect(w, &bg->gameObject(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {1000, 640});
        AddImage(panel->gameObject(), {0.10f, 0.12f, 0.22f, 1}, true);
        bars_.clear();
        for (int i = 0; i < kBars; ++i) {
            const float x = -390.0f + 130.0f * float(i);
            // The pivot on the bottom edge keeps each bar's foot at -260, so it grows only upwards
            // when Advance changes its height.
            RectTransform* bar = AddRect(w, &panel->gameObject(), "bar" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0}, {x, -260}, {90, 200});
            const float hue = float(i) / float(kBars);
            AddImage(bar->gameObject(), {0.4f + 0.6f * hue, 0.9f - 0.5f * hue, 0.5f + 0.4f * (1 - hue), 1}, false);
            bars_.push_back(bar);
        }
        RectTransform* caption =
            AddRect(w, &bg->gameObject(), "caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -260}, {1000, 100});
        // box: AdKitCanvas video/caption/Text
        AddLabel(w, &caption->gameObject(), Say("看完视频即可获得奖励"), 52, {0.9f, 0.9f, 0.9f, 1});

        RectTransform* count =
            AddRect(w, &bg->gameObject(), "countdown", {0, 1}, {0, 1}, {0, 1}, {50, -90}, {360, 100});
        AddImage(count->gameObject(), {0.2f, 0.2f, 0.2f, 0.8f}, false);
        countdown_ = AddLabel(w, &count->gameObject(), {}, 52, Color::White());

        // Both buttons occupy the same corner; Advance keeps exactly one of them active. `watched`
        // is fixed per button: false for skip, true for close.
        auto button = [&](const char* name, text::Phrase label, Color c, bool watched) {
            RectTransform* rt = AddRect(w, &bg->gameObject(), name, {1, 1}, {1, 1}, {1, 1}, {-50, -90}, {220, 100});
            AddImage(rt->gameObject(), c, true);
            AddLabel(w, &rt->gameObject(), std::move(label), 52, Color::White());
            // The cast holds because the link was taken from this OfflineAdKit; once the kit is
            // gone the click does nothing.
            rt->gameObject().AddComponent<Button>()->AddListener([self, watched] {
                if (auto link = self.lock())
                    if (*link) static_cast<OfflineAdKit*>(*link)->EndVideo(watched);
            });
            return &rt->gameObject();
        };
        // box: AdKitCanvas video/skip/Text
        skip_ = button("skip", Say("跳过"), {0.35f, 0.35f, 0.35f, 0.9f}, false);
        // box: AdKitCanvas video/close/Text
        close_ = button("close", Say("关闭"), {0.15f, 0.55f, 0.25f, 0.95f}, true);
        // By game controller: A presses whichever of the two shows, B skips.
        auto* focus = bg->gameObject().AddComponent<FocusScope>();
        focus->Add(skip_.Get());
        focus->Add(close_.Get());
        focus->SetBack(skip_.Get());
    }
    if (GameObject* c = canvas_.Get()) c->SetAsLastSibling();
    // Run now rather than at the next step, since a reused overlay may still show the last video's
    // countdown and close button.
    Advance();
}

void OfflineAdKit::ShowBannerStrip(bool shown) {
    // Set before the headless return, so the flag follows the banner even where no strip is built.
    bannerShown_ = shown;
    if (world().headless) return;
    if (!shown) {
        if (GameObject* b = banner_.Get()) b->SetActive(false);
        return;
    }
    if (GameObject* b = banner_.Get()) {
        b->SetActive(true);
        return;
    }
    World& w = world();
    RectTransform* rt = AddRect(w, CanvasRoot(), "banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {600, 90});
    AddImage(rt->gameObject(), {0.96f, 0.84f, 0.32f, 1}, true);
    // box: AdKitCanvas banner/Text
    AddLabel(w, &rt->gameObject(), Say("广告"), 48, {0.25f, 0.18f, 0.05f, 1});
    std::weak_ptr<AdKit*> self = Link();
    rt->gameObject().AddComponent<Button>()->AddListener([self] {
        auto link = self.lock();
        if (!link || !*link) return;
        auto* kit = static_cast<OfflineAdKit*>(*link);
        // The listener is read at click time, because the strip is reused and a later banner may
        // have brought another one.
        if (auto listener = kit->bannerInteraction_) kit->Post([listener] { listener->OnClicked(); });
    });
    banner_ = &rt->gameObject();
}

void OfflineAdKit::Advance() {
    if (!showing_ || world().headless) return;
    const double elapsed = world().Time() - showStart_;
    const double left = double(kVideoSeconds) - elapsed;
    // Rounds up, so 4.2 seconds left shows 5 and 0 appears only at the end. The small slack keeps
    // a rounding error just above 5 from showing 6, and the floor at 0 holds while the overlay
    // waits to be closed.
    const int shownSeconds = std::max(0, int(std::ceil(left - 1e-6)));
    if (Text* t = countdown_.Get())
        // box: AdKitCanvas video/countdown/Text
        t->Show(text::SayN("广告 {0} 秒", "广告 {0} 秒", shownSeconds, {std::to_string(shownSeconds)}));
    const bool done = shownSeconds == 0;
    // `done` stays true in every step until the overlay is closed; the flag lets OnVideoComplete
    // go out once.
    if (done && !countdownDone_) {
        countdownDone_ = true;
        if (auto listener = showing_) Post([listener] { listener->OnVideoComplete(); });
    }
    if (GameObject* s = skip_.Get()) s->SetActive(!done);
    if (GameObject* c = close_.Get()) c->SetActive(done);
    // The "video": bars rising and falling, from world time so every run draws the same frames.
    for (size_t i = 0; i < bars_.size(); ++i)
        if (RectTransform* bar = bars_[i].Get()) {
            // Each bar runs 0.9 radians ahead of the one before, which makes a wave. Heights stay
            // between 140 and 320; the first bar starts at 230.
            const double phase = elapsed * 3.1 + double(i) * 0.9;
            bar->sizeDelta.y = float(140 + 180 * (0.5 + 0.5 * std::sin(phase)));
        }
}

}  // namespace eng
