#pragma once
#include <filesystem>
#include <vector>

namespace eng {

/// The folders where the program's installed data (its assets and its font) may be, nearest to the
/// install layout first: `../share/velkaro` beside the program's folder (an installed tree, wherever it
/// was moved, and the tests and tools one folder below a build folder), then `share/velkaro` in the
/// program's own folder (a build folder's copy of the layout). No path of the machine that built the
/// program is among them. Empty when the platform cannot tell where the program is.
std::vector<std::filesystem::path> DataFolders();

}  // namespace eng
