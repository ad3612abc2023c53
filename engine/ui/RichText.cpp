/*
 * Cuts a string into coloured runs in one pass from left to right. Characters collect in a buffer,
 * and a valid tag flushes that buffer before the colour stack changes, so text keeps the colour
 * that was in force when it was read.
 */
#include "engine/ui/RichText.h"

namespace eng {

namespace {
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" at the start of `s`.
bool ParseOpenTag(std::string_view s, Color* out, size_t* len) {
    constexpr std::string_view head = "<color=#";
    if (!s.starts_with(head)) return false;
    size_t i = head.size();
    size_t digits = 0;
    while (i + digits < s.size() && Hex(s[i + digits]) >= 0) ++digits;
    // The digit count takes the whole hex sequence, so seven or nine digits fail here. The bounds
    // test must precede the read of the closing bracket.
    if ((digits != 6 && digits != 8) || i + digits >= s.size() || s[i + digits] != '>') return false;
    float ch[4] = {1, 1, 1, 1};
    // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    for (size_t k = 0; k < digits / 2; ++k) ch[k] = float(Hex(s[i + 2 * k]) * 16 + Hex(s[i + 2 * k + 1])) / 255.0f;
    *out = {ch[0], ch[1], ch[2], ch[3]};
    *len = i + digits + 1;
    return true;
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view s, Color base) {
    std::vector<TextRun> out;
    std::vector<Color> stack;
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        bool tagged = !stack.empty();
        Color c = tagged ? stack.back() : base;
        // Joins neighbours of equal colour, so an empty tag pair inside plain text does not split
        // it.
        if (!out.empty() && out.back().tagged == tagged && out.back().color == c)
            out.back().text += cur;
        else
            out.push_back({cur, c, tagged});
        cur.clear();
    };
    constexpr std::string_view close = "</color>";
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Color c;
            size_t len = 0;
            if (ParseOpenTag(s.substr(i), &c, &len)) {
                flush();
                c.a *= base.a;  // a fading label fades its coloured runs too
                stack.push_back(c);
                i += len;
                continue;
            }
            // With no open tag, a closing tag falls through and is kept as text.
            if (!stack.empty() && s.substr(i).starts_with(close)) {
                flush();
                stack.pop_back();
                i += close.size();
                continue;
            }
        }
        cur += s[i++];
    }
    flush();
    return out;
}

}  // namespace eng
