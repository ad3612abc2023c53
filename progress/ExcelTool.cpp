/*
 * Turns the enemy workbook into JSON enemy definitions and can also dump its rows as header and
 * value pairs. The sheet is read first, then each row from row 2 on becomes an item through
 * RowReader, which replaces bad numbers by 0 and reports them. WriteEnemyAssets takes the finished
 * items, checks them all before it touches the folder, and then stages, lists, commits and cleans
 * up in that order. The manifest it leaves in the folder is the state that one import hands to the
 * next.
 */
#include "progress/ExcelTool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>

#include "battle/EnemyData.h"
#include "engine/core/Checked.h"
#include "engine/core/Numbers.h"
#include "engine/files/Files.h"
#include "engine/log/Log.h"

namespace {

// Sheet columns of a boss row.
enum Column { kId = 0, kHp, kPower, kAttack, kName, kChineseName, kAwards, kDes, kColumnCount };

// Indexed by Column, so both must keep the same order. The names serve the messages; the sheet's
// own header texts are not compared with them, and cells are found by position alone.
const char* const kColumnNames[kColumnCount] = {"Id",   "Hp",          "Power",        "attackType",
                                                "Name", "ChineseName", "awardTypeArr", "Des"};

// Spreadsheet letters of a 0-based column. There is no zero digit in this numbering, hence the c -
// 1 in both places: 0 gives "A", 25 gives "Z", and 26 starts at c = 27, yields "A", continues with
// c = 1 and ends as "AA".
std::string ColumnLetters(int col) {
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // Drops one leading plus, so "+5" reads as "5". A plus before another sign stays, so that
    // "+-5" is not turned into -5, and a lone "+" stays too.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// The two failures are kept apart because Number logs NotANumber as a warning, but logs OutOfRange
// as an error and adds it to the refused list.
enum class Parsed { Ok, NotANumber, OutOfRange };

// A cell's number for a field of type T. A number the field cannot hold (too large for an int, a
// fraction for a whole number, beyond a float) is out of range, not "not a number".
template <typename T>
Parsed ParseNumber(const std::string& text, T& out) {
    std::string_view s = TrimBlanks(text);
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        if (eng::ParseNumber(s, &value) && std::isfinite(value)) {
            out = value;
            return Parsed::Ok;
        }
    } else {
        if (eng::ParseWhole(s, &value)) {
            out = value;
            return Parsed::Ok;
        }
    }
    // The direct parse failed, so the text is read again as a double to tell a number the field
    // cannot hold from text that is no number. For an int, "2.5" and "3000000000" end as
    // OutOfRange.
    double wide = 0;
    if (!eng::ParseNumber(s, &wide) || std::isnan(wide)) return Parsed::NotANumber;
    if constexpr (!std::is_floating_point_v<T>) {
        // "600.0" is a whole number written as a decimal: fine when it fits.
        if (wide == std::trunc(wide) && wide >= double(std::numeric_limits<T>::min()) &&
            wide <= double(std::numeric_limits<T>::max())) {
            // The range test above must come first, since converting a double outside the range of
            // T is undefined behaviour.
            out = T(wide);
            return Parsed::Ok;
        }
    }
    return Parsed::OutOfRange;
}

// Reads the cells of one sheet row by column. It keeps a reference to the sheet and a pointer to
// the refused list, so both must outlive it, and the caller must pass a row that exists because
// the index is not checked.
class RowReader {
public:
    RowReader(const eng::SheetData& sheet, int row, std::vector<std::string>* refused)
        : sheet_(sheet), row_(row), refused_(refused) {}

    const std::string& Text(int col) const {
        // Static, because Text returns a reference: a column past the sheet's width needs an empty
        // string that outlives the call.
        static const std::string empty;
        return col < sheet_.cols ? sheet_.cells[size_t(row_)][size_t(col)] : empty;
    }

