#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

class World;
class GameObject;
class Component;
class AudioBackend;
struct AudioClip;

/// A missing or unreadable asset; the message names the resource path.
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& path, const std::string& why)
        : std::runtime_error("resource \"" + path + "\": " + why), path(path) {}
    std::string path;
};

/// A picture named by resource path. The renderer loads its pixels on first draw.
struct Sprite {
    std::string path;  ///< resource path, e.g. "Icon/shitou"
    std::string file;  ///< file on disk, empty when missing
    bool missing = false;
    float pixelsPerUnit = 100;  ///< world sprites: SVG/PNG pixels per world unit
};

/// Turns template type names into components.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Get();
    void Register(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    /// A new component of that type name, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const { return factories_.find(std::string(name)) != factories_.end(); }

private:
    std::map<std::string, Factory> factories_;
};

/// The resource store: game paths ("Model/block", "UI/MainUI", "Icon/shitou", "Sounds/btn",
/// "Data/upgrade", "Data/enemyData") mapped onto files under the asset folder.
class Resources {
public:
    explicit Resources(std::string root);
    const std::string& Root() const { return root_; }

    /// The file for a resource path with the first extension that exists, or nullopt.
    std::optional<std::string> Resolve(std::string_view path, std::initializer_list<std::string_view> exts) const;
    /// A JSON asset, cached. Throws ResourceError naming the path when missing or malformed.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    /// A text resource (.txt, .tsv or .json), or nullopt with one logged error naming the path.
    std::optional<std::string> LoadText(std::string_view path);
    /// Every JSON asset directly under a folder, in file-name order (the folder's listing order).
    std::vector<std::shared_ptr<const nlohmann::json>> LoadAllJson(std::string_view folder);
    /// One JSON asset of a folder with the file it came from, for messages that name the file.
    struct JsonFile {
        std::string file;
        std::shared_ptr<const nlohmann::json> doc;
    };
    /// As LoadAllJson, with each asset's file.
    std::vector<JsonFile> LoadAllJsonFiles(std::string_view folder);

    /// Builds the object tree of the template at `path` as the last child of `parent` (nullptr: top
    /// level); creation steps run once the whole tree exists. Throws ResourceError when missing.
    GameObject* Instantiate(World& world, std::string_view path, GameObject* parent);
    /// Reads the template at `path` as Instantiate does and checks that it describes an object; throws
    /// ResourceError naming the path when it does not. For templates a level cannot start without,
    /// checked when the game starts rather than when the first level does.
    void CheckTemplate(std::string_view path);
    /// Builds a fresh copy of an object that came from a template (its template node, not its live state).
    GameObject* Clone(World& world, const GameObject& original, GameObject* parent);

    /// A sprite by path (.svg or .png). A missing one logs one error naming the path (once) and comes
    /// back marked missing, drawn as a placeholder.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    /// A sound by path (.wav or .ogg) through the audio backend; nullptr with one logged error when missing.
    std::shared_ptr<AudioClip> LoadSound(AudioBackend* audio, std::string_view path);

private:
    GameObject* Build(World& world, const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                      GameObject* parent, const std::string& where, std::vector<Component*>& created, int depth);

    std::string root_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, bool, std::less<>> reportedMissing_;
};

/// The sprite at `path` from the world's resource store; in a world without one (tests), a
/// placeholder that keeps the path; nullptr for an empty path.
std::shared_ptr<Sprite> SpriteOrPlaceholder(const World& world, std::string_view path);

/// Reads template values: [x, y] and [x, y, z] arrays, [r, g, b, a] colours, with defaults when
/// absent; an array too short or holding a non-number keeps the default's value at that place.
namespace tmpl {
float Float(const nlohmann::json& j, const char* key, float def);
int Int(const nlohmann::json& j, const char* key, int def);
bool Bool(const nlohmann::json& j, const char* key, bool def);
std::string String(const nlohmann::json& j, const char* key, const std::string& def = "");
Vec2 Vec(const nlohmann::json& j, const char* key, Vec2 def);
Vec3 Vec(const nlohmann::json& j, const char* key, Vec3 def);
Color Colour(const nlohmann::json& j, const char* key, Color def);
}  // namespace tmpl

}  // namespace eng
