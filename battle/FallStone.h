#pragma once
#include "battle/Projectile.h"

/// A falling stone: drops down its column and settles as a rock in the first empty cell that rests
/// on the bottom edge, a settled block or a rock.
class FallStone : public Projectile {
public:
    std::string_view TypeName() const override { return "FallStone"; }

    /// Places the stone over column `col` (at row 0), heading for row 1.
    void SetIndex(int col);

private:
    void Arrive() override;
};
