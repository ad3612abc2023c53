/*
 * Tests eng::ReadFirstSheet by writing .xlsx files into a temporary directory and checking the
 * grid of strings, or the error, that comes back. Books come from two sources: libxlsxwriter for
 * ordinary ones, and hand-written XML parts zipped with libzip for odd or damaged ones. The
 * hand-written route runs from the XML helpers through OneSheetPackage to WriteZip, whose returned
 * path goes to MustRead, or straight to ReadFirstSheet where a failure is expected. The fixture
 * gives each test a new directory, so file names need to be unique only within one test.
 */
#include "engine/sheet/Sheet.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the real
        // directory name is in tmpl only after the call.
        std::string tmpl = (fs::temp_directory_path() / "velkaro-sheet-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    // On POSIX this also removes the read-only book of the last test, since deleting a file needs
    // write permission on its directory, not on the file.
    void TearDown() override { fs::remove_all(dir_); }

    // Only builds the name and creates nothing; the "missing file" case relies on that.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A package with exactly these parts, for layouts a spreadsheet program would not write.
    std::string WriteZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parts) {
        std::string path = Path(name);
        int err = 0;
        // ZIP_TRUNCATE drops whatever an existing file of this name held, so the package has the
        // given parts and no others.
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (auto& [part, bytes] : parts) {
            // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor
            // frees it and reads it as late as zip_close. The loop therefore binds references into
            // parts, which outlives the close; a copy made per iteration would dangle.
            zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            // A successful add hands ownership of src to the archive, so it must not be freed
            // here.
            EXPECT_GE(zip_file_add(z, part.c_str(), src, ZIP_FL_OVERWRITE), 0);
        }
        // The file is written here, so the path is of use to a reader only after this call.
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    fs::path dir_;
};

// The package's entry point: it leads to xl/workbook.xml by relationship type, with the target
// relative to the package root.
const char* kRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// Takes ready-made sheet elements, whose order is the order of the tabs. The r prefix has to be
// declared here because those elements use r:id.
std::string Workbook(const std::string& sheets) {
    return R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
           sheets + "</sheets></workbook>";
}

// The Ids in here are what the r:id of each sheet element refers to.
std::string WorkbookRels(const std::string& rels) {
    return R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           rels + "</Relationships>";
}

// The kind is the last segment of the type URI, which is what tells a worksheet from a chartsheet
// or the sharedStrings part. A target is relative to xl/ unless it starts with a slash. Nothing is
// escaped, so arguments must already be valid attribute text.
std::string Rel(const std::string& id, const std::string& kind, const std::string& target) {
    return "<Relationship Id=\"" + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind + "\" Target=\"" +
           target + "\"/>";
}

