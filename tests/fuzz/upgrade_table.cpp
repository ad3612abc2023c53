// The upgrade table's reader: any text gives rows of exactly its columns; every row is found by its
// own values; a table read without a logged error, written back as tab-separated text, reads as the
// same rows.
#include <string>

#include "engine/log/Log.h"
#include "progress/GameConfigData.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(AsText(data, size));
    eng::log::Capture log;
    GameConfigData table(text, "fuzz.txt");
    const bool clean = log.Lines().empty();

    auto names = GameConfigData::Split(text.substr(0, text.find('\n')), "\t");
    for (auto& row : table.getLines()) {
        FUZZ_CHECK(row->size() == names.size());
        auto found = table.findOne(*row);
        FUZZ_CHECK(found != nullptr);
        for (auto& [column, value] : *row) FUZZ_CHECK(found->at(column) == value);
    }
    if (!clean || table.getLines().empty()) return 0;

    std::string written;
    for (size_t k = 0; k < names.size(); ++k) written += (k ? "\t" : "") + names[k];
    written += "\n(description)\n";
    for (auto& row : table.getLines()) {
        for (size_t k = 0; k < names.size(); ++k) written += (k ? "\t" : "") + row->at(names[k]);
        written += "\n";
    }
    GameConfigData back(written, "fuzz.txt");
    FUZZ_CHECK(back.getLines().size() == table.getLines().size());
    for (size_t i = 0; i < back.getLines().size(); ++i) FUZZ_CHECK(*back.getLines()[i] == *table.getLines()[i]);
    return 0;
}
