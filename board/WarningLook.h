#pragma once
#include "engine/core/Math.h"

/// The colours of every warning of a coming blow, in one place a palette sets. Each warning draws a
/// pattern of its own in a dark ink and a light tone (the cells struck: hatched; a column: chevrons down;
/// the attack's name over the boss: outlined), so it reads by its shape and at least one of its two tones
/// stands at 3 : 1 or more against whatever lies under it. The patterns are drawn white and tinted with
/// `light`; the ink is the pictures' own near-black.
struct WarningLook {
    eng::Color light{1.0f, 0.5f, 0.4f, 1};     ///< tints the patterns' light tone
    eng::Color ink{0.07f, 0.04f, 0.09f, 1};    ///< the patterns' dark tone (as drawn in the pictures)
    eng::Color intent{1.0f, 0.36f, 0.28f, 1};  ///< the attack's name over the boss
    eng::Color intentEdge{0.07f, 0.04f, 0.09f, 1};
};

/// The warnings' colours in force (a palette may change them; the next mark drawn takes them).
WarningLook& Warnings();

/// The least opacity a mark throbs down to: at it the pattern still keeps its contrast.
inline constexpr float kWarningLeastAlpha = 0.85f;