    template <typename T>
    T Number(int col) const {
        T value{};
        Parsed p = ParseNumber(Text(col), value);
        if (p == Parsed::Ok) return value;
        // Names the cell as a spreadsheet shows it and by its 0-based indices: row 2, column 1
        // reads "cell B3 (row 2, column 1, Hp)".
        std::string cell = "cell " + ColumnLetters(col) + std::to_string(row_ + 1) + " (row " + std::to_string(row_) +
                           ", column " + std::to_string(col) + ", " + kColumnNames[col] + ") \"" + Text(col) + "\"";
        if (p == Parsed::NotANumber) {
            eng::log::Warning("ExcelTool: " + cell + " is not a number; using 0");
        } else {
            std::string why =
                cell + (std::is_floating_point_v<T>
                            ? " is beyond the range of a float"
                            : " is not a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                                  std::to_string(std::numeric_limits<T>::max()));
            eng::log::Error("ExcelTool: " + why);
            // The caller decides what a refused number means; this reader still returns 0 and goes
            // on, so one pass collects the refused cells of the whole sheet.
            if (refused_) refused_->push_back(why);
        }
        return T{};
    }

private:
    const eng::SheetData& sheet_;
    int row_;
    std::vector<std::string>* refused_;
};

// Power is a float; written from its shortest text so 0.1 reads "0.1", not 0.10000000149011612.
// Readers narrow the double they read to a float; where the shortest text would narrow to the
// neighbouring float (one such float exists), the exact value is written instead.
double FloatForJson(float value) {
    double d = value;
    eng::ParseNumber(eng::ShortestText(value), &d);
    return float(d) == value ? d : double(value);
}

// "NN_<anything>.json" with at least two digits: the names this import writes.
bool IsDefinitionFileName(const std::string& name) {
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    const std::string_view ext = ".json";
    // The size test demands at least one character between the underscore and the extension:
    // "01_a.json" passes with 9 characters, "01_.json" fails with 8.
    return digits >= 2 && name.size() > digits + 1 + ext.size() && name[digits] == '_' &&
           std::string_view(name).substr(name.size() - ext.size()) == ext;
}

// Accepts ASCII letters, digits and underscores whatever the locale, and refuses an empty string.
// No slash or dot can therefore reach a file name through Name.
bool IsPlainIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

std::optional<eng::SheetData> ExcelTool::ReadExcel(const std::string& filePath, std::string* error) {
    std::string why;
    auto sheet = eng::ReadFirstSheet(filePath, &why);
    if (!sheet) {
        if (error)
            *error = why;
        else
            eng::log::Error("ExcelTool: " + why);
    }
    return sheet;
}

// There is one more entry than there are bars, so an empty text gives one entry and "x|" gives
// two. Empty pieces are kept without a warning.
std::vector<AwardType> ExcelTool::ParseAwards(const std::string& text) {
    std::vector<AwardType> awards;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        AwardType award = AwardTypeFromName(piece);
        if (award == AwardType::None && !piece.empty() && piece != "None")
            eng::log::Warning("ExcelTool: award \"" + piece + "\" is not an award kind; using None");
        awards.push_back(award);
        if (bar == std::string::npos) return awards;
        start = bar + 1;
    }
}

std::vector<Data::ExItem> ExcelTool::CreateItemArray(const eng::SheetData& sheet, std::vector<std::string>* refused) {
    eng::log::Info("ExcelTool: " + std::to_string(sheet.rows) + " rows");
    std::vector<Data::ExItem> items;
    for (int r = 2; r < sheet.rows; ++r) {
        RowReader row(sheet, r, refused);
        Data::ExItem item;
        item.Id = row.Number<int>(kId);
        item.Hp = row.Number<int>(kHp);
        item.Power = row.Number<float>(kPower);
        const std::string& attack = row.Text(kAttack);
        item.attackType = AttackTypeFromName(attack);
        // Only the exact text "None" silences this warning; an empty cell that maps to None is
        // reported as well.
        if (item.attackType == AttackType::None && attack != "None")
            eng::log::Warning("ExcelTool: row " + std::to_string(r) + ": attack \"" + attack +
                              "\" is not an attack kind; using None");
        item.Name = row.Text(kName);
        item.ChineseName = row.Text(kChineseName);
        item.awardTypeArr = ParseAwards(row.Text(kAwards));
        item.Des = row.Text(kDes);
        items.push_back(std::move(item));
    }
    return items;
}

// An empty result can mean an unreadable file or a sheet without boss rows; the reason passed
// through `error`, or logged without it, tells them apart.
std::vector<Data::ExItem> ExcelTool::CreateItemArrayWithExcel(const std::string& filePath, std::string* error,
                                                              std::vector<std::string>* refused) {
    auto sheet = ReadExcel(filePath, error);
    if (!sheet) return {};
    return CreateItemArray(*sheet, refused);
}

std::vector<std::vector<Data::ExCell>> ExcelTool::ReadExcelInfo(const std::string& filePath) {
    std::vector<std::vector<Data::ExCell>> rows;
    auto sheet = ReadExcel(filePath);
    if (!sheet) return rows;
    // Starts at row 1, one row earlier than CreateItemArray, so the second header row is part of
    // the result.
    for (int r = 1; r < sheet->rows; ++r) {
        std::vector<Data::ExCell> row;
        for (int c = 0; c < sheet->cols; ++c)
            row.push_back({sheet->cells[0][size_t(c)], sheet->cells[size_t(r)][size_t(c)]});
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ExcelTool::EnemyJson(const Data::ExItem& item) {
    // The ordered variant keeps the members in the order of insertion, which fixes their order in
    // the file. The Id is not written.
    nlohmann::ordered_json j;
    j["Hp"] = item.Hp;
    j["Power"] = FloatForJson(item.Power);
    j["attackType"] = AttackTypeName(item.attackType);
    j["Name"] = item.Name;
    j["ChineseName"] = item.ChineseName;
    j["awardTypeArr"] = nlohmann::ordered_json::array();
    for (AwardType a : item.awardTypeArr) j["awardTypeArr"].push_back(AwardTypeName(a));
    j["Des"] = item.Des;
    j["Bgm"] = "bgm2";
    // Non-ASCII text such as the Chinese name stays as UTF-8 instead of being escaped. The replace
    // handler substitutes invalid bytes, where the default one would throw.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

namespace {

constexpr const char* kManifest = "import-manifest.txt";

// The definitions an earlier import listed in its manifest; only names of its own form count.
std::set<std::string> ReadManifest(const std::string& outDir) {
    std::set<std::string> names;
    eng::FileRead file = eng::ReadRegularFile(outDir + "/" + kManifest, eng::kMaxStateFileBytes);
    // A manifest that cannot be read counts as empty, so nothing is removed as stale.
    if (!file.ok()) return names;
    size_t start = 0;
    while (start < file.bytes.size()) {
        size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) end = file.bytes.size();
        std::string line = file.bytes.substr(start, end - start);
        // The form test also skips the comment lines. The slash test is needed besides it, because
        // "01_x/../y.json" has the right form but would lead out of the folder.
        if (IsDefinitionFileName(line) && line.find('/') == std::string::npos) names.insert(line);
        start = end + 1;
    }
    return names;
}

bool WriteManifest(const std::string& outDir, const std::set<std::string>& names, std::string* why) {
    std::string text =
        "# Written by velkaro-import-enemies: the enemy definitions it wrote in this folder. A later\n"
        "# import removes the ones listed here that its book no longer has, and no other file.\n";
    for (auto& n : names) text += n + "\n";
    return eng::WriteFileAtomic(outDir + "/" + kManifest, text, 0644, why);
}

}  // namespace

bool ExcelTool::WriteEnemyAssets(const std::vector<Data::ExItem>& items, const std::string& outDir, std::string* error,
                                 std::vector<std::string>* written) {
    namespace fs = std::filesystem;
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // An empty book would otherwise delete every definition as stale.
    if (items.empty()) return fail("the book has no boss rows (rows 0 and 1 are headers)");
    for (size_t i = 0; i < items.size(); ++i) {
        // Items are assumed to start at sheet row 2, and Name is column E, so item 0 is reported
        // as row 2, cell E3.
        if (!IsPlainIdentifier(items[i].Name))
            return fail("row " + std::to_string(i + 2) + " (cell E" + std::to_string(i + 3) + "): Name \"" +
                        items[i].Name + "\" is not a plain identifier ([A-Za-z0-9_]+)");
        // The game's own rule for a definition it can fight: a boss it would refuse is not written.
        std::string why;
        // Checks the same JSON text that will be written, so the rule is applied to what a reader
        // will find in the file.
        if (!EnemyData::ReadPlayable(nlohmann::json::parse(EnemyJson(items[i])), &why))
            return fail("row " + std::to_string(i + 2) + " (" + items[i].Name + "): " + why);
    }
    if (!eng::MakeDirs(outDir, 0755)) return fail("cannot create the folder " + outDir);
    // Temporary files of an interrupted import: the definitions' and the manifest's, nothing else.
    eng::RemoveStaleTemporaryFiles(
        outDir, [](std::string_view name) { return name == kManifest || IsDefinitionFileName(std::string(name)); });

    // All numbers share one width: 12 items give "01" to "12", while 100 items give "001" to
    // "100". Growing past 99 therefore renames every definition, and the old names become stale.
    const int width = std::max<int>(2, int(std::to_string(items.size()).size()));
    std::vector<std::string> names;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string number = std::to_string(i + 1);
        names.push_back(std::string(size_t(width) - number.size(), '0') + number + "_" + items[i].Name + ".json");
    }
    const std::set<std::string> earlier = ReadManifest(outDir);
    const std::set<std::string> now(names.begin(), names.end());
    // Listed before it is written: whatever happens on the way, every file of ours is in the manifest.
    std::set<std::string> both = earlier;
    both.insert(now.begin(), now.end());
    std::string why;
    // Every definition is written to a temporary file of its own before any takes its place: a full
    // disk or a name the folder refuses fails here, with the folder as it was.
    std::vector<std::string> staged;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string tmp = eng::StageFile((fs::path(outDir) / names[i]).string(), EnemyJson(items[i]), 0644, &why);
        if (tmp.empty()) {
            for (auto& s : staged) eng::DropStaged(s);
            return fail(why);
        }
        staged.push_back(std::move(tmp));
    }
    if (!WriteManifest(outDir, both, &why)) {
        for (auto& s : staged) eng::DropStaged(s);
        return fail(why);
    }
    // From here on the folder changes. If a commit fails, the definitions already in place stay,
    // and the manifest written above lists old and new names alike, so a later import can still
    // clean up.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!eng::CommitStaged(staged[i], (fs::path(outDir) / names[i]).string(), &why)) {
            for (size_t j = i + 1; j < staged.size(); ++j) eng::DropStaged(staged[j]);
            return fail(why);
        }
        if (written) written->push_back(names[i]);
    }
    for (auto& name : earlier) {
        if (now.count(name)) continue;
        fs::path path = fs::path(outDir) / name;
        std::error_code ec;
        // is_regular_file follows links, so a symlink must be ruled out separately. Names that are
        // gone or are not plain files are passed over.
        if (fs::is_symlink(path, ec) || !fs::is_regular_file(path, ec)) continue;
        // remove returns false without an error code when the file is already gone, which is no
        // failure here.
        if (!fs::remove(path, ec) && ec) return fail("cannot remove the stale " + path.string() + ": " + ec.message());
    }
    // Narrowed to the current names only after the removals: if one fails, its name is still
    // listed and the next import tries again.
    if (!WriteManifest(outDir, now, &why)) return fail(why);
    return true;
}
