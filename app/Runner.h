#pragma once
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/Script.h"
#include "screens/SaveTransfer.h"

struct Options;
class GameSession;

/// One run of the game: steps a session frame by frame with the input of each frame (the script, the
/// computer player when asked, the title skipped at frame 1 with --start) until the frame limit, a
/// quit event or the game's own quit. The headless program, the window frame and tests drive the
/// same run.
class Runner {
public:
    /// `record`, when given, receives every event applied (it must outlive the run).
    Runner(GameSession& session, const Options& opt, std::vector<ScriptEvent> script, std::ostream* record);

    /// One fixed step with the input of its frame; ends the run instead when the script quits.
    void Step();
    /// Steps until the run is over: the headless run.
    void RunToEnd() {
        while (!Done()) Step();
    }
    /// The run is over.
    bool Done() const { return quit_; }
    /// Ends the run (the window was closed).
    void Quit() { quit_ = true; }
    /// Offers `file` to the player on the title at frame 1, before --start starts the level (so a level
    /// started so is the imported one): taken at once when there is no progress, else after a yes.
    void ImportAtStart(save_transfer::SaveFile file) { import_ = std::move(file); }

    /// The frame the next step runs.
    long frame() const { return frame_; }
    /// How many of the next steps are surely still (World::Step) if no input comes: none while the
    /// script, the computer player or the start at frame 1 has something to apply, or the world is busy.
    long StillStepsAhead() const;
    GameSession& session() { return session_; }
    /// The run's input: the window applies its key events through it, so they are recorded too.
    Driver& driver() { return driver_; }

private:
    GameSession& session_;
    Driver driver_;
    std::unique_ptr<Autoplayer> autoplayer_;
    bool start_;
    std::optional<save_transfer::SaveFile> import_;
    long limit_;  ///< frames to run; negative: until quit
    long frame_ = 0;
    bool quit_ = false;
};
