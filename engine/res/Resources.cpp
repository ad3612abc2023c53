/*
 * Maps slash-separated asset paths onto files under one root folder and turns JSON templates into
 * object trees. A path passes SafePath and Resolve, its JSON is parsed once and cached, and Build
 * walks the document recursively, making objects and attaching the components the registry
 * creates. Build also fills a list of those components, and Awake is called from that list only
 * after the whole tree exists. LoadJson and Build throw ResourceError, while a missing text,
 * sprite or sound is logged and gives an empty result or a placeholder. The tmpl readers at the
 * end fall back to defaults for absent or wrongly typed fields.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace eng {

// The registry is built on the first call, so static initialisers in different source files can
// register types in whatever order they run.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

// The map has no transparent comparison, so the view is copied to a string for the lookup. An
// unknown name gives nullptr, which Build turns into a ResourceError.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(std::string(name));
    return it == factories_.end() ? nullptr : it->second();
}

Resources::Resources(std::string root) : root_(std::move(root)) {}

namespace {
// Resource paths are the game's own names; refuse anything that could climb out of the asset folder.
bool SafePath(std::string_view p) {
    // A backslash separates folders on Windows, where it could hide a ".." from the split on '/'
    // below.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole parts between slashes: "UI/.." splits into "UI" and ".." and is refused,
    // while "a..b" is one ordinary part and passes. With <=, the empty part after a trailing slash
    // is visited too.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part = p.substr(start, slash == std::string_view::npos ? p.size() - start : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Binary mode keeps the bytes as stored, without line-ending translation. An empty file gives an
// empty string; nullopt means it could not be opened.
std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::optional<std::string> Resources::Resolve(std::string_view path,
                                              std::initializer_list<std::string_view> exts) const {
    if (!SafePath(path)) return std::nullopt;
    // The order of the extensions is their priority. The error_code form makes a file system error
    // count as "not there" instead of throwing.
    for (auto ext : exts) {
        std::string f = root_ + "/" + std::string(path) + std::string(ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return std::nullopt;
}

// Only a successful parse enters the cache, so a failed path is looked up again on the next call.
// Callers share one const document, and objects keep pointers into it.
std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    if (auto it = json_.find(path); it != json_.end()) return it->second;
    auto file = Resolve(path, {".json"});
    if (!file) throw ResourceError(std::string(path), "no such asset under " + root_);
    auto text = ReadFile(*file);
    if (!text) throw ResourceError(std::string(path), "cannot read " + *file);
    // The last argument turns parse exceptions off; bad input comes back as a discarded value,
    // reported below with the file's name.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) throw ResourceError(std::string(path), "malformed JSON in " + *file);
    auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
    json_.emplace(std::string(path), shared);
    return shared;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // When several files share the name, .txt wins over .tsv and .tsv over .json. Text is not
    // cached: each call reads the file again.
    auto file = Resolve(path, {".txt", ".tsv", ".json"});
    if (!file) {
        log::Error("resource \"" + std::string(path) + "\": no such text asset");
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) log::Error("resource \"" + std::string(path) + "\": cannot read " + *file);
    return text;
}

std::vector<std::shared_ptr<const nlohmann::json>> Resources::LoadAllJson(std::string_view folder) {
    std::vector<std::shared_ptr<const nlohmann::json>> out;
    for (auto& f : LoadAllJsonFiles(folder)) out.push_back(std::move(f.doc));
    return out;
}

std::vector<Resources::JsonFile> Resources::LoadAllJsonFiles(std::string_view folder) {
    std::vector<JsonFile> out;
    if (!SafePath(folder)) return out;
    std::vector<std::string> names;
    std::error_code ec;
    // Only the stem is kept because LoadJson adds ".json" itself. A folder that cannot be opened
    // sets ec and yields no entries, so the result is an empty list and one log line.
    for (auto& e : fs::directory_iterator(root_ + "/" + std::string(folder), ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    if (ec) log::Error("resource folder \"" + std::string(folder) + "\": " + ec.message());
    // Directory iteration has no specified order; sorting gives the same sequence on every
    // platform.
    std::sort(names.begin(), names.end());
    for (auto& n : names) {
        // Caught per file, so one broken asset is logged and left out while the rest still load.
        try {
            std::string path = std::string(folder) + "/" + n;
            auto doc = LoadJson(path);
            out.push_back({root_ + "/" + path + ".json", std::move(doc)});
        } catch (const ResourceError& e) {
            log::Error(e.what());
        }
    }
    return out;
}

GameObject* Resources::Instantiate(World& world, std::string_view path, GameObject* parent) {
    auto doc = LoadJson(path);
    std::vector<Component*> created;
    GameObject* root = Build(world, doc, *doc, parent, std::string(path), created, 0);
    // Awake waits until Build has returned, so a component can already find its siblings and
    // children. If Build throws, no component of this tree gets its Awake call here.
    for (Component* c : created) {
        GameObject* owner = &c->gameObject();
        world.GuardCall(owner, [c] { c->Awake(); });
    }
    return root;
}

// Looks at the root node only; children and component types are not checked until Build. The
// parsed document stays cached for the later Instantiate.
void Resources::CheckTemplate(std::string_view path) {
    auto doc = LoadJson(path);
    if (!doc->is_object()) throw ResourceError(std::string(path), "template node is not an object");
}

GameObject* Resources::Clone(World& world, const GameObject& original, GameObject* parent) {
    // Build sets both fields: templateNode points into the document that templateSource keeps
    // alive. An object made another way has no node to rebuild from.
    if (!original.templateNode || !original.templateSource)
        throw ResourceError(original.Name(), "object was not built from a template");
    auto doc = std::static_pointer_cast<const nlohmann::json>(original.templateSource);
    std::vector<Component*> created;
    GameObject* root = Build(world, doc, *static_cast<const nlohmann::json*>(original.templateNode), parent,
                             original.Name(), created, 0);
    for (Component* c : created) world.GuardCall(&c->gameObject(), [c] { c->Awake(); });
    return root;
}

// The node must live inside doc, because the new object stores its address. Components are
// appended to created in the order they are attached, which becomes the Awake order.
GameObject* Resources::Build(World& world, const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                             GameObject* parent, const std::string& where, std::vector<Component*>& created,
                             int depth) {
    // Depth grows with both children and nested templates, so a template that includes itself ends
    // in an error instead of endless recursion. Depth 32 is still accepted; 33 throws.
    if (depth > 32) throw ResourceError(where, "templates nest too deeply");
    if (!node.is_object()) throw ResourceError(where, "template node is not an object");
    GameObject* obj;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        // A nested template: build it, then apply this node's overrides.
        auto inner = LoadJson(it->get<std::string>());
        obj = Build(world, inner, *inner, parent, it->get<std::string>(), created, depth + 1);
        if (node.contains("name")) obj->SetName(tmpl::String(node, "name"));
    } else {
        obj = world.CreateObject(tmpl::String(node, "name", "GameObject"), parent);
        obj->templateSource = doc;
        obj->templateNode = &node;
    }
    // Each field is set only when present, so a nested template keeps what this node does not
    // mention. A short array is filled from the defaults given here, not from the nested template:
    // "scale": [3] gives (3, 1, 1) even if the template had (2, 2, 2).
    if (node.contains("tag")) obj->SetTag(tmpl::String(node, "tag"));
    if (node.contains("position")) {
        obj->SetLocalPosition(tmpl::Vec(node, "position", Vec3{0, 0, 0}));
    }
    if (node.contains("rotation")) obj->SetLocalRotation(tmpl::Float(node, "rotation", 0));
    if (node.contains("scale")) {
        obj->SetLocalScale(tmpl::Vec(node, "scale", Vec3{1, 1, 1}));
    }
    if (node.contains("active")) obj->SetActive(tmpl::Bool(node, "active", true));
    // On a node that names a template, these components are added to the ones the template already
    // attached.
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& cj : *comps) {
            std::string type = tmpl::String(cj, "type");
            auto c = ComponentRegistry::Get().Create(type);
            if (!c) throw ResourceError(where, "unknown component type \"" + type + "\"");
            // c is empty after the move, so the returned pointer is used from here on. Load runs
            // now, before the Awake pass.
            Component* raw = obj->AttachDeferred(std::move(c));
            raw->Load(cj);
            created.push_back(raw);
        }
    }
    // Children come after this node's own components, so those wake before the children's. The
    // same doc is passed on because kj lies inside it.
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& kj : *kids) Build(world, doc, kj, obj, where, created, depth + 1);
    return obj;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->path = std::string(path);
    if (auto file = Resolve(path, {".svg", ".png"})) {
        s->file = *file;
    } else {
        s->missing = true;
        log::Error("sprite \"" + std::string(path) + "\" is missing; drawing a placeholder");
    }
    // Missing sprites are cached too, which is why the error appears once per path.
    sprites_.emplace(std::string(path), s);
    return s;
}

std::shared_ptr<Sprite> SpriteOrPlaceholder(const World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    // Without a store the sprite is new on each call, has no file and is not marked missing.
    if (Resources* res = world.resources) return res->LoadSprite(path);
    auto s = std::make_shared<Sprite>();
    s->path = std::string(path);
    return s;
}

std::shared_ptr<AudioClip> Resources::LoadSound(AudioBackend* audio, std::string_view path) {
    auto file = Resolve(path, {".wav", ".ogg"});
    if (!file) {
        // operator[] inserts false for a path not seen before, so only the first failure is
        // logged.
        if (!reportedMissing_[std::string(path)]) {
            reportedMissing_[std::string(path)] = true;
            log::Error("sound \"" + std::string(path) + "\" is missing; playing nothing");
        }
        return nullptr;
    }
    // With no backend the result is nullptr without an error, since the file does exist. Clips are
    // not cached here.
    return audio ? audio->Load(*file) : nullptr;
}

namespace tmpl {
namespace {
// A template number as a float, held at the float limits (a conversion beyond them is undefined).
float AsFloat(const nlohmann::json& v, float def) {
    double d = v.get<double>();
    if (std::isnan(d)) return def;
    // The clamp is done in double, before narrowing: 1e300 becomes FLT_MAX.
    return float(std::clamp(d, double(-FLT_MAX), double(FLT_MAX)));
}
}  // namespace

// find gives end() on a value that is not an object, so these readers return the default for it
// too.
float Float(const nlohmann::json& j, const char* key, float def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? AsFloat(*it, def) : def;
}
int Int(const nlohmann::json& j, const char* key, int def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    // Held at the int limits; a fraction is cut toward zero, as a whole-number field takes it.
    double d = it->is_number_float() ? it->get<double>() : 0;
    // Examples: 2.9 gives 2, -2.9 gives -2, and 3e9 gives INT_MAX.
    if (it->is_number_float())
        return std::isnan(d) ? def : int(std::clamp(std::trunc(d), double(INT_MIN), double(INT_MAX)));
    // Unsigned values are taken before the signed read, where one above INT64_MAX would turn
    // negative.
    if (it->is_number_unsigned()) return int(std::min<uint64_t>(it->get<uint64_t>(), INT_MAX));
    return int(std::clamp<int64_t>(it->get<int64_t>(), INT_MIN, INT_MAX));
}
bool Bool(const nlohmann::json& j, const char* key, bool def) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
std::string String(const nlohmann::json& j, const char* key, const std::string& def) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
namespace {
// Overwrites v[0..n) with the numbers of the array at `key`, place by place.
bool ReadFloats(const nlohmann::json& j, const char* key, float* v, size_t n) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    // The caller fills v with defaults first, so skipped places keep them: [1, "x"] over (5, 6, 7)
    // gives (1, 6, 7). Extra elements are ignored.
    for (size_t i = 0; i < n && i < it->size(); ++i)
        if ((*it)[i].is_number()) v[i] = AsFloat((*it)[i], v[i]);
    return true;
}
}  // namespace
Vec2 Vec(const nlohmann::json& j, const char* key, Vec2 def) {
    float v[2] = {def.x, def.y};
    return ReadFloats(j, key, v, 2) ? Vec2{v[0], v[1]} : def;
}
Vec3 Vec(const nlohmann::json& j, const char* key, Vec3 def) {
    float v[3] = {def.x, def.y, def.z};
    return ReadFloats(j, key, v, 3) ? Vec3{v[0], v[1], v[2]} : def;
}
Color Colour(const nlohmann::json& j, const char* key, Color def) {
    // An array of three numbers sets r, g and b and keeps the default's alpha.
    float v[4] = {def.r, def.g, def.b, def.a};
    return ReadFloats(j, key, v, 4) ? Color{v[0], v[1], v[2], v[3]} : def;
}
}  // namespace tmpl

}  // namespace eng
