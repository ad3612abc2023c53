// Every widget path a screen's code names must be in that screen's layout: a screen finds a missing
// one only when a player opens it, and then its label stays as the template wrote it or its button
// does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/content/ContentScan.h"

namespace {

using namespace content;

// The screen's own calls whose first argument is a child path under its root (UIBase).
const std::set<std::string> kPathCalls = {"SetText", "Find", "AddHandler", "OnButton", "Register"};

// The child paths of a layout, "bg/score" for the object "WinUI/bg/score".
std::set<std::string> LayoutPaths(const nlohmann::json& root) {
    std::set<std::string> paths;
    WalkNodes(root, [&](const nlohmann::json&, const std::string& objectPath) {
        if (size_t slash = objectPath.find('/'); slash != std::string::npos) paths.insert(objectPath.substr(slash + 1));
    });
    return paths;
}

// True when the call of `lit` on its line is the screen's own (`SetText("x")`), not another
// object's (`ui->Find("ControllerUI")`, `transform.Find("x")`).
bool OwnCall(const std::string& line, const Literal& lit) {
    const std::string quoted = "\"" + lit.value + "\"";
    for (size_t at = line.find(lit.callee); at != std::string::npos; at = line.find(lit.callee, at + 1)) {
        const size_t after = line.find(quoted, at);
        if (after == std::string::npos) break;
        const bool member = at > 0 && (line[at - 1] == '.' || line[at - 1] == '>' || line[at - 1] == ':');
        if (!member) return true;
    }
    return false;
}

struct NamedPath {
    std::string path, where;
};

// The literal child paths `file` names through the screen's calls, and the lists it gives SetFocus.
std::vector<NamedPath> NamedPaths(const fs::path& file, const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<NamedPath> out;
    for (const Literal& lit : CppStringLiterals(text)) {
        if (lit.continued || !kPathCalls.count(lit.callee)) continue;
        if (!OwnCall(lines[size_t(lit.line - 1)], lit)) continue;
        out.push_back({lit.value, Rel(file) + ":" + std::to_string(lit.line)});
    }
    // SetFocus({"a", "b"}, "back"): every literal of the call, up to its ");".
    for (size_t at = text.find("SetFocus("); at != std::string::npos; at = text.find("SetFocus(", at + 1)) {
        const size_t end = text.find(");", at);
        const std::string where =
            Rel(file) + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + long(at), '\n'));
        for (size_t q = text.find('"', at); q < end; q = text.find('"', q + 1)) {
            const size_t close = text.find('"', q + 1);
            out.push_back({text.substr(q + 1, close - q - 1), where + " SetFocus"});
            q = close;
        }
    }
    return out;
}

TEST(WidgetPaths, EveryPathAScreenNamesIsInItsLayout) {
    Problems problems;
    size_t checked = 0;
    for (const auto& file : FilesUnder(RepoDir() / "screens", {".cpp"})) {
        const std::string screen = file.stem().string();
        const TemplateFile* layout = nullptr;
        for (const auto& t : Templates())
            if (t.path == "UI/" + screen) layout = &t;
        if (!layout) continue;  // not a screen of its own layout (the manager, the HUD's façade)
        ASSERT_TRUE(layout->ok) << Rel(layout->file) << ": " << layout->error;
        const std::set<std::string> paths = LayoutPaths(layout->doc);
        auto text = ReadFile(file);
        ASSERT_TRUE(text) << Rel(file);
        for (const NamedPath& named : NamedPaths(file, *text)) {
            ++checked;
            if (!named.path.empty() && !paths.count(named.path))
                problems.Add("\"" + named.path + "\" (" + named.where + ") is not in " + Rel(layout->file));
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.Report();
    // The scan itself must find the screens' paths, or this check would pass on nothing.
    EXPECT_GT(checked, 50u);
}

}  // namespace
