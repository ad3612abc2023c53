/*
 * Picks the folder the game's assets are read from by testing for the world template file. A
 * requested folder is final: if it fails the test, no other is tried.
 */
#include "app/AssetDir.h"

#include <filesystem>
#include <vector>

#include "engine/files/DataFolders.h"

namespace fs = std::filesystem;

namespace {

bool HoldsGameAssets(const fs::path& dir) {
    // With an error code, a folder that cannot be read counts as a no instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "World" / "Managers.json", ec);
}

}  // namespace

std::optional<std::string> FindAssetDir(const std::string& requested, std::string* error) {
    if (!requested.empty()) {
        if (HoldsGameAssets(requested)) return requested;
        *error = "no game assets in " + requested;
        return std::nullopt;
    }
    std::vector<fs::path> candidates = eng::DataFolders();
#ifdef VELKARO_ASSET_DIR
    candidates.push_back(VELKARO_ASSET_DIR);  // the page's preloaded files
#endif
    std::string tried;
    // Order matters: the first match wins, even if later candidates would pass too.
    for (const auto& dir : candidates) {
        if (HoldsGameAssets(dir)) return dir.string();
        if (!tried.empty()) tried += " or ";
        tried += dir.string();
    }
    if (tried.empty()) tried = "any folder: where the program is cannot be told";
    *error = "no game assets in " + tried + " (--assets DIR names the folder)";
    return std::nullopt;
}
