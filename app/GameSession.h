#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace eng {
class Resources;
class Prefs;
class AdKit;
}  // namespace eng
class RecordingAudio;

/// How a session is set up.
struct SessionConfig {
    bool headless = true;
    uint64_t seed = 1;
    std::string dataDir;        ///< the save record's folder; created when missing
    std::string assetDir;       ///< empty: the one FindAssetDir finds beside the program
    std::string ads = "watch";  ///< how the offline kit's videos end without a window (--ads)
    std::string language;       ///< --lang: "zh", "en"; empty: the player's setting, else the environment's
    /// The game teaches a new player (the first wait and the hints): in a window, and headless with --teach.
    bool teach = false;
    /// Makes the world's ad kit (tests give a scripted one); empty: the offline kit.
    std::function<std::unique_ptr<eng::AdKit>(eng::World&)> makeAdKit;
    /// The program's preference store, when it opened one before the session (the window reads its
    /// place from it); it must outlive the session. Null: the session opens its own in `dataDir`.
    eng::Prefs* prefs = nullptr;
};

/// One running game: the world with its services (resources, audio, preferences, ad kit), the game's
/// start-up objects, and the state dump. The program and the end-to-end tests run the game through it.
class GameSession {
public:
    /// Builds the world from its templates; throws eng::ResourceError when one it needs is missing or broken.
    explicit GameSession(const SessionConfig& config);
    /// The same, or nullptr with one line in `error` naming the file the game cannot start without.
    static std::unique_ptr<GameSession> Open(const SessionConfig& config, std::string* error);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    eng::World& world() { return *world_; }
    RecordingAudio& audio() { return *audio_; }
    eng::Prefs& prefs() { return *prefs_; }
    eng::AdKit* adKit() { return adKit_.get(); }
    uint64_t seed() const { return config_.seed; }

    /// Skips the title screen: starts the stored level as the title's start button does.
    void StartFromTitle();
    /// One fixed step of the world.
    void Step() { world_->Step(); }
    /// The state of the game as the documented JSON object.
    nlohmann::json Dump() const;

private:
    SessionConfig config_;
    std::unique_ptr<eng::Resources> resources_;
    std::unique_ptr<RecordingAudio> audio_;
    std::unique_ptr<eng::Prefs> ownPrefs_;  // when the program gave none
    eng::Prefs* prefs_ = nullptr;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::AdKit> adKit_;  // made for world_, gone before it
};

/// Registers every component the game's templates name (engine and game). Idempotent.
void RegisterAllComponents();
