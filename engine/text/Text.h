#pragma once
// The one lookup for every text a player reads. The game's texts are written in its own language,
// Chinese, as they stand (in the code, the layouts and the boss data); they are the catalogue's source
// strings, and the catalogue of the language in force gives the text shown. With no catalogue, or none
// for a text, the source text is shown.
//
// The catalogues are gettext's: po/velkaro.pot is made from the calls below (`make pot`: Tr, Trf, Trn,
// Say, SayN and the markers N_ and NC_ are its keywords, with hud::Tip and hud::Banner) and from the layouts' and the
// boss files' texts; each po/<language>.po is compiled to assets/locale/<language>.mo by the build.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Catalogue.h"

namespace eng::text {

/// The game's own language, whose texts are the source strings.
inline constexpr const char* kSourceLanguage = "zh";

/// The text shown for `source`.
std::string Tr(std::string_view source);

/// The text shown for a sentence with numbered places `{0}`, `{1}`, … (never glued pieces, so a
/// translation may put the places in its own order), the places filled from `args` after the lookup.
std::string Trf(std::string_view source, std::initializer_list<std::string_view> args);

/// As Trf, for a sentence about a number `n` whose words change with it in some languages: the
/// catalogue's form for `n`. Chinese has one form, so `source` and `sourcePlural` are the same text
/// (gettext asks for both).
std::string Trn(std::string_view source, std::string_view sourcePlural, long n,
                std::initializer_list<std::string_view> args);

/// Fills `{0}`, `{1}`, … of `pattern` from `args`; a place without an argument is left as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

/// Marks a source text for the catalogue where it is kept to be looked up later (a table of names).
constexpr const char* N_(const char* source) { return source; }
/// Marks a source text of the catalogue in a context, apart from the same text elsewhere.
constexpr const char* NC_(const char* /*context*/, const char* source) { return source; }

/// A text to show kept as its source and places, so that it can be shown again in another language:
/// what a label holds (eng::Text::Show).
struct Phrase {
    std::string source;
    std::string sourcePlural;  ///< empty but for a sentence about a number
    long n = 0;
    std::vector<std::string> args;
    bool verbatim = false;  ///< shown as `source` is, never looked up
    /// The phrase in the language in force.
    std::string Shown() const;
    bool operator==(const Phrase&) const = default;
};
/// The phrase of a sentence, places filled from `args` (as Trf).
Phrase Say(std::string_view source, std::vector<std::string> args = {});
/// The phrase of a sentence about a number (as Trn).
Phrase SayN(std::string_view source, std::string_view sourcePlural, long n, std::vector<std::string> args = {});
/// A phrase that is not looked up (a number, a name the player typed): shown as it is in every language.
Phrase Verbatim(std::string text);

/// Puts `catalogue` in force for `language` ("en"); every later lookup goes through it.
void Use(std::string language, Catalogue catalogue);
/// Puts the source language in force (no catalogue).
void UseSource();
/// The language in force ("zh" for the source).
const std::string& Language();
/// The catalogue in force; nullptr for the source language.
const Catalogue* InForce();
/// Goes up by one each time the language in force changes.
uint64_t Generation();

/// The language a locale name asks for, of `shipped` (the source language and each catalogue's):
/// "zh_CN.UTF-8" gives "zh", "de_DE" the one shipped as "de" or else "en", "C", "POSIX" and empty the
/// source language. A LANGUAGE-style list ("fr:de") takes its first shipped language, else as its first.
std::string LanguageForLocale(std::string_view locale, const std::vector<std::string>& shipped);
/// The language the environment asks for: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that
/// `getenv` gives as set and not empty, as LanguageForLocale; none gives the source language.
std::string LanguageFromEnvironment(const char* (*getenv)(const char*), const std::vector<std::string>& shipped);

}  // namespace eng::text
