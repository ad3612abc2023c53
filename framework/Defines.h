#pragma once

/// The board's constants and the default places of the on-screen controls.
struct Defines {
    static constexpr int RowCount = 15;
    static constexpr int ColCount = 10;
    /// Distance between neighbouring cell centres, world units.
    static constexpr float Offset = 0.9f;

    // Default anchored positions of the five controls, canvas units.
    static constexpr float leftPos_x = -510, leftPos_y = -906;
    static constexpr float rightPos_x = -4, rightPos_y = -906;
    static constexpr float downPos_x = -256, downPos_y = -1055;
    static constexpr float rotatePos_x = 527, rotatePos_y = -908;
    static constexpr float fastPos_x = -256, fastPos_y = -758;
};
