#pragma once
#include <array>
#include <string>

namespace eng {
class Resources;
}

/// The ad platform's configuration, from "Data/ads" (assets/Data/ads.json; keys as the member names).
struct AdSettings {
    std::string app_id = "velkaro-offline";
    std::string app_name = "Velkaro";
    std::string reward_video_code = "offline-reward-video";
    std::string up_banner_code = "offline-banner";
    std::string user_id = "velkaro-player";
    std::string reward_scenario_id = "reward_video";
    std::string banner_scenario_id = "banner";
    /// The two ad networks the rewarded video's custom data is keyed by.
    std::array<std::string, 2> custom_data_keys{"pangle", "gdt"};
    /// The value sent under both keys.
    std::string custom_data_value = "velkaro";
    /// Share of the offline kit's loads that fill, 0..1.
    double fill_rate = 1.0;

    /// The settings from the store; a missing or unreadable file logs one line and gives the defaults.
    static AdSettings Load(eng::Resources* resources);
};
