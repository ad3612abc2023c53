// The workbook reader and the boss import on top of it: any bytes give a sheet or a reason, never a
// crash; a sheet is the dense grid it says it is; every boss row the import would write reads back in
// the game as the same boss.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/EnemyData.h"
#include "engine/sheet/Sheet.h"
#include "progress/ExcelTool.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto sheet = eng::ReadFirstSheetFromMemory(AsText(data, size), "fuzz.xlsx", &error);
    if (!sheet) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(sheet->rows >= 0 && sheet->cols >= 0);
    FUZZ_CHECK(sheet->cells.size() == size_t(sheet->rows));
    for (auto& row : sheet->cells) FUZZ_CHECK(row.size() == size_t(sheet->cols));

    std::vector<std::string> refused;
    for (const Data::ExItem& item : ExcelTool::CreateItemArray(*sheet, &refused)) {
        std::string why;
        auto boss = EnemyData::ReadPlayable(nlohmann::json::parse(ExcelTool::EnemyJson(item)), &why);
        if (!boss) continue;  // the import refuses this row too
        FUZZ_CHECK(boss->Hp == item.Hp && boss->Power == item.Power && boss->attackType == item.attackType);
        FUZZ_CHECK(boss->awardTypeArr == item.awardTypeArr);
    }
    return 0;
}
