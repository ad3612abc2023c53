/*
 * Reads the ad configuration from the resource store as all or nothing: either a fully read and
 * checked set comes back, or the built-in defaults do. Errors end here as one logged warning and
 * never reach the caller.
 */
#include "ads/AdSettings.h"

#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

AdSettings AdSettings::Load(eng::Resources* resources) {
    AdSettings s;
    // No store gives the defaults without a warning.
    if (!resources) return s;
    try {
        auto doc = resources->LoadJson("Data/ads");
        const nlohmann::json& j = *doc;
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // Values go into a second object, so a throw halfway leaves `s` with its untouched
        // defaults. An absent key keeps its default, while a value of the wrong type throws.
        AdSettings r;
        r.app_id = j.value("app_id", r.app_id);
        r.app_name = j.value("app_name", r.app_name);
        r.reward_video_code = j.value("reward_video_code", r.reward_video_code);
        r.up_banner_code = j.value("up_banner_code", r.up_banner_code);
        r.user_id = j.value("user_id", r.user_id);
        r.reward_scenario_id = j.value("reward_scenario_id", r.reward_scenario_id);
        r.banner_scenario_id = j.value("banner_scenario_id", r.banner_scenario_id);
        r.custom_data_keys = j.value("custom_data_keys", r.custom_data_keys);
        r.custom_data_value = j.value("custom_data_value", r.custom_data_value);
        r.fill_rate = j.value("fill_rate", r.fill_rate);
        // Both ends are allowed. A fill_rate of 1.2 throws, which also discards the ids already
        // read.
        if (!std::isfinite(r.fill_rate) || r.fill_rate < 0 || r.fill_rate > 1)
            throw std::runtime_error("fill_rate must be between 0 and 1");
        return r;
    } catch (const std::exception& e) {
        eng::log::Warning(std::string("ad settings \"Data/ads\": ") + e.what() + "; using the defaults");
    }
    return s;
}
