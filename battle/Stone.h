#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// An inert rock marker. It does nothing, yet its first frame draws a cell (row 7..14, column 0..9)
/// from the world's random source and keeps neither number: placing one shifts every later draw.
class Stone : public eng::Component {
public:
    std::string_view TypeName() const override { return "Stone"; }
    void Start() override;

private:
    eng::Vec2 pos{};
};
