#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/adkit/AdKit.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Text;
class RectTransform;

/// The kit the game ships with: no network. Loads fill after one second of world time (by the fill
/// rate); in a window a video is a full-screen overlay on its own top canvas with a countdown, a
/// skip button and, once the countdown ends, a close button; without one the outcome is a setting.
class OfflineAdKit : public AdKit {
public:
    /// How a shown video ends in a world without a window.
    enum class HeadlessOutcome {
        watch,   ///< watched: reward verified and closed 5 s after the show
        skip,    ///< skipped 1 s after the show, then closed
        fail,    ///< the show fails at once (code 1001)
        nofill,  ///< every load fails (code 2001, "no fill")
    };
    /// "watch", "skip", "fail" or "nofill"; nullopt for anything else.
    static std::optional<HeadlessOutcome> OutcomeFromName(std::string_view name);

    explicit OfflineAdKit(World& world);
    ~OfflineAdKit() override;

    /// Share of loads that fill, 0..1 (drawn from the world's random source only when below 1).
    double fillRate = 1.0;
    HeadlessOutcome headlessOutcome = HeadlessOutcome::watch;
    /// World seconds from a load to its cached event.
    static constexpr double kLoadSeconds = 1.0;
    /// Length of a video: the countdown, and a headless watch.
    static constexpr int kVideoSeconds = 5;
    /// World seconds before a headless skip.
    static constexpr double kHeadlessSkipSeconds = 1.0;
    /// The canvas's sorting order: above every game canvas.
    static constexpr int kSortingOrder = 100;
    /// Name of the kit's top-level canvas object ("AdKitCanvas/video/skip", ".../close", "AdKitCanvas/banner").
    static constexpr const char* kCanvasName = "AdKitCanvas";

    void Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) override;
    void LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) override;
    bool IsRewardVideoReady() const override { return cached_ > 0; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) override;
    void LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                           std::shared_ptr<BannerInteractionListener> interaction) override;
    void CloseBanner() override;
    void Reset() override;

    /// A video is on screen (its overlay up, or a headless one running).
    bool VideoShowing() const { return bool(showing_); }
    /// The banner strip is on screen.
    bool BannerShowing() const { return bannerShown_; }
    bool Initialised() const { return initialised_; }

protected:
    void Advance() override;
    bool Advancing() const override { return showing_ && !world().headless; }

private:
    GameObject* CanvasRoot();
    void BuildOverlay();
    void EndVideo(bool watched);
    void ShowBannerStrip(bool shown);

    bool initialised_ = false;
    bool logging_ = false;
    int cached_ = 0;  // videos cached and not yet shown
    std::shared_ptr<RewardVideoInteractionListener> showing_;
    double showStart_ = 0;
    bool countdownDone_ = false;
    bool bannerShown_ = false;
    uint64_t bannerGeneration_ = 0;  // a close outdates the loads before it
    std::shared_ptr<BannerInteractionListener> bannerInteraction_;
    Ref<GameObject> canvas_;
    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
    Ref<Text> countdown_;
    Ref<GameObject> close_;
    Ref<GameObject> skip_;
    std::vector<Ref<RectTransform>> bars_;
};

}  // namespace eng
