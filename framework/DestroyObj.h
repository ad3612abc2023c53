#pragma once
#include "engine/core/Component.h"

/// Removes its own object `timer` seconds after the object's first frame (effects, short-lived
/// objects). Template field: "timer" (seconds).
class DestroyObj : public eng::Component {
public:
    std::string_view TypeName() const override { return "DestroyObj"; }
    void Load(const nlohmann::json& fields) override;
    void Start() override;

    /// Seconds from the first frame to the removal.
    float timer = 0;
};
