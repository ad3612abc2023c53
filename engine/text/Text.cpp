/*
 * Turns source texts into shown texts through one process-wide state holding the language, an
 * optional catalogue and a change counter. Use and UseSource replace that state, and every lookup
 * reads it through InForce at the moment of the call. A lookup picks a translation or falls back
 * to the source text, then Fill puts the arguments into whichever was picked. A Phrase keeps its
 * inputs instead of a result, so calling Shown again after a switch gives the new language.
 */
#include "engine/text/Text.h"

#include <algorithm>
#include <optional>

namespace eng::text {

namespace {

struct InForceState {
    std::string language = kSourceLanguage;
    std::optional<Catalogue> catalogue;
    // Rises on every Use and UseSource, even when the language named is already in force.
    uint64_t generation = 0;
};

// Built on the first call, so a lookup made while other statics initialise still finds a ready
// state.
InForceState& State() {
    static InForceState s;
    return s;
}

}  // namespace

std::string Tr(std::string_view source) {
    if (const Catalogue* c = InForce())
        if (const std::string* t = c->Find(source)) return *t;
    return std::string(source);
}

std::string Trf(std::string_view source, std::initializer_list<std::string_view> args) {
    return Fill(Tr(source), args);
}

std::string Trn(std::string_view source, std::string_view sourcePlural, long n,
                std::initializer_list<std::string_view> args) {
    // The magnitude picks the form, so -1 counts as 1. Negating after the cast to unsigned keeps
    // the lowest long from overflowing.
    const unsigned long count = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    if (const Catalogue* c = InForce())
        if (const std::string* t = c->FindPlural(source, count)) return Fill(*t, args);
    return Fill(count == 1 ? source : sourcePlural, args);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            // An empty "{}" or an unclosed brace is copied as text. In "{a{0}}" the outer brace
            // fails the digit test and is copied alone, so the inner {0} is still filled.
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9')
                        digits = false;
                    else
                        index = index * 10 + size_t(pattern[j] - '0');
                }
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    // The loop's increment then steps past the closing brace. Inserted text is not
                    // scanned again, so an argument containing "{1}" stays literal.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Phrase::Shown() const {
    // At most a few places: a fixed list keeps Fill's one signature.
    std::string_view a[4];
    for (size_t i = 0; i < args.size() && i < 4; ++i) a[i] = args[i];
    auto fill = [&](std::string_view pattern) {
        switch (args.size()) {
            case 0: return Fill(pattern, {});
            case 1: return Fill(pattern, {a[0]});
            case 2: return Fill(pattern, {a[0], a[1]});
            case 3: return Fill(pattern, {a[0], a[1], a[2]});
            // Arguments beyond the fourth are dropped, so a {4} in the pattern stays as written.
            default: return Fill(pattern, {a[0], a[1], a[2], a[3]});
        }
    };
    // Returns before any filling, so braces in verbatim text survive. An empty source must not be
    // looked up, since gettext keeps the catalogue header under the empty text.
    if (verbatim || source.empty()) return source;
    if (!sourcePlural.empty()) {
        const unsigned long count = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
        if (const Catalogue* c = InForce())
            if (const std::string* t = c->FindPlural(source, count)) return fill(*t);
        return fill(count == 1 ? source : sourcePlural);
    }
    return fill(Tr(source));
}

Phrase Say(std::string_view source, std::vector<std::string> args) {
    return {std::string(source), {}, 0, std::move(args), false};
}

Phrase SayN(std::string_view source, std::string_view sourcePlural, long n, std::vector<std::string> args) {
    return {std::string(source), std::string(sourcePlural), n, std::move(args), false};
}

Phrase Verbatim(std::string text) { return {std::move(text), {}, 0, {}, true}; }

// Strings reached through the previous catalogue's Find must not be kept across this call; Tr
// returns copies, which remain valid.
void Use(std::string language, Catalogue catalogue) {
    InForceState& s = State();
    s.language = std::move(language);
    s.catalogue = std::move(catalogue);
    ++s.generation;
}

void UseSource() {
    InForceState& s = State();
    s.language = kSourceLanguage;
    s.catalogue.reset();
    ++s.generation;
}

const std::string& Language() { return State().language; }

const Catalogue* InForce() {
    const InForceState& s = State();
    return s.catalogue ? &*s.catalogue : nullptr;
}

uint64_t Generation() { return State().generation; }

std::string LanguageForLocale(std::string_view locale, const std::vector<std::string>& shipped) {
    auto has = [&](std::string_view code) { return std::find(shipped.begin(), shipped.end(), code) != shipped.end(); };
    // The language code of one name: "zh_CN.UTF-8@x" and "zh-Hans" are "zh"; "C" and "POSIX" none.
    auto code = [](std::string_view name) {
        std::string c;
        for (char ch : name) {
            if (ch == '_' || ch == '.' || ch == '@' || ch == '-') break;
            c += char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        }
        return c == "c" || c == "posix" ? std::string() : c;
    };
    std::string first;
    size_t start = 0;
    // With nothing after the last colon, the final pass sees an empty name, which is skipped.
    while (start <= locale.size()) {
        size_t end = locale.find(':', start);
        if (end == std::string_view::npos) end = locale.size();
        std::string c = code(locale.substr(start, end - start));
        if (!c.empty()) {
            if (has(c)) return c;
            if (first.empty()) first = c;
        }
        start = end + 1;
    }
    // With zh, en and de shipped, "fr:de" has already returned de; "fr" alone reaches the next
    // line and gives en.
    if (first.empty() || first == kSourceLanguage) return kSourceLanguage;
    return has("en") ? "en" : kSourceLanguage;
}

std::string LanguageFromEnvironment(const char* (*getenv)(const char*), const std::vector<std::string>& shipped) {
    // The first non-empty variable decides alone: LANGUAGE set to "C" gives the source language
    // whatever LANG says.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(name); v && *v) return LanguageForLocale(v, shipped);
    return kSourceLanguage;
}

}  // namespace eng::text