// The rows are pasted in unchecked, which lets a test pass a broken fragment to get a malformed
// sheet.
std::string Worksheet(const std::string& rows) {
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// A minimal package around one worksheet body and an optional shared-string table.
std::vector<std::pair<std::string, std::string>> OneSheetPackage(const std::string& rows, const std::string& sst = "") {
    // The order matters to BadFilesAreOneClearError, which replaces the workbook by its index, 1.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"_rels/.rels", kRels},
        {"xl/workbook.xml", Workbook(R"(<sheet name="S" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         WorkbookRels(Rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                      (sst.empty() ? "" : Rel("rId2", "sharedStrings", "sharedStrings.xml")))},
        {"xl/worksheets/sheet1.xml", Worksheet(rows)},
    };
    // An empty table leaves out both this part and its relationship above, so the two always
    // agree.
    if (!sst.empty())
        parts.push_back(
            {"xl/sharedStrings.xml",
             R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sst +
                 "</sst>"});
    return parts;
}

// A failed read is recorded with its message but does not stop the caller, which gets a default
// SheetData instead. Assert the size before indexing cells, or a failed read turns into an access
// out of bounds.
eng::SheetData MustRead(const std::string& path) {
    std::string error;
    auto sheet = eng::ReadFirstSheet(path, &error);
    EXPECT_TRUE(sheet.has_value()) << error;
    return sheet.value_or(eng::SheetData{});
}

TEST_F(SheetTest, ReadsWhatASpreadsheetProgramWrote) {
    // The same content must read the same from either way of storing strings.
    for (bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        std::string path = Path(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        // constant_memory makes libxlsxwriter write inline strings instead of a shared table.
        lxw_workbook_options options{};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "first");
        // With constant_memory on, libxlsxwriter flushes a row once a later one is begun, so the
        // writes have to go down the sheet row by row.
        worksheet_write_string(ws, 0, 0, "Name", nullptr);
        worksheet_write_string(ws, 0, 1, "史莱姆王", nullptr);
        worksheet_write_string(ws, 0, 2, " padded ", nullptr);
        worksheet_write_number(ws, 1, 0, 600, nullptr);
        worksheet_write_number(ws, 1, 1, 9.5, nullptr);
        worksheet_write_number(ws, 1, 2, 0.1, nullptr);
        worksheet_write_number(ws, 1, 3, -3, nullptr);
        worksheet_write_number(ws, 1, 4, 1e20, nullptr);
        worksheet_write_number(ws, 1, 5, 123456789012.0, nullptr);
        worksheet_write_boolean(ws, 2, 0, 1, nullptr);
        worksheet_write_boolean(ws, 2, 1, 0, nullptr);
        // libxlsxwriter does not calculate: the last argument is the stored result, and that
        // result, not the formula, is what the reader is expected to return.
        worksheet_write_formula_num(ws, 2, 2, "=1+2", nullptr, 3);
        worksheet_write_formula_str(ws, 2, 3, "=\"A\"&\"B\"", nullptr, "AB");
        // Indices here count from zero: column 27 is 26 + 1, so "AB", and row 11 is the sheet's
        // row 12. This far cell alone sets the grid's size to 12 by 28.
        worksheet_write_string(ws, 11, 27, "AB12", nullptr);  // row 4 to 10 left out entirely
        lxw_worksheet* second = workbook_add_worksheet(wb, "second");
        worksheet_write_string(second, 0, 0, "not me", nullptr);
        // Writes the file and frees the workbook with its worksheets, so wb, ws and second must
        // not be used after it.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

        eng::SheetData s = MustRead(path);
        ASSERT_EQ(s.rows, 12);
        ASSERT_EQ(s.cols, 28);
        ASSERT_EQ(s.cells.size(), 12u);
        // The grid is rectangular: rows and cells that were never written are filled with empty
        // strings, which is why [0][3] and [5][5] below can be indexed.
        for (auto& row : s.cells) ASSERT_EQ(row.size(), 28u);
        EXPECT_EQ(s.cells[0][0], "Name");
        EXPECT_EQ(s.cells[0][1], "史莱姆王");
        EXPECT_EQ(s.cells[0][2], " padded ");
        EXPECT_EQ(s.cells[0][3], "");
        EXPECT_EQ(s.cells[1][0], "600");
        EXPECT_EQ(s.cells[1][1], "9.5");
        EXPECT_EQ(s.cells[1][2], "0.1");
        EXPECT_EQ(s.cells[1][3], "-3");
        // Numbers become text in a short form: 1e20 takes an exponent, the twelve-digit integer
        // keeps its digits, and 0.1 shows no binary rounding tail.
        EXPECT_EQ(s.cells[1][4], "1e+20");
        EXPECT_EQ(s.cells[1][5], "123456789012");
        EXPECT_EQ(s.cells[2][0], "TRUE");
        EXPECT_EQ(s.cells[2][1], "FALSE");
        EXPECT_EQ(s.cells[2][2], "3");
        EXPECT_EQ(s.cells[2][3], "AB");
        EXPECT_EQ(s.cells[5][5], "");
        EXPECT_EQ(s.cells[11][27], "AB12");
    }
}

TEST_F(SheetTest, RichTextRunsAreJoined) {
    std::string path = Path("rich.xlsx");
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_rich_string_tuple a{nullptr, const_cast<char*>("烈焰")};
    lxw_rich_string_tuple b{bold, const_cast<char*>("法师 ")};
    lxw_rich_string_tuple c{nullptr, const_cast<char*>("Mage")};
    // The library finds the end of the runs by the closing nullptr.
    lxw_rich_string_tuple* runs[] = {&a, &b, &c, nullptr};
    worksheet_write_rich_string(ws, 0, 0, runs, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    eng::SheetData s = MustRead(path);
    ASSERT_EQ(s.rows, 1);
    // The space at the end of the second run has to survive the joining.
    EXPECT_EQ(s.cells[0][0], "烈焰法师 Mage");
}

TEST_F(SheetTest, FollowsTheWorkbookToItsFirstSheetNotTheFileNames) {
    // The first listed sheet lives in sheet2.xml; a chart sheet before it is not a worksheet.
    std::string path = WriteZip(
        "order.xlsx",
        {{"_rels/.rels", kRels},
         {"xl/workbook.xml", Workbook(R"(<sheet name="Chart" sheetId="3" r:id="rId9"/>)"
                                      R"(<sheet name="Bosses" sheetId="2" r:id="rId7"/>)"
                                      R"(<sheet name="Old" sheetId="1" r:id="rId1"/>)")},
         {"xl/_rels/workbook.xml.rels", WorkbookRels(Rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                     Rel("rId7", "worksheet", "/xl/worksheets/sheet2.xml") +
                                                     Rel("rId9", "chartsheet", "chartsheets/sheet1.xml"))},
         {"xl/worksheets/sheet1.xml", Worksheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>old</t></is></c></row>)")},
         {"xl/worksheets/sheet2.xml",
          Worksheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>bosses</t></is></c></row>)")}});
    // rId9 is listed first but has the chartsheet type, so it is passed over; rId7 comes next and
    // its absolute target leads to sheet2.xml. Choosing by file name or by sheetId would give
    // "old".
    eng::SheetData s = MustRead(path);
    ASSERT_EQ(s.rows, 1);
    EXPECT_EQ(s.cells[0][0], "bosses");
}

TEST_F(SheetTest, CellsWithoutReferencesAndSpecialTexts) {
    // The cells name these by index, 0 to 2. In the second, the phonetic run is a reading aid and
    // must not join the text. In the third, _x000D_ stands for a carriage return, while _x005F_ is
    // an escaped underscore, so _x005F_x0041_ gives the literal _x0041_ and must not be decoded
    // again to "A".
    std::string sst =
        R"(<si><t>plain</t></si>)"
        R"(<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>)"
        R"(<si><t>line_x000D_break _x005F_x0041_</t></si>)";
    // Rows and cells without r attributes follow the previous ones; a styled empty cell is no content.
    std::string rows =
        R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c r="E1" t="s"><v>2</v></c><c s="1"/></row>)"
        R"(<row r="3"><c t="e"><v>#DIV/0!</v></c><c t="str"><v>cached</v></c><c><v>2.50</v></c><c r="Z9" s="3"/></row>)";
    eng::SheetData s = MustRead(WriteZip("special.xlsx", OneSheetPackage(rows, sst)));
    ASSERT_EQ(s.rows, 3);
    // E1 is the fifth column and the last with content. The styled empty cell after it would be
    // F1, and Z9 would stretch the grid to 9 rows and 26 columns, if they counted.
    ASSERT_EQ(s.cols, 5);
    EXPECT_EQ(s.cells[0][0], "plain");
    EXPECT_EQ(s.cells[0][1], "rich");
    EXPECT_EQ(s.cells[0][4], "line\rbreak _x0041_");
    // Row 2 is absent from the XML, since the second row element says r="3"; it still appears, at
    // full width.
    EXPECT_EQ(s.cells[1], std::vector<std::string>(5));
    EXPECT_EQ(s.cells[2][0], "#DIV/0!");
    EXPECT_EQ(s.cells[2][1], "cached");
    // The stored text is "2.50", so the number is parsed and written anew, not copied.
    EXPECT_EQ(s.cells[2][2], "2.5");
}

TEST_F(SheetTest, AnEmptySheetHasNoRows) {
    // A sheet without rows is a successful read of a 0 by 0 grid, not an error.
    eng::SheetData s = MustRead(WriteZip("empty.xlsx", OneSheetPackage("")));
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(s.cols, 0);
    EXPECT_TRUE(s.cells.empty());
}

TEST_F(SheetTest, BadFilesAreOneClearError) {
    std::string notZip = Path("text.xlsx");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(notZip) << "Id\tHp\n1\t600\n";
    std::string noWorkbook = WriteZip("nowb.xlsx", {{"readme.txt", "hello"}});
    auto withSheet = [&](const std::string& name, const std::string& rows, const std::string& sst = "") {
        return WriteZip(name, OneSheetPackage(rows, sst));
    };
    auto badWorkbook = OneSheetPackage("");
    // The sheets element is never closed, so this is malformed XML; the noSheets workbook below is
    // well formed and merely lists nothing.
    badWorkbook[1].second = "<workbook><sheets><sheet r:id='rId1'></workbook>";
    auto noSheets = OneSheetPackage("");
    noSheets[1].second = Workbook("");

    // The expected text is a fragment of the message. Two references sit on either side of the
    // format's limit: XFD is column 16384, so XFE1 is no valid cell, while XFD1048576 is the last
    // valid one but asks for 16384 x 1048576, about 17 billion cells, and is refused for size
    // instead.
    struct Case {
        const char* what;
        std::string path;
        const char* expect;
    } cases[] = {
        {"missing file", Path("missing.xlsx"), "cannot open workbook"},
        {"not a zip", notZip, "not a zip archive"},
        {"zip without a workbook", noWorkbook, "not a workbook"},
        {"malformed workbook", WriteZip("badwb.xlsx", badWorkbook), "malformed XML in xl/workbook.xml"},
        {"workbook without sheets", WriteZip("nosheets.xlsx", noSheets), "lists no worksheet"},
        {"malformed sheet", withSheet("badsheet.xlsx", "<row><c><v>1</v></row>"),
         "malformed XML in xl/worksheets/sheet1.xml"},
        {"malformed shared strings", withSheet("badsst.xlsx", "", "<si><t>x</si>"),
         "malformed XML in xl/sharedStrings.xml"},
        {"shared string out of range",
         withSheet("sstrange.xlsx", R"(<row><c t="s"><v>3</v></c></row>)", "<si><t>x</t></si>"), "shared string 3"},
        {"bad reference", withSheet("badref.xlsx", R"(<row><c r="1A"><v>1</v></c></row>)"),
         "bad cell reference \"1A\""},
        {"reference past the format's limit", withSheet("far.xlsx", R"(<row><c r="XFE1"><v>1</v></c></row>)"),
         "bad cell reference"},
        {"grid too large", withSheet("huge.xlsx", R"(<row><c r="XFD1048576"><v>1</v></c></row>)"), "too large"},
        // A few KiB that unpack to 17 MiB: refused before a byte of it is unpacked.
        {"a part that unpacks past the limit (a zip bomb)",
         withSheet("bomb.xlsx", "", "<si><t>" + std::string(17u << 20, 'a') + "</t></si>"),
         "more than the 16 MiB a part may have"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto sheet = eng::ReadFirstSheet(c.path, &error);
        EXPECT_FALSE(sheet.has_value());
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // The message must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(eng::ReadFirstSheet(c.path, nullptr).has_value());  // no error slot is fine too
    }
}

TEST_F(SheetTest, ReadingLeavesTheBookUntouched) {
    std::string path = WriteZip("ro.xlsx", OneSheetPackage(R"(<row><c><v>7</v></c></row>)"));
    // Without write permission, a reader that opened the book for writing would normally fail
    // here.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string before = bytes();
    // The time catches a rewrite that happens to put back the same bytes, which comparing contents
    // would miss.
    auto mtime = fs::last_write_time(path);
    EXPECT_EQ(MustRead(path).cells[0][0], "7");
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(fs::last_write_time(path), mtime);
}

}  // namespace
