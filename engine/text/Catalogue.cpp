/*
 * Loads a compiled gettext catalogue (.mo) from memory and looks up translations in it, with
 * plural forms chosen by the rule in the catalogue's header. FromMo checks the tables, copies each
 * message into entries_ and records its place in index_; once all are read it parses the plural
 * rule. Find and FindPlural build the same key as FromMo did, from context and source, and
 * FindPlural also asks PluralRule for the form. The rule is kept as text, and Expr evaluates it
 * afresh for each number.
 */
#include "engine/text/Catalogue.h"

#include <cstdint>
#include <cstring>

namespace eng::text {

namespace {

// A recursive-descent reader of the C expressions of plural rules: ?:, ||, &&, == !=, < <= > >=,
// + -, * / %, !, parentheses, the number n and decimal constants. `ok` turns false on anything else.
class Expr {
public:
    // Parses and evaluates in one pass, so an object serves for one Run. It holds a view, and the
    // rule text must outlive it.
    Expr(std::string_view s, unsigned long n) : s_(s), n_(n) {}
    unsigned long Run(bool* ok) {
        unsigned long v = Ternary();
        Space();
        *ok = ok_ && i_ == s_.size();
        return v;
    }

private:
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n')) ++i_;
    }
    bool Eat(std::string_view op) {
        Space();
        if (s_.substr(i_, op.size()) != op) return false;
        // "<" must not take the first character of "<=", nor "!" that of "!=".
        if (op.size() == 1 && i_ + 1 < s_.size() && s_[i_ + 1] == '=' && (op == "<" || op == ">" || op == "!"))
            return false;
        if ((op == "|" || op == "&") && i_ + 1 < s_.size() && s_[i_ + 1] == op[0]) return false;
        i_ += op.size();
        return true;
    }
    // Both branches are always evaluated, since evaluating is also what moves past their text. For
    // "n==1 ? 0 : n==2 ? 1 : 2" and n = 2, the recursion on the right yields 1, which the outer
    // level returns.
    unsigned long Ternary() {
        unsigned long c = Or();
        if (!Eat("?")) return c;
        unsigned long a = Ternary();
        if (!Eat(":")) ok_ = false;
        unsigned long b = Ternary();
        return c ? a : b;
    }
    // The right operand is called first on purpose: with `v || And()`, a true `v` would skip the
    // call and leave the operand's text unread. And() does the same.
    unsigned long Or() {
        unsigned long v = And();
        while (Eat("||")) v = (And() || v) ? 1 : 0;
        return v;
    }
    unsigned long And() {
        unsigned long v = Equality();
        while (Eat("&&")) v = (Equality() && v) ? 1 : 0;
        return v;
    }
    unsigned long Equality() {
        unsigned long v = Relation();
        for (;;) {
            if (Eat("=="))
                v = v == Relation();
            else if (Eat("!="))
                v = v != Relation();
            else
                return v;
        }
    }
    unsigned long Relation() {
        unsigned long v = Sum();
        for (;;) {
            if (Eat("<="))
                v = v <= Sum();
            else if (Eat(">="))
                v = v >= Sum();
            else if (Eat("<"))
                v = v < Sum();
            else if (Eat(">"))
                v = v > Sum();
            else
                return v;
        }
    }
    // Arithmetic is unsigned as in C, so "n-1" wraps to the largest value when n is 0.
    unsigned long Sum() {
        unsigned long v = Product();
        for (;;) {
            if (Eat("+"))
                v += Product();
            else if (Eat("-"))
                v -= Product();
            else
                return v;
        }
    }
    unsigned long Product() {
        unsigned long v = Unary();
        for (;;) {
            if (Eat("*")) {
                v *= Unary();
            } else if (Eat("/") || Eat("%")) {
                // Eat has just moved past the operator, so the character before i_ tells which of
                // the two it was.
                const bool mod = s_[i_ - 1] == '%';
                unsigned long d = Unary();
                // Dividing by zero would be undefined behaviour, so it makes the whole rule fail
                // instead.
                if (d == 0) {
                    ok_ = false;
                    return 0;
                }
                v = mod ? v % d : v / d;
            } else {
                return v;
            }
        }
    }
    unsigned long Unary() {
        if (Eat("!")) return Unary() ? 0 : 1;
        Space();
        if (Eat("(")) {
            unsigned long v = Ternary();
            if (!Eat(")")) ok_ = false;
            return v;
        }
        if (i_ < s_.size() && s_[i_] == 'n') {
            ++i_;
            return n_;
        }
        if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            unsigned long v = 0;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') v = v * 10 + unsigned(s_[i_++] - '0');
            return v;
        }
        // Reached at the end of the text or at an unknown character. Nothing is consumed, and Run
        // reports the failure.
        ok_ = false;
        return 0;
    }

    std::string_view s_;
    unsigned long n_;
    size_t i_ = 0;
    bool ok_ = true;
};

// Blanks go from both ends, but ";" and "\r" only from the back: " (n != 1);" becomes "(n != 1)".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == ';' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Returns at least one string, even for empty input, which is why FromMo can use ids[0] unchecked.
std::vector<std::string> SplitNul(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find('\0', start);
        out.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// Joins the two with byte 4, as gettext does, so the same source can have one translation per
// context.
std::string Key(std::string_view context, std::string_view source) {
    if (context.empty()) return std::string(source);
    std::string k(context);
    k += '\4';
    k += source;
    return k;
}

}  // namespace

