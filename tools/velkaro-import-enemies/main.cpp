// velkaro-import-enemies BOOK.xlsx OUT_DIR: turns the boss workbook into the enemy definition
// assets, one JSON file per boss in level order.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "progress/ExcelTool.h"

namespace {

constexpr const char* kUsage =
    "usage: velkaro-import-enemies BOOK.xlsx OUT_DIR\n"
    "\n"
    "Reads the first worksheet of BOOK.xlsx (rows 0 and 1 are headers; each following row is one\n"
    "boss: Id, Hp, Power, attackType, Name, ChineseName, awardTypeArr, Des) and writes one enemy\n"
    "definition per boss into OUT_DIR as NN_<Name>.json, NN the level number (01, 02, ...), and\n"
    "lists them in OUT_DIR/import-manifest.txt. Definitions that an earlier import listed there and\n"
    "the book no longer has are removed; no other file in OUT_DIR is touched.\n"
    "\n"
    "Exit status: 0 done, 1 the book's content was refused (a Name that is not an identifier, a\n"
    "number its field cannot hold, a boss the game would refuse) or a file could not be written,\n"
    "with nothing written; 2 bad arguments or an unreadable book.\n";

// Hands back the status it was given, so main can report a failure and leave in one statement.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "velkaro-import-enemies: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before the count check, so --help works beside any number of other arguments and
    // still ends with status 0.
    for (auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (args.size() != 2) return Fail(2, "expected BOOK.xlsx and OUT_DIR (see --help)");
    // The length test lets a lone "-" through as a path, while "-x" is refused. A path that begins
    // with a dash has to be given as "./-x".
    for (auto& a : args)
        if (a.size() > 1 && a[0] == '-') return Fail(2, "unknown option " + a + " (see --help)");

    std::string error;
    std::vector<std::string> refused;
    std::vector<Data::ExItem> items = ExcelTool::CreateItemArrayWithExcel(args[0], &error, &refused);
    // Tested before the refusals, so status 2 wins if both are filled.
    if (!error.empty()) return Fail(2, error);
    // Only the first refusal is shown. Leaving here keeps WriteEnemyAssets from running on a book
    // with any refused content.
    if (!refused.empty()) return Fail(1, args[0] + ": " + refused.front() + "; nothing written");

    std::vector<std::string> written;
    // The error string is still empty here, since a filled one returned above, so its text comes
    // from this call.
    if (!ExcelTool::WriteEnemyAssets(items, args[1], &error, &written)) return Fail(1, args[0] + ": " + error);
    std::printf("wrote %zu enemy definitions to %s\n", written.size(), args[1].c_str());
    return 0;
}
