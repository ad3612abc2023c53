#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// A tab-separated text table: column names on line 0, a free description line 1, one row per line
// from line 2. Rows are shared, immutable objects, so a table built with Append holds the same rows.
class GameConfigData {
public:
    using Row = std::map<std::string, std::string>;
    using RowPtr = std::shared_ptr<const Row>;

    // Parses `text`; `fileName` only appears in the logged format errors.
    GameConfigData(const std::string& text, const std::string& fileName);

    const std::vector<RowPtr>& getLines() const { return m_data; }
    // The row at `index`, or nullptr when there is none.
    RowPtr getLine(int index) const;
    // First row, in file order, matching every entry of `dict`; a query column the row lacks
    // restricts nothing. nullptr when no row matches.
    RowPtr findOne(const Row& dict) const;
    // Every matching row, in file order.
    std::vector<RowPtr> findAll(const Row& dict) const;
    // Appends the rows of `cnf` (the same row objects, not copies).
    void Append(const GameConfigData& cnf);

    // `str` without its trailing CRs, split at every character that occurs in `splitChar`.
    static std::vector<std::string> Split(const std::string& str, const std::string& splitChar);

private:
    static bool Matches(const Row& row, const Row& dict);

    std::vector<RowPtr> m_data;
};
