#pragma once

class SDKManager;

/// The banner: a thin wrapper over the kit's banner calls, owned by the ad manager.
class BannerGameAd {
public:
    explicit BannerGameAd(SDKManager& manager) : manager_(manager) {}
    /// Asks the kit to load the banner and show it once loaded; it stays until a close.
    void LoadBannerAd();
    SDKManager& manager() const { return manager_; }

private:
    SDKManager& manager_;
};
