/*
 * Reads a PO file line by line into entries. One entry is built up at a time from its comments and
 * keyword lines, while a pointer remembers which of its strings a continued quoted line extends. A
 * blank line or the end of the file closes the entry, and one without source text, such as the
 * header, is dropped. A line that cannot be read sets the error text and is skipped, so the caller
 * still gets the other entries.
 */
#include "tests/content/Po.h"

#include <fstream>

namespace content {

namespace {

// The value of a quoted PO string, escapes applied; false when it is not one.
bool Unquote(std::string_view s, std::string* out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    // The size test comes first: a lone quote is both front and back, and stripping two characters
    // from it would underflow the length.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    s = s.substr(1, s.size() - 2);
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash with nothing after it is kept as it is, so the step to the escaped character
        // stays inside the string.
        if (s[i] != '\\' || i + 1 == s.size()) {
            *out += s[i];
            continue;
        }
        char e = s[++i];
        *out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    return true;
}

}  // namespace

std::vector<PoEntry> ReadPo(const std::filesystem::path& file, std::string* error) {
    std::vector<PoEntry> out;
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return out;
    }
    PoEntry cur;
    std::string* into = nullptr;  // where a continued string goes
    bool started = false;
    auto finish = [&] {
        if (started && !cur.source.empty()) out.push_back(cur);
        cur = PoEntry{};
        into = nullptr;
        started = false;
    };
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            finish();
            continue;
        }
        std::string_view l = line;
        if (l.rfind("#~", 0) == 0) {
            // Only the marker is cut off; the rest of the line then goes through the same keyword
            // parsing as a live entry.
            cur.obsolete = true;
            l.remove_prefix(2);
            while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
            if (l.empty() || l.front() == '#') continue;
        } else if (l.front() == '#') {
            if (l.rfind("#. box:", 0) == 0) {
                std::string_view b = l.substr(7);
                while (!b.empty() && b.front() == ' ') b.remove_prefix(1);
                cur.boxes.emplace_back(b);
            }
            if (l.rfind("#,", 0) == 0 && l.find("fuzzy") != std::string_view::npos) cur.fuzzy = true;
            continue;
        }
        // The entry's line is its first keyword line, not the comments above it.
        if (!started) cur.line = n;
        started = true;
        auto keyword = [&](std::string_view key) {
            // The key must be followed by a space or the line's end, so "msgid" does not match
            // "msgid_plural".
            if (l.rfind(key, 0) != 0 || (l.size() > key.size() && l[key.size()] != ' ')) return false;
            l.remove_prefix(key.size());
            return true;
        };
        std::string value;
        if (keyword("msgctxt")) {
            into = &cur.context;
        } else if (keyword("msgid_plural")) {
            into = &cur.sourcePlural;
        } else if (keyword("msgid")) {
            into = &cur.source;
        } else if (keyword("msgstr")) {
            cur.translations.emplace_back();
            into = &cur.translations.back();
        } else if (l.rfind("msgstr[", 0) == 0 && l.find(']') != std::string_view::npos) {
            l.remove_prefix(l.find(']') + 1);
            cur.translations.emplace_back();
            into = &cur.translations.back();
        } else if (l.front() != '"' || !into) {
            *error = file.filename().string() + ":" + std::to_string(n) + ": cannot be read: " + line;
            continue;
        }
        if (!Unquote(l, &value)) {
            *error = file.filename().string() + ":" + std::to_string(n) + ": not a quoted string: " + line;
            continue;
        }
        *into += value;
    }
    // The last entry may have no blank line after it.
    finish();
    return out;
}

}  // namespace content
