#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// A run of text in one colour, from parsing colour tags.
struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;  ///< inside a <color> tag (else the label's own colour)
};
/// Splits rich text into coloured runs: <color=#rrggbbaa> and <color=#rrggbb> open a run (nested
/// tags stack), </color> closes the innermost; anything else, a malformed tag included, stays text.
/// Untagged runs get `base`; tagged runs keep their own colour with their alpha times base alpha.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

}  // namespace eng
