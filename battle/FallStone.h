#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A falling stone: drops down its column and settles as a rock in the first empty cell that rests
/// on the bottom edge, a settled block or a rock.
class FallStone : public eng::Component {
public:
    std::string_view TypeName() const override { return "FallStone"; }
    void Update(float dt) override;

    /// Places the stone over column `col` (at row 0), heading for row 1.
    void SetIndex(int col);

    int Column() const { return colIndex; }
    int Row() const { return rowIndex; }

private:
    void Arrive();

    int colIndex = 0;
    int rowIndex = 0;
    eng::Vec3 movePos{};
};
