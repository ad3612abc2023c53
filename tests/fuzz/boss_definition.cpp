// A boss definition file: any bytes give a boss the game can fight (hit points from 1, a charge time
// above 0) or a refusal with its reason; a boss it takes, written as the import writes definitions,
// reads back as the same boss.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/EnemyData.h"
#include "progress/ExcelTool.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = AsText(data, size);
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) return 0;
    EnemyData::FromJson(j);  // the lenient reader never fails either
    std::string why;
    auto boss = EnemyData::ReadPlayable(j, &why);
    if (!boss) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(boss->Hp >= 1);
    FUZZ_CHECK(std::isfinite(boss->Power) && boss->Power > 0);
    FUZZ_CHECK(boss->GetHp() >= 1);

    Data::ExItem item;
    item.Hp = boss->Hp;
    item.Power = boss->Power;
    item.attackType = boss->attackType;
    item.Name = boss->Name;
    item.ChineseName = boss->ChineseName;
    item.awardTypeArr = boss->awardTypeArr;
    item.Des = boss->Des;
    auto back = EnemyData::ReadPlayable(nlohmann::json::parse(ExcelTool::EnemyJson(item)), &why);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->Hp == boss->Hp && back->Power == boss->Power && back->attackType == boss->attackType);
    FUZZ_CHECK(back->Name == boss->Name && back->ChineseName == boss->ChineseName && back->Des == boss->Des);
    FUZZ_CHECK(back->awardTypeArr == boss->awardTypeArr);
    return 0;
}
