#include "progress/GameConfig.h"

#include <charconv>

#include "engine/log/Log.h"
#include "framework/SimpleFactory.h"

void GameConfig::Awake() {
    SingleBase<GameConfig>::Awake();
    Init();
}

void GameConfig::Init() {
    SimpleFactory::LoadConfigDataRes("Data/upgrade", [this](const std::optional<std::string>& text) {
        upgradeData = std::make_unique<GameConfigData>(text.value_or(""), "upgrade.txt");
    });
}

void GameConfig::InitAsync(const std::function<void()>&) { Init(); }

int GameConfig::getSoldierMaxLv() const { return upgradeData ? int(upgradeData->getLines().size()) : 0; }

GameConfigData::RowPtr GameConfig::getUpgradeData(const std::string& level) const {
    if (!upgradeData) return nullptr;
    return upgradeData->findOne({{"Level", level}});
}

int GameConfig::GetInt(int level, const std::string& column, int def) const {
    auto row = getUpgradeData(std::to_string(level));
    if (!row) return def;
    auto it = row->find(column);
    if (it == row->end()) return def;
    int v = def;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    if (ec != std::errc()) {
        eng::log::Error("upgrade table: level " + std::to_string(level) + " column " + column + " is not a number");
        return def;
    }
    return v;
}
