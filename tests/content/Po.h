#pragma once
// A reader of gettext PO files as the game's catalogues write them (po/velkaro.pot, po/<code>.po):
// each entry's comments, flags, context, source and translations.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct PoEntry {
    std::string context, source, sourcePlural;
    std::vector<std::string> translations;  ///< msgstr, or msgstr[0], msgstr[1], …
    std::vector<std::string> boxes;         ///< the "#. box: SCREEN PATH" comments: where it is shown
    bool fuzzy = false;
    bool obsolete = false;  ///< a "#~" entry msgmerge keeps for a text that went
    int line = 0;
};

/// The entries of a PO file, the header (empty source) left out; `error` gets a line that cannot be read.
std::vector<PoEntry> ReadPo(const std::filesystem::path& file, std::string* error);

}  // namespace content
