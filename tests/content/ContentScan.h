#pragma once
// Readers shared by the content checks: the asset tree as the game loads it, the templates, the boss
// and upgrade tables, and the string literals of the game's own sources. Every check reads whatever
// is in the tree when it runs and gathers all of its problems into one message.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

namespace fs = std::filesystem;

// The asset folder the game is built with, and the repository around it.
fs::path AssetDir();
fs::path RepoDir();
// `p` relative to the repository, for messages.
std::string Rel(const fs::path& p);

// Regular files under `dir` (recursively) with one of the extensions, sorted; none when it is missing.
std::vector<fs::path> FilesUnder(const fs::path& dir, std::initializer_list<std::string_view> exts);
std::optional<std::string> ReadFile(const fs::path& file);

// One code point of UTF-8 text. An invalid sequence gives `valid == false` with its first byte as
// `value`, and decoding goes on at the next byte.
struct CodePoint {
    uint32_t value;
    size_t offset;
    bool valid;
};
std::vector<CodePoint> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(uint32_t cp);

// A string literal of C++ source with its value decoded to UTF-8 (escapes applied, raw strings
// taken as written). `continued` is true when a `+` follows: the code completes it at run time.
// `callee` names the function when the literal is its first argument (`PlaySound("btn")`,
// `ShowUI<MainUI>("MainUI")`), else it is empty.
struct Literal {
    int line;
    std::string value;
    bool continued;
    std::string callee;
};
// The string literals of `source`, skipping comments and character literals.
std::vector<Literal> CppStringLiterals(std::string_view source);

// The game's own source folders, whose string literals may reach the screen.
const std::vector<std::string>& GameSourceFolders();
struct SourceLiteral {
    std::string where;  // "screens/MainUI.cpp:42"
    Literal literal;
};
std::vector<SourceLiteral> GameSourceLiterals();

// A template file: every JSON asset outside assets/Data (the game's are under UI/, Model/ and
// World/). `ok` is false when it does not parse as a JSON object, with the reason in `error`.
struct TemplateFile {
    fs::path file;
    std::string path;  // resource path, "UI/MainUI"
    nlohmann::json doc;
    bool ok = false;
    std::string error;
};
const std::vector<TemplateFile>& Templates();

// Calls `visit` for every object node of a template tree, depth first, with the object's path of
// names ("MainUI/up/scoreTxt"; a nested template without a name shows as "{Model/x}").
using NodeVisitor = std::function<void(const nlohmann::json& node, const std::string& objectPath)>;
void WalkNodes(const nlohmann::json& root, const NodeVisitor& visit);
// Calls `visit` for every component entry of every node.
using ComponentVisitor =
    std::function<void(const nlohmann::json& component, const std::string& objectPath, size_t index)>;
void WalkComponents(const nlohmann::json& root, const ComponentVisitor& visit);

// The string member `key` of a JSON object, or `def` when it is absent or not a string.
std::string StringField(const nlohmann::json& j, const char* key, const std::string& def = "");

// The boss definitions under assets/Data/enemyData, in file-name (level) order.
struct EnemyFile {
    fs::path file;
    nlohmann::json doc;  // null when it does not parse
    std::string error;
};
const std::vector<EnemyFile>& EnemyFiles();
// The boss names ("Name") of the definitions that have one.
std::vector<std::string> BossNames();

// The "Resources" cells of the upgrade table, read as the game reads it; `error` says why none.
std::vector<std::string> UpgradeResources(std::string* error);

// A shipped sound's samples as the game hears them: a WAV file through SDL, an Ogg Vorbis file through
// libvorbis. Mono or the first channel, -1..1; `error` says why none.
struct Sound {
    int rate = 0;
    std::vector<float> samples;
};
std::optional<Sound> DecodeSound(const fs::path& file, std::string* error);

// Problems gathered by one check, reported together.
class Problems {
public:
    void Add(std::string problem) { items_.push_back(std::move(problem)); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    // "N problems:" and one line each.
    std::string Report() const;

private:
    std::vector<std::string> items_;
};

}  // namespace content
