#pragma once
// A translation catalogue as gettext's msgfmt compiles it (a .mo file): the translation of each source
// text, with the plural forms and the rule that picks one of them for a number.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::text {

/// A plural rule as gettext writes it in a catalogue's header ("nplurals=2; plural=(n != 1);"): a C
/// expression of `n` giving the index of the form to use.
class PluralRule {
public:
    /// The rule of a "Plural-Forms" value; nullopt when it is not one this reader understands.
    static std::optional<PluralRule> Parse(std::string_view forms);
    /// The form for `n`, within 0..Count()-1.
    unsigned long Index(unsigned long n) const;
    unsigned long Count() const { return count_; }

private:
    struct Node;
    unsigned long count_ = 2;
    std::string expr_;
};

class Catalogue {
public:
    /// The catalogue held in `bytes` (either byte order); nullopt with the reason in `error` when they are
    /// not a whole, well-formed catalogue.
    static std::optional<Catalogue> FromMo(std::string_view bytes, std::string* error);

    /// The translation of `source` (in `context` when not empty); nullptr when there is none.
    const std::string* Find(std::string_view source, std::string_view context = {}) const;
    /// The form of the translation of `source` for the number `n`; nullptr when there is none.
    const std::string* FindPlural(std::string_view source, unsigned long n, std::string_view context = {}) const;

    /// The value of a header field (such as "Language"), or empty.
    std::string Header(std::string_view field) const;

    struct Entry {
        std::string context, source, sourcePlural;
        std::vector<std::string> forms;  ///< one, or one per plural form
    };
    /// Every entry but the header, in source order.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> index_;  // "context\4source" or "source"
    std::string header_;
    PluralRule plural_ = *PluralRule::Parse("nplurals=2; plural=(n != 1);");
};

}  // namespace eng::text
