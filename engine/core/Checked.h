#pragma once
// Numbers that come from outside the program (a save record, a data file, a script), checked against
// their range where they are read, and game arithmetic that holds at the limits instead of wrapping.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// a + b, a - b, a × b, held at INT_MIN / INT_MAX instead of wrapping.
int SaturatingAdd(int a, int b);
int SaturatingSub(int a, int b);
int SaturatingMul(int a, int b);

/// The whole number a JSON value holds: integers, and floating values with no fraction (600.0, 1e3),
/// when they fit 64 bits. Nothing for anything else (text, fractions, null, 1e300).
std::optional<int64_t> WholeNumber(const nlohmann::json& v);

/// Reads the whole text as a decimal whole number (an optional '-', then digits); false, leaving
/// `out` alone, when anything else is there or the value does not fit the type.
bool ParseWhole(std::string_view text, int* out);
bool ParseWhole(std::string_view text, long* out);
bool ParseWhole(std::string_view text, long long* out);
bool ParseWhole(std::string_view text, unsigned long long* out);

/// Reads the numbers of one JSON object from outside, each against its range. What cannot be used as
/// it stands is noted, one line each (`Hp 1e+20 is not a whole number in 1..2147483647`), for the
/// caller to log beside the file's name.
class CheckedNumbers {
public:
    /// What a value outside its range becomes: the nearest end of the range, or nothing (the field
    /// keeps what it had and the read reports false).
    enum class OutOfRange { Clamp, Refuse };

    /// Which JSON numbers count as whole: integers only, or floating values with no fraction too.
    enum class Whole { IntegersOnly, AlsoWholeFloats };

    explicit CheckedNumbers(const nlohmann::json& obj, Whole whole = Whole::AlsoWholeFloats)
        : obj_(obj), whole_(whole) {}

    /// Member `key` as a whole number in [lo, hi] into `field`. A missing member leaves `field` as it
    /// is and reads true; a member that is not a whole number leaves it too, is noted, and reads false.
    bool Int(const char* key, int& field, int lo = INT_MIN, int hi = INT_MAX, OutOfRange how = OutOfRange::Refuse);
    /// Member `key` as a finite number in [lo, hi], narrowed to float, into `field`; as Int otherwise.
    bool Float(const char* key, float& field, float lo, float hi, OutOfRange how = OutOfRange::Refuse);

    /// One line per value that was not taken as it stood.
    const std::vector<std::string>& Notes() const { return notes_; }
    void Note(std::string line) { notes_.push_back(std::move(line)); }

private:
    const nlohmann::json& obj_;
    Whole whole_;
    std::vector<std::string> notes_;
};

/// `value` held inside [lo, hi]; when it had to move, one line saying so goes to `notes`
/// (`Gold -5 is below 0; using 0`).
int ClampNoted(std::string_view name, int value, int lo, int hi, std::vector<std::string>* notes);

/// A JSON value as short text for a message (strings quoted, long ones cut).
std::string Describe(const nlohmann::json& v);

/// The characters of a UTF-8 text (its bytes that do not continue a character), for length limits.
size_t CharCount(std::string_view utf8);

}  // namespace eng
