/*
 * Fills in a 600 by 90 slot from the manager's settings and hands it to the kit with two listeners
 * that point back at this wrapper.
 */
#include "ads/BannerGameAd.h"

#include <memory>

#include "ads/AdListeners.h"
#include "ads/SDKManager.h"

void BannerGameAd::LoadBannerAd() {
    // Set before the kit check, so the flag records the request even in a world without a kit.
    manager_.bannerShown = true;
    eng::AdKit* kit = manager_.kit();
    if (!kit) return;
    eng::BannerSlot slot;
    slot.unitCode = manager_.up_banner_code;
    slot.scenarioId = manager_.banner_scenario_id;
    slot.width = 600;
    slot.height = 90;
    kit->LoadAndShowBanner(slot, std::make_shared<BannerAdCallback>(this),
                           std::make_shared<BannerAdInteractionCallback>(this));
}
