#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/EnemyData.h"
#include "engine/sheet/Sheet.h"

namespace Data {

// One boss row of the enemy workbook: its Id and the fields of a boss definition.
struct ExItem : BossFields {
    int Id = 0;
};

// One cell of a row, with the header text of its column.
struct ExCell {
    std::string name;
    std::string info;
};

}  // namespace Data

// The authoring folders of the enemy workbook import.
struct ExcelConfig {
    static inline const std::string assetPath = "Assets/Resources/Data/enemyData/";
    static inline const std::string xmlPath = "Assets/Resources/Config/Xml/";
};

// Authoring-time reader of the enemy workbook; never used while the game runs.
class ExcelTool {
public:
    // Every row of the first worksheet (headers included) with the row and column counts. Nothing
    // when the file cannot be read; the reason goes to `error` when given, else to the log.
    static std::optional<eng::SheetData> ReadExcel(const std::string& filePath, std::string* error = nullptr);

    // One item per row from row 2 on (rows 0 and 1 are headers), in sheet order. Logs the row count
    // first. A number cell that does not parse is taken as 0, with one logged line naming the cell;
    // a number its field cannot hold (too large for an int, a fraction for a whole number) is 0 too,
    // logged as an error and listed in `refused`, so that the import can refuse the book.
    // An unreadable file gives no items (and its reason in `error`).
    static std::vector<Data::ExItem> CreateItemArrayWithExcel(const std::string& filePath, std::string* error = nullptr,
                                                              std::vector<std::string>* refused = nullptr);
    // The same conversion on a sheet already read.
    static std::vector<Data::ExItem> CreateItemArray(const eng::SheetData& sheet,
                                                     std::vector<std::string>* refused = nullptr);

    // Rows 1 to last, each one cell per column named by row 0 of that column. Empty for a sheet of
    // fewer than two rows or an unreadable file.
    static std::vector<std::vector<Data::ExCell>> ReadExcelInfo(const std::string& filePath);

    // The award list of a cell: split at every "|", empty pieces included; unknown pieces are None.
    static std::vector<AwardType> ParseAwards(const std::string& text);

    // An enemy definition asset for `item`, as pretty-printed UTF-8 JSON with the members Hp, Power,
    // attackType, Name, ChineseName, awardTypeArr, Des and Bgm ("bgm2"); enums by member name.
    static std::string EnemyJson(const Data::ExItem& item);

    // Writes one definition per item into `outDir` as "NN_<Name>.json" (NN the 1-based position,
    // two digits, wider only past 99 so file-name order stays level order), each atomically, and
    // lists them in `outDir`/import-manifest.txt; then removes the definitions that the manifest of an
    // earlier import lists and this list lacks (no other file: a wrong folder loses nothing).
    // Refuses the whole list, writing nothing, when a Name is not [A-Za-z0-9_]+ (it becomes a file
    // name and a resource path) or a definition is one the game would refuse (Hp below 1, Power not
    // above 0). Removes temporary files an interrupted import left. False with `error` on failure.
    static bool WriteEnemyAssets(const std::vector<Data::ExItem>& items, const std::string& outDir, std::string* error,
                                 std::vector<std::string>* written = nullptr);
};
