/*
 * Opens an .xlsx archive with libzip, parses its XML parts with pugixml and returns the first
 * worksheet as a dense grid of text. Both public readers just open the archive, from a path or
 * from memory, and hand it to ReadOpened, which takes ownership. From there ReadBook follows the
 * package's relationships from the root to the workbook, then to the sheet and the shared strings,
 * and ReadSheet turns the cells into the grid. Helpers report trouble by throwing Failure, which
 * ReadOpened turns into the error text and an empty result.
 */
#include "engine/sheet/Sheet.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/Numbers.h"

namespace eng {
namespace {

// A workbook part larger than this uncompressed is refused rather than read into memory, and so is a
// book whose parts read add up to more than kMaxBookBytes: the sheets this reader serves are small
// authoring tables, and a hostile zip (a "zip bomb" of a few hundred KiB) can unpack to gigabytes.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t(kMaxSheetPartBytes);
constexpr zip_uint64_t kMaxBookBytes = zip_uint64_t(kMaxSheetBookBytes);
// The grid is dense, so a single stray cell at "XFD1048576" would ask for billions of strings.
constexpr long long kMaxGridCells = 4'000'000;
constexpr int kMaxRows = 1048576;  // the format's own limits
constexpr int kMaxCols = 16384;

// zip_discard closes the archive without writing anything back, which suits a reader; unique_ptr
// does not call it for a null pointer.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Not derived from std::exception, so ReadOpened needs a separate catch clause for it. The message
// is complete as thrown, with the workbook's name already in front.
struct Failure {
    std::string message;
};

// Drops a namespace prefix, since the same element may be written "row" or "x:row"; both give
// "row". The view points into the caller's text and must not outlive it.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// A missing child comes back as a null node, which pugixml treats as having no children. So chains
// such as Child(Child(doc, "worksheet"), "sheetData") need no checks in between, and a sheet
// without data ends as a 0 x 0 grid.
pugi::xml_node Child(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
    return {};
}

// A return inside `f` just moves on to the next match; the walk cannot be stopped early. A caller
// that wants the first match must remember that it has one, as ReadBook does with sheetPart.
template <typename F>
void ForEachChild(pugi::xml_node node, std::string_view local, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c.name()) == local) f(c);
}

pugi::xml_attribute Attr(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (LocalName(a.name()) == local) return a;
    return {};
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Gives access to the parts of one open archive and keeps the running total of bytes unpacked. It
// borrows the zip handle, so the owner must keep the archive open for as long as the Book is used.
class Book {
public:
    Book(zip_t* zip, std::string path) : zip_(zip), path_(std::move(path)) {}

    bool Has(const std::string& part) const { return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE) >= 0; }

    // Whole part as bytes; throws Failure naming the part when it is missing or unreadable.
    std::string Read(const std::string& part) const {
        zip_int64_t index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
        if (index < 0) throw Failure{path_ + ": missing part " + part};
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid flag is checked as well because libzip can succeed here without knowing the
        // size, and both limits below depend on it.
        if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw Failure{path_ + ": cannot read part " + part + ": " + zip_strerror(zip_)};
        if (st.size > kMaxPartBytes)
            throw Failure{path_ + ": part " + part + " unpacks to " + std::to_string(st.size) +
                          " bytes, more than the " + std::to_string(kMaxPartBytes >> 20) + " MiB a part may have"};
        // read_ never exceeds kMaxBookBytes, so the subtraction cannot wrap. With 30 MiB already
        // read, a part of 2 MiB still passes and one byte more is refused.
        if (st.size > kMaxBookBytes - read_)
            throw Failure{path_ + ": its parts unpack to more than the " + std::to_string(kMaxBookBytes >> 20) +
                          " MiB a workbook may have"};
        // The declared size is charged before the bytes are read, and a part read twice counts
        // twice.
        read_ += st.size;
        zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!f) throw Failure{path_ + ": cannot read part " + part + ": " + zip_strerror(zip_)};
        std::string bytes(size_t(st.size), '\0');
        zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
        // The error text belongs to the open file, so it must be copied before zip_fclose.
        std::string fileError = got < 0 ? zip_file_strerror(f) : "";
        zip_fclose(f);
        // A short read is refused too; otherwise the rest of the string would stay filled with NUL
        // bytes.
        if (got < 0 || zip_uint64_t(got) != st.size)
            throw Failure{path_ + ": cannot read part " + part + (fileError.empty() ? "" : ": " + fileError)};
        return bytes;
    }

    void Parse(const std::string& part, pugi::xml_document& doc) const {
        std::string bytes = Read(part);
        // Keep whitespace-only text such as <t> </t>: a cell holding a space is not empty.
        unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
        // load_buffer parses a copy of its own, so `bytes` may go at the end of this function
        // while `doc` lives on.
        pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), options);
        if (!r)
            throw Failure{path_ + ": malformed XML in " + part + ": " + r.description() + " at offset " +
                          std::to_string(r.offset)};
    }

    const std::string& Path() const { return path_; }

