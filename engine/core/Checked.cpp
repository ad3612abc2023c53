/*
 * Converts JSON members and text into range-checked numbers, and holds int arithmetic at its
 * limits. CheckedNumbers looks up a key, converts the member, compares it with the range, then
 * stores it, clamps it or leaves the field alone. Int and Float append to one shared list of
 * notes, so the problems of several reads gather in call order.
 */
#include "engine/core/Checked.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "engine/core/Numbers.h"

namespace eng {

// A sum overflows only when both operands share a sign, so the sign of b alone picks the limit:
// INT_MAX + 1 gives INT_MAX.
int SaturatingAdd(int a, int b) {
    int r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? INT_MAX : INT_MIN;
}

int SaturatingSub(int a, int b) {
    int r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    // Subtracting a negative b can only overflow upwards: 0 - INT_MIN gives INT_MAX.
    return b < 0 ? INT_MAX : INT_MIN;
}

int SaturatingMul(int a, int b) {
    int r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    // An overflowing product has no zero factor, so equal signs mean too large and different signs
    // too small.
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

std::optional<int64_t> WholeNumber(const nlohmann::json& v) {
    // Tested first because is_number_integer is also true for unsigned values, and one above
    // INT64_MAX read as int64_t would turn negative.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(INT64_MAX)) return std::nullopt;
        return int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 2^63 itself does not fit; every double below it that is whole does.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

namespace {

template <typename T>
bool ParseWholeOf(std::string_view text, T* out) {
    if (text.empty()) return false;
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing must end exactly at the end of the text, so "12x" fails although its digits were
    // read.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    *out = v;
    return true;
}

std::string Range(double lo, double hi) { return ShortestText(lo) + ".." + ShortestText(hi); }

}  // namespace

bool ParseWhole(std::string_view text, int* out) { return ParseWholeOf(text, out); }
bool ParseWhole(std::string_view text, long* out) { return ParseWholeOf(text, out); }
bool ParseWhole(std::string_view text, long long* out) { return ParseWholeOf(text, out); }
bool ParseWhole(std::string_view text, unsigned long long* out) {
    // from_chars would take "-1" as a huge unsigned value on some libraries; a count is never negative.
    if (!text.empty() && text[0] == '-') return false;
    return ParseWholeOf(text, out);
}

std::string Describe(const nlohmann::json& v) {
    // The replace handler substitutes invalid UTF-8, where the default handler would throw while a
    // message is being built.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

bool CheckedNumbers::Int(const char* key, int& field, int lo, int hi, OutOfRange how) {
    auto it = obj_.find(key);
    if (it == obj_.end()) return true;
    std::optional<int64_t> read = WholeNumber(*it);
    bool usable = read.has_value() && !(whole_ == Whole::IntegersOnly && it->is_number_float());
    int64_t whole = usable ? *read : 0;
    std::string what = std::string(key) + " " + Describe(*it);
    if (!usable) {
        notes_.push_back(what + " is not a whole number" +
                         (lo == INT_MIN && hi == INT_MAX ? "" : " in " + Range(lo, hi)) + "; ignored");
        return false;
    }
    // Compared in 64 bits before narrowing: 4294967297 cast to int first would typically become 1
    // and could pass.
    if (whole >= lo && whole <= hi) {
        field = int(whole);
        return true;
    }
    if (how == OutOfRange::Refuse) {
        notes_.push_back(what + " is outside " + Range(lo, hi) + "; ignored");
        return false;
    }
    // A clamped read changes the field yet still returns false: 150 in 0..100 stores 100.
    field = whole < lo ? lo : hi;
    notes_.push_back(what + " is outside " + Range(lo, hi) + "; using " + std::to_string(field));
    return false;
}

bool CheckedNumbers::Float(const char* key, float& field, float lo, float hi, OutOfRange how) {
    auto it = obj_.find(key);
    if (it == obj_.end()) return true;
    std::string what = std::string(key) + " " + Describe(*it);
    // NAN stands in for text, null and other non-numbers, so they leave by the same path as
    // non-finite values.
    double v = it->is_number() ? it->get<double>() : NAN;
    if (!std::isfinite(v)) {
        notes_.push_back(what + " is not a number; ignored");
        return false;
    }
    // Below FLT_MAX plus half a float step a double rounds to a finite float (the shortest text of
    // FLT_MAX itself reads as a double just above it); the range is checked on the float it becomes.
    constexpr double kFloatLimit = 0x1.ffffffp+127;
    if (std::fabs(v) < kFloatLimit) {
        float f = std::fabs(v) > double(FLT_MAX) ? std::copysign(FLT_MAX, float(v > 0 ? 1 : -1)) : float(v);
        if (f >= lo && f <= hi) {
            field = f;
            return true;
        }
    }
    if (how == OutOfRange::Refuse) {
        notes_.push_back(what + " is outside " + Range(lo, hi) + "; ignored");
        return false;
    }
    // Compares the double, because a value such as 1e300 was never narrowed to a float.
    field = v < double(lo) ? lo : hi;
    notes_.push_back(what + " is outside " + Range(lo, hi) + "; using " + ShortestText(field));
    return false;
}

int ClampNoted(std::string_view name, int value, int lo, int hi, std::vector<std::string>* notes) {
    if (value >= lo && value <= hi) return value;
    int fixed = value < lo ? lo : hi;
    if (notes)
        notes->push_back(std::string(name) + " " + std::to_string(value) + " is " + (value < lo ? "below " : "above ") +
                         std::to_string(value < lo ? lo : hi) + "; using " + std::to_string(fixed));
    return fixed;
}

size_t CharCount(std::string_view utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top two bits, so a two-byte character adds one,
    // from its first byte.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace eng
