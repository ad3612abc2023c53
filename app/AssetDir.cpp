/*
 * Finds the asset folder by testing candidates for one marker file. A folder asked for by name is
 * the sole candidate; otherwise the one beside the program is tried before the compiled-in one.
 * `error` is written only on failure and must then point to a string.
 */
#include "app/AssetDir.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool HoldsGameAssets(const fs::path& dir) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as false instead of throwing.
    return fs::is_regular_file(dir / "World" / "Managers.json", ec);
}

// The folder of the running program; empty when the platform cannot tell.
fs::path ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir(base);
    // SDL hands over ownership of the string, so it is freed once the path has copied it.
    SDL_free(base);
    return dir;
}

}  // namespace

std::optional<std::string> FindAssetDir(const std::string& requested, std::string* error) {
    if (!requested.empty()) {
        if (HoldsGameAssets(requested)) return requested;
        *error = "no game assets in " + requested;
        return std::nullopt;
    }
    std::vector<fs::path> candidates;
    // Normalising folds ".." in the text alone: /opt/game/bin/../share/velkaro becomes
    // /opt/game/share/velkaro, which reads better in the error.
    if (fs::path program = ProgramDir(); !program.empty())
        candidates.push_back((program / VELKARO_ASSETS_BESIDE_PROGRAM).lexically_normal());
    candidates.push_back(fs::path(VELKARO_ASSET_DIR));
    std::string tried;
    for (const auto& dir : candidates) {
        if (HoldsGameAssets(dir)) return dir.string();
        if (!tried.empty()) tried += " or ";
        tried += dir.string();
    }
    *error = "no game assets in " + tried + " (--assets DIR names the folder)";
    return std::nullopt;
}
