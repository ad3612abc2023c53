#pragma once
// The one lookup for every text a player reads. The game's texts are written in its own language,
// Chinese, as they stand (in the code, the layouts and the boss data); they are the catalogue's source
// strings, and the catalogue of the language in force gives the text shown. With no catalogue, or none
// for a text, the source text is shown.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::text {

/// The text shown for `source`.
std::string Tr(std::string_view source);

/// The text shown for a sentence with numbered places `{0}`, `{1}`, … (never glued pieces, so a
/// translation may put the places in its own order), the places filled from `args` after the lookup.
std::string Trf(std::string_view source, std::initializer_list<std::string_view> args);

/// Fills `{0}`, `{1}`, … of `pattern` from `args`; a place without an argument is left as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

/// Marks a source text for the catalogue where it is kept to be looked up later (a table of names).
constexpr const char* N_(const char* source) { return source; }

}  // namespace eng::text
