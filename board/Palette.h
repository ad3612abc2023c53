#pragma once
#include <array>

#include "engine/core/Math.h"
#include "framework/PlayerSettings.h"

/// The colours of every warning of a coming blow. Each warning draws a pattern of its own in a dark ink
/// and a light tone (the cells struck: hatched; a column: chevrons down; the attack's name over the boss:
/// outlined), so it reads by its shape and at least one of its two tones stands at 3 : 1 or more against
/// whatever lies under it. The patterns are drawn white and tinted with `light`; the ink is the pictures'
/// own near-black.
struct WarningLook {
    eng::Color light{1.0f, 0.5f, 0.4f, 1};     ///< tints the patterns' light tone
    eng::Color ink{0.07f, 0.04f, 0.09f, 1};    ///< the patterns' dark tone (as drawn in the pictures)
    eng::Color intent{1.0f, 0.36f, 0.28f, 1};  ///< the attack's name over the boss
    eng::Color intentEdge{0.07f, 0.04f, 0.09f, 1};
};

/// How one palette draws the board: the tints of each state's picture (the empty slot, the stack's and
/// the falling piece's soldier, the rock) and the warnings. The piece kinds are told apart by their
/// marks, which no palette tints: a solid symbol on a settled cell, the same symbol hollow on the
/// falling piece (Block::MarkSprite), so kinds, the falling piece, rocks and warnings read without
/// colour in every palette.
struct BoardLook {
    eng::Color empty = eng::Color::White();
    eng::Color settled{1.0f, 0.92156863f, 0.015686275f, 1.0f};  ///< the game's own: 255, 235, 4
    eng::Color falling = eng::Color::White();
    eng::Color rock = eng::Color::White();
    WarningLook warnings;
};

/// The look of palette `p` (the default's for a value out of range).
const BoardLook& LookOf(Palette p);
/// The look of the palette in force (options::Current()).
const BoardLook& Look();
/// The warnings' colours in force; the next mark drawn takes them.
const WarningLook& Warnings();

/// The least opacity a mark throbs down to: at it the pattern still keeps its contrast.
inline constexpr float kWarningLeastAlpha = 0.85f;
