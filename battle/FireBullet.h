#pragma once
#include "battle/Projectile.h"

/// The dragon's fire bullet: runs down a random column from row 1 and burns every settled block in it.
class FireBullet : public Projectile {
public:
    std::string_view TypeName() const override { return "FireBullet"; }
    void Awake() override;

private:
    void Arrive() override;
};
