#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The dragon's fire bullet: runs down a random column from row 1 and burns every settled block in it.
class FireBullet : public eng::Component {
public:
    std::string_view TypeName() const override { return "FireBullet"; }
    void Awake() override;
    void Update(float dt) override;

    int Column() const { return colIndex; }
    int Row() const { return rowIndex; }

private:
    void Arrive();

    int colIndex = 0;
    int rowIndex = 0;
    eng::Vec3 movePos{};
};
