#include "progress/GameConfigData.h"

#include <set>

#include "engine/log/Log.h"

namespace {

void LogLineError(const std::string& fileName, size_t line) {
    eng::log::Error("txt File error:" + fileName + " line:" + std::to_string(line));
}

std::string TrimTrailingCr(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && s[end - 1] == '\r') --end;
    return s.substr(0, end);
}

}  // namespace

GameConfigData::GameConfigData(const std::string& text, const std::string& fileName) {
    std::vector<std::string> lines = Split(text, "\n");
    std::vector<std::string> names = Split(lines[0], "\t");

    // Two columns of one name cannot both live in a row; such a table is unusable as a whole.
    std::set<std::string> seen;
    for (auto& name : names) {
        if (!seen.insert(name).second) {
            eng::log::Error("txt File error:" + fileName + " duplicate column:" + name);
            return;
        }
    }

    for (size_t i = 2; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        // A line of only CRs is a blank line of a CR LF file: it counts as empty, like "" in LF.
        std::string line = TrimTrailingCr(lines[i]);
        if (line.empty()) {
            if (!last) LogLineError(fileName, i);
            continue;
        }
        std::vector<std::string> cells = Split(line, "\t");
        if (cells.size() != names.size()) {
            LogLineError(fileName, i);
            return;
        }
        auto row = std::make_shared<Row>();
        for (size_t k = 0; k < names.size(); ++k) row->emplace(names[k], std::move(cells[k]));
        m_data.push_back(std::move(row));
    }
}

GameConfigData::RowPtr GameConfigData::getLine(int index) const {
    if (index < 0 || size_t(index) >= m_data.size()) return nullptr;
    return m_data[size_t(index)];
}

bool GameConfigData::Matches(const Row& row, const Row& dict) {
    for (auto& [key, value] : dict) {
        auto it = row.find(key);
        if (it != row.end() && it->second != value) return false;
    }
    return true;
}

GameConfigData::RowPtr GameConfigData::findOne(const Row& dict) const {
    for (auto& row : m_data)
        if (Matches(*row, dict)) return row;
    return nullptr;
}

std::vector<GameConfigData::RowPtr> GameConfigData::findAll(const Row& dict) const {
    std::vector<RowPtr> out;
    for (auto& row : m_data)
        if (Matches(*row, dict)) out.push_back(row);
    return out;
}

void GameConfigData::Append(const GameConfigData& cnf) {
    // Copy first: appending a table to itself must not read the list it is growing.
    std::vector<RowPtr> rows = cnf.m_data;
    m_data.insert(m_data.end(), rows.begin(), rows.end());
}

std::vector<std::string> GameConfigData::Split(const std::string& str, const std::string& splitChar) {
    std::string s = TrimTrailingCr(str);
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find_first_of(splitChar, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}