std::optional<PluralRule> PluralRule::Parse(std::string_view forms) {
    PluralRule r;
    size_t np = forms.find("nplurals=");
    // The 9 and the 7 used here are the lengths of "nplurals=" and "plural=". From "nplurals=2;
    // plural=(n != 1);" come the count 2 and the expression "(n != 1)".
    size_t pl = forms.find("plural=", np == std::string_view::npos ? 0 : np + 9);
    if (np == std::string_view::npos || pl == std::string_view::npos) return std::nullopt;
    std::string_view count = Trim(forms.substr(np + 9, forms.find(';', np) - (np + 9)));
    r.count_ = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return std::nullopt;
        r.count_ = r.count_ * 10 + unsigned(c - '0');
    }
    if (r.count_ == 0 || r.count_ > 16) return std::nullopt;
    r.expr_ = std::string(Trim(forms.substr(pl + 7)));
    // The rule must read for every n; trying a few catches a rule this reader does not know.
    for (unsigned long n : {0UL, 1UL, 2UL, 5UL, 11UL, 21UL, 101UL}) {
        bool ok = false;
        Expr(r.expr_, n).Run(&ok);
        if (!ok) return std::nullopt;
    }
    return r;
}

unsigned long PluralRule::Index(unsigned long n) const {
    bool ok = false;
    unsigned long v = Expr(expr_, n).Run(&ok);
    // A result outside the declared forms falls back to form 0. With two forms and "(n != 1)", n =
    // 1 gives 0 and n = 5 gives 1.
    return ok && v < count_ ? v : 0;
}

std::optional<Catalogue> Catalogue::FromMo(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Catalogue> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 28) return fail("too short to be a catalogue");
    // memcpy allows any alignment. There is no bounds check here: the 28-byte test covers the
    // header words, and `table` checks its own offsets first.
    auto word = [&](size_t at, bool swap) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        if (swap) v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
        return v;
    };
    bool swap;
    if (word(0, false) == 0x950412deu)
        swap = false;
    else if (word(0, true) == 0x950412deu)
        swap = true;
    else
        return fail("not a compiled catalogue (no .mo magic number)");
    if ((word(4, swap) >> 16) > 1) return fail("a catalogue format of a later revision");
    const uint32_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    auto table = [&](uint32_t start, uint32_t i, std::string_view* out) {
        // 64-bit sums keep large offsets from wrapping past the check. The extra byte below is the
        // NUL that must follow each string.
        const uint64_t at = uint64_t(start) + uint64_t(i) * 8;
        if (at + 8 > bytes.size()) return false;
        const uint32_t len = word(size_t(at), swap), off = word(size_t(at) + 4, swap);
        if (uint64_t(off) + len + 1 > bytes.size() || bytes[off + len] != '\0') return false;
        *out = bytes.substr(off, len);
        return true;
    };
    Catalogue c;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view src, dst;
        if (!table(originals, i, &src) || !table(translations, i, &dst))
            return fail("entry " + std::to_string(i) + " lies outside the file");
        // The message with an empty source carries the header; it is kept apart and cannot be
        // found by lookup.
        if (src.empty()) {
            c.header_ = std::string(dst);
            continue;
        }
        Entry e;
        if (size_t eot = src.find('\4'); eot != std::string_view::npos) {
            e.context = std::string(src.substr(0, eot));
            src.remove_prefix(eot + 1);
        }
        std::vector<std::string> ids = SplitNul(src);
        e.source = ids[0];
        if (ids.size() > 1) e.sourcePlural = ids[1];
        e.forms = SplitNul(dst);
        // The size before push_back is the new entry's position. For a repeated key the index
        // moves to the later entry.
        c.index_[Key(e.context, e.source)] = c.entries_.size();
        c.entries_.push_back(std::move(e));
    }
    // Done after the loop because the header is itself one of the entries.
    if (std::string forms = c.Header("Plural-Forms"); !forms.empty()) {
        auto rule = PluralRule::Parse(forms);
        if (!rule) return fail("a plural rule this game cannot read: " + forms);
        c.plural_ = *rule;
    }
    return c;
}

const std::string* Catalogue::Find(std::string_view source, std::string_view context) const {
    // The temporary key lives until the end of this statement, long enough for the view that find
    // uses.
    auto it = index_.find(context.empty() ? source : std::string_view(Key(context, source)));
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    // An empty translation counts as none. The pointer leads into entries_, so it must not outlive
    // the catalogue.
    return e.forms.empty() || e.forms[0].empty() ? nullptr : &e.forms[0];
}

const std::string* Catalogue::FindPlural(std::string_view source, unsigned long n, std::string_view context) const {
    auto it = index_.find(context.empty() ? source : std::string_view(Key(context, source)));
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    const unsigned long i = plural_.Index(n);
    if (i >= e.forms.size() || e.forms[i].empty()) return nullptr;
    return &e.forms[i];
}

std::string Catalogue::Header(std::string_view field) const {
    std::string_view h = header_;
    while (!h.empty()) {
        size_t end = h.find('\n');
        std::string_view line = h.substr(0, end);
        // The length test guards the read of the colon, which must follow the name directly. Case
        // matters, and the first matching line wins.
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':')
            return std::string(Trim(line.substr(field.size() + 1)));
        if (end == std::string_view::npos) break;
        h.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace eng::text
