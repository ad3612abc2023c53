#include "engine/core/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// A decimal value: digits (no trailing zeros) times ten to the power `exp10` of its first digit.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp10 = 0;
};

template <typename T>
T Parse(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Digits and exponent of `p` significant digits: "d.ddde+X" as printf writes them, correctly rounded.
Decimal Rounded(double magnitude, int p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, magnitude);
    Decimal d;
    const char* e = std::strchr(buf, 'e');
    for (const char* c = buf; c != e; ++c)
        if (*c != '.') d.digits += *c;
    d.exp10 = std::atoi(e + 1);
    return d;
}

// The p-digit neighbour one unit in the last place above (+1) or below (-1); empty when it has fewer digits.
Decimal Neighbour(Decimal d, int step) {
    std::string& s = d.digits;
    if (step > 0) {
        int i = int(s.size()) - 1;
        while (i >= 0 && s[size_t(i)] == '9') s[size_t(i--)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exp10;
        } else {
            ++s[size_t(i)];
        }
    } else {
        int i = int(s.size()) - 1;
        while (i >= 0 && s[size_t(i)] == '0') s[size_t(i--)] = '9';
        if (i < 0) return {};
        --s[size_t(i)];
        if (s[0] == '0') return {};  // fewer digits: the shorter search has tried it already
    }
    return d;
}

std::string Scientific(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        // Appended in two pieces: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
        out += '.';
        out.append(d.digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
    return out + exp;
}

std::string Fixed(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    const int n = int(d.digits.size());
    if (d.exp10 < 0) return out + "0." + std::string(size_t(-d.exp10 - 1), '0') + d.digits;
    if (d.exp10 >= n - 1) return out + d.digits + std::string(size_t(d.exp10 - n + 1), '0');
    return out + d.digits.substr(0, size_t(d.exp10 + 1)) + "." + d.digits.substr(size_t(d.exp10 + 1));
}

bool ReadsBack(const Decimal& d, double magnitude, bool asFloat) {
    if (d.digits.empty()) return false;
    std::string text = Scientific(d);
    return asFloat ? double(Parse<float>(text.c_str())) == magnitude : Parse<double>(text.c_str()) == magnitude;
}

// The fewest digits that read back as `value`; of two such, the one nearer the value (printf's rounding).
template <typename T>
Decimal Shortest(T value) {
    constexpr bool asFloat = sizeof(T) == sizeof(float);
    const double magnitude = std::fabs(double(value));
    Decimal best;
    for (int p = 1; p <= (asFloat ? 9 : 17); ++p) {
        Decimal d = Rounded(magnitude, p);
        // The nearest p digits may miss by a hair where the gap below the value is half the gap
        // above (at a power of two) while a neighbour fits.
        for (const Decimal& c : {d, Neighbour(d, -1), Neighbour(d, +1)}) {
            if (ReadsBack(c, magnitude, asFloat)) {
                best = c;
                best.negative = std::signbit(value);
                while (best.digits.size() > 1 && best.digits.back() == '0') best.digits.pop_back();
                return best;
            }
        }
    }
    return best;  // not reached: 9 or 17 digits always read back
}

template <typename T>
std::string NonFinite(T value) {
    if (std::isnan(value)) return "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

template <typename T>
std::string ShortestOf(T value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    Decimal d = Shortest(value);
    std::string scientific = Scientific(d);
    if (d.exp10 >= int(d.digits.size()) - 1) {
        // A whole number: every fixed text of it is as long, and the exact one is nearest.
        if (size_t(d.exp10 + 1 + (d.negative ? 1 : 0)) > scientific.size()) return scientific;
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", double(value));
        return buf;
    }
    std::string fixed = Fixed(d);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

template <typename T>
bool ParseOf(std::string_view text, T* out) {
    // std::from_chars' grammar: an optional '-', then digits with an optional point and exponent.
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i >= text.size()) return false;
    const char first = text[i];
    if (!(first >= '0' && first <= '9') && first != '.' && first != 'i' && first != 'I' && first != 'n' && first != 'N')
        return false;
    if (text.size() > i + 1 && first == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(copy.c_str(), &end);
    else
        v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return false;  // beyond the range; subnormals are fine
    *out = v;
    return true;
}

}  // namespace

std::string ShortestText(double value) { return ShortestOf(value); }
std::string ShortestText(float value) { return ShortestOf(value); }

std::string GeneralText(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    Decimal d = Shortest(value);
    return d.exp10 >= -4 && d.exp10 < 6 ? Fixed(d) : Scientific(d);
}

bool ParseNumber(std::string_view text, double* out) { return ParseOf(text, out); }
bool ParseNumber(std::string_view text, float* out) { return ParseOf(text, out); }

}  // namespace eng