private:
    zip_t* zip_;
    mutable zip_uint64_t read_ = 0;  ///< bytes of the parts read so far
    std::string path_;
};

// Part names inside the package: relationship targets are relative to the source part's folder.
std::string ResolvePart(const std::string& sourcePart, const std::string& target) {
    // From "xl/workbook.xml" the target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // and "../a.xml" gives "a.xml". A leading slash counts from the package root, so the source
    // folder is left out.
    std::string joined;
    if (!target.empty() && target[0] == '/') {
        joined = target.substr(1);
    } else {
        auto slash = sourcePart.rfind('/');
        joined = (slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string seg = joined.substr(start, end - start);
        if (seg == "..") {
            // A ".." at the root is dropped, so the result cannot begin with one.
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (auto& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

// The relationships of "xl/workbook.xml" are kept in "xl/_rels/workbook.xml.rels".
std::string RelsPartOf(const std::string& part) {
    auto slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

struct Relationship {
    std::string type;
    std::string part;  // resolved part name
};

// Relationships of a part by id; an empty `sourcePart` stands for the package itself. When there
// is no relationships part the map is empty rather than an error, which lets ReadBook fall back on
// the usual part names. If an id is repeated, the last one stays.
std::map<std::string, Relationship> ReadRels(const Book& book, const std::string& sourcePart) {
    std::map<std::string, Relationship> rels;
    std::string relsPart = sourcePart.empty() ? "_rels/.rels" : RelsPartOf(sourcePart);
    if (!book.Has(relsPart)) return rels;
    pugi::xml_document doc;
    book.Parse(relsPart, doc);
    ForEachChild(Child(doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        // An external target points outside the package, so it must not be resolved as a part
        // name.
        if (std::string_view(r.attribute("TargetMode").value()) == "External") return;
        rels[r.attribute("Id").value()] = {r.attribute("Type").value(),
                                           ResolvePart(sourcePart, r.attribute("Target").value())};
    });
    return rels;
}

// DecodeEscapes passes the value of four hex digits, at most 0xFFFF, so three bytes are enough.
// For example 0xE9 becomes the two bytes C3 A9.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Spreadsheet files write characters XML cannot carry (and a literal "_x" run) as _xHHHH_.
std::string DecodeEscapes(std::string_view s) {
    if (s.find("_x") == std::string_view::npos) return std::string(s);
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned cp = 0;
            auto [p, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 6, cp, 16);
            if (ec == std::errc() && p == s.data() + i + 6) {
                AppendUtf8(out, cp);
                // Skipping the whole escape means its output is not decoded again: "_x005F_x0041_"
                // yields "_" and then the plain text "x0041_", so the cell shows "_x0041_" and not
                // "A".
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// Text of a string item (<si> or <is>): a plain <t>, or rich-text runs <r><t>; phonetic hints
// (<rPh>) are not part of what the cell shows.
std::string StringItemText(pugi::xml_node item) {
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        auto name = LocalName(c.name());
        if (name == "t") {
            text += c.text().get();
        } else if (name == "r") {
            ForEachChild(c, "t", [&](pugi::xml_node t) { text += t.text().get(); });
        }
    }
    return DecodeEscapes(text);
}

// Cells refer to these strings by position, so an item without text must still add its empty
// string, or the later indexes would shift.
std::vector<std::string> ReadSharedStrings(const Book& book, const std::string& part) {
    std::vector<std::string> strings;
    pugi::xml_document doc;
    book.Parse(part, doc);
    ForEachChild(Child(doc, "sst"), "si", [&](pugi::xml_node si) { strings.push_back(StringItemText(si)); });
    return strings;
}

std::string FormatNumber(std::string_view raw) {
    double x = 0;
    if (!ParseNumber(raw, &x) || !std::isfinite(x)) return std::string(raw);
    // The bound keeps the cast within long long and the integer exact. So 3.0 becomes "3", while
    // 0.5 or 1e15 goes to ShortestText.
    if (x == std::trunc(x) && std::fabs(x) < 1e15) return std::to_string(static_cast<long long>(x));
    return ShortestText(x);
}

// "AB12" -> column 27, row 11 (0-based). False when the text is not a reference inside the format's limits.
bool ParseCellRef(std::string_view ref, int& row, int& col) {
    size_t i = 0;
    long c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) c = c * 26 + (ref[i++] - 'A' + 1);
    // "XFD" gives (24 * 26 + 6) * 26 + 4 = 16384, the last column allowed. A fourth letter is left
    // for the digit loop, which finds no digit there and so fails.
    if (i == 0 || c > kMaxCols) return false;
    long r = 0;
    size_t digits = 0;
    // Eight digits fit in a 32-bit long; a ninth is left unread and the i != ref.size() test
    // refuses it.
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && digits < 8) {
        r = r * 10 + (ref[i++] - '0');
        ++digits;
    }
    if (digits == 0 || i != ref.size() || r < 1 || r > kMaxRows) return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

// Turns the 1-based "12" into row 11. The whole text must be a number, and `row` is left alone on
// failure.
bool ParseRowNumber(std::string_view text, int& row) {
    long r = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), r);
    if (ec != std::errc() || p != text.data() + text.size() || r < 1 || r > kMaxRows) return false;
    row = int(r - 1);
    return true;
}

// Cells are collected in this sparse form first because the size of the grid is known only after
// the last one has been read.
struct Cell {
    int row;
    int col;
    std::string text;
};

// The cell's "t" attribute selects how <v> is read; without one the value is taken as a number.
// `ref` is used only in the error message.
std::string CellText(const Book& book, const std::string& part, pugi::xml_node c,
                     const std::vector<std::string>& shared, std::string_view ref) {
    std::string_view type = c.attribute("t").value();
    pugi::xml_node v = Child(c, "v");
    std::string_view value = v ? v.text().get() : "";
    if (type == "s") {
        // A shared-string cell without a value is an empty cell, not a bad index.
        if (!v) return "";
        unsigned long index = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (ec != std::errc() || p != value.data() + value.size() || index >= shared.size())
            throw Failure{book.Path() + ": cell " + std::string(ref) + " in " + part + " names shared string " +
                          std::string(value) + ", which does not exist"};
        return shared[index];
    }
    if (type == "inlineStr") {
        pugi::xml_node is = Child(c, "is");
        return is ? StringItemText(is) : DecodeEscapes(value);
    }
    if (type == "b") {
        if (value == "1") return "TRUE";
        if (value == "0") return "FALSE";
        return std::string(value);
    }
    if (type == "str" || type == "e" || type == "d") return DecodeEscapes(value);
    return FormatNumber(value);
}

SheetData ReadSheet(const Book& book, const std::string& part, const std::vector<std::string>& shared) {
    pugi::xml_document doc;
    book.Parse(part, doc);
    pugi::xml_node sheetData = Child(Child(doc, "worksheet"), "sheetData");
    std::vector<Cell> cells;
    int rows = 0, cols = 0;
    int nextRow = 0;
    ForEachChild(sheetData, "row", [&](pugi::xml_node rowNode) {
        // A row without a number follows the one before it: after row "5" (index 4) it gets index
        // 5.
        int row = nextRow;
        if (pugi::xml_attribute r = rowNode.attribute("r"); r && !ParseRowNumber(r.value(), row))
            throw Failure{book.Path() + ": bad row number \"" + r.value() + "\" in " + part};
        nextRow = row + 1;
        int nextCol = 0;
        ForEachChild(rowNode, "c", [&](pugi::xml_node c) {
            int cellRow = row, col = nextCol;
            std::string ref;
            // An explicit reference sets both row and column, overriding the enclosing row's
            // number. A cell without one takes the column after the previous cell, so an unmarked
            // cell after "C1" lands in column index 3.
            if (pugi::xml_attribute r = c.attribute("r")) {
                ref = r.value();
                if (!ParseCellRef(ref, cellRow, col))
                    throw Failure{book.Path() + ": bad cell reference \"" + ref + "\" in " + part};
            } else {
                if (col >= kMaxCols) throw Failure{book.Path() + ": too many cells in a row of " + part};
                ref = "row " + std::to_string(row + 1) + " column " + std::to_string(col + 1);
            }
            nextCol = col + 1;
            std::string text = CellText(book, part, c, shared, ref);
            // Empty cells are dropped after nextCol has moved on, so they still hold their place
            // in the row but do not enlarge the grid.
            if (text.empty()) return;
            rows = std::max(rows, cellRow + 1);
            cols = std::max(cols, col + 1);
            cells.push_back({cellRow, col, std::move(text)});
        });
    });
    // Widened before multiplying, because 1048576 x 16384 is 2^34 and overflows a 32-bit int. The
    // test must come before the grid is allocated; 4000 rows x 1000 columns just passes.
    if (static_cast<long long>(rows) * cols > kMaxGridCells)
        throw Failure{book.Path() + ": the first sheet is too large to read (" + std::to_string(rows) + " rows x " +
                      std::to_string(cols) + " columns)"};
    SheetData out;
    out.rows = rows;
    out.cols = cols;
    out.cells.assign(size_t(rows), std::vector<std::string>(size_t(cols)));
    // A later duplicate of the same reference wins, as it would on loading into a spreadsheet.
    for (auto& cell : cells) out.cells[size_t(cell.row)][size_t(cell.col)] = std::move(cell.text);
    return out;
}

SheetData ReadBook(const Book& book) {
    std::string workbookPart;
    // Only the end of the type is compared, since its leading namespace differs between the
    // transitional and strict forms of the format.
    for (auto& [id, rel] : ReadRels(book, ""))
        if (EndsWith(rel.type, "/officeDocument")) workbookPart = rel.part;
    if (workbookPart.empty() || !book.Has(workbookPart)) workbookPart = "xl/workbook.xml";
    if (!book.Has(workbookPart)) throw Failure{book.Path() + ": not a workbook (no " + workbookPart + ")"};

    pugi::xml_document workbook;
    book.Parse(workbookPart, workbook);
    auto rels = ReadRels(book, workbookPart);

    std::string sheetPart;
    ForEachChild(Child(Child(workbook, "workbook"), "sheets"), "sheet", [&](pugi::xml_node s) {
        if (!sheetPart.empty()) return;
        // The sheet's "r:id" is matched by local name because the prefix is the file's choice.
        // Entries that lead to something other than a worksheet, such as a chart sheet, are passed
        // over.
        auto it = rels.find(Attr(s, "id").value());
        if (it != rels.end() && EndsWith(it->second.type, "/worksheet")) sheetPart = it->second.part;
    });
    if (sheetPart.empty()) throw Failure{book.Path() + ": the workbook lists no worksheet"};

    std::vector<std::string> shared;
    std::string sharedPart;
    for (auto& [id, rel] : rels)
        if (EndsWith(rel.type, "/sharedStrings")) sharedPart = rel.part;
    // Having no shared strings at all is fine; `shared` stays empty, and a cell that does name one
    // fails in CellText.
    if (sharedPart.empty() && book.Has("xl/sharedStrings.xml")) sharedPart = "xl/sharedStrings.xml";
    if (!sharedPart.empty()) shared = ReadSharedStrings(book, sharedPart);

    return ReadSheet(book, sheetPart, shared);
}

}  // namespace

namespace {

// Takes ownership of `opened`, which is null when opening failed; `code` is then the libzip error
// to explain. `error` may be null.
std::optional<SheetData> ReadOpened(zip_t* opened, int code, const std::string& name, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<SheetData> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    ZipPtr zip(opened);
    if (!zip) {
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
            return fail(name + ": not an .xlsx workbook (not a zip archive)");
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail("cannot open workbook " + name + ": " + why);
    }
    try {
        return ReadBook(Book(zip.get(), name));
    } catch (const Failure& f) {
        return fail(f.message);
    } catch (const std::exception& e) {
        // Catches standard exceptions such as a failed allocation, so that they too reach the
        // caller as an error text.
        return fail(name + ": " + e.what());
    }
}

}  // namespace

std::optional<SheetData> ReadFirstSheet(const std::string& path, std::string* error) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    return ReadOpened(zip, code, path, error);
}

std::optional<SheetData> ReadFirstSheetFromMemory(std::string_view bytes, const std::string& name, std::string* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer, which still belongs to the caller and is read in
    // place until ReadOpened closes the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    int code = zip_error_code_zip(&ze);
    zip_error_fini(&ze);
    if (!zip && source) zip_source_free(source);  // on success the archive owns the source
    return ReadOpened(zip, code, name, error);
}

}  // namespace eng
