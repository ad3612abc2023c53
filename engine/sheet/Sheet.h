#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Reading the first worksheet of an Office Open XML workbook (.xlsx), as text.
namespace eng {

/// A worksheet as a dense grid of cell texts, row-major; cells the sheet leaves out are "".
struct SheetData {
    /// Number of rows, up to and including the last row that holds a non-empty cell.
    int rows = 0;
    /// Number of columns, up to and including the rightmost non-empty cell of any row.
    int cols = 0;
    /// cells[row][col], rows x cols, 0-based (cell "A1" is cells[0][0]).
    std::vector<std::vector<std::string>> cells;
};

/// The most a workbook part may unpack to (a sheet, the shared strings), and all the parts read
/// together: a larger one is refused with one line before it is unpacked.
constexpr unsigned long long kMaxSheetPartBytes = 16ull << 20;
constexpr unsigned long long kMaxSheetBookBytes = 32ull << 20;

/// Reads the first worksheet (first in the workbook's sheet list) of the .xlsx at `path`, read-only.
/// Texts come out as a spreadsheet shows them: shared and inline strings (rich runs joined), numbers
/// (integers without ".0", others in shortest round-trip form), booleans "TRUE"/"FALSE".
/// On failure returns nothing and, when `error` is given, stores one line saying why.
std::optional<SheetData> ReadFirstSheet(const std::string& path, std::string* error);
/// The same for a workbook held in memory (`bytes` must outlive the call only); `name` is for messages.
std::optional<SheetData> ReadFirstSheetFromMemory(std::string_view bytes, const std::string& name, std::string* error);

}  // namespace eng
