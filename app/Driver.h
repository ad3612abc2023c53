#pragma once
#include <ostream>
#include <vector>

#include "app/Script.h"

class GameSession;

/// Feeds a session its input frame by frame, from a script (and the window or the autoplayer through
/// Apply), writing every event it applies to the record stream when there is one.
class Driver {
public:
    Driver(GameSession& s, std::vector<ScriptEvent> script, std::ostream* record = nullptr)
        : session_(s), script_(std::move(script)), record_(record) {}

    /// Applies the script's events of the frame about to run. False when one asks to quit.
    bool ApplyScript(long frame);
    /// Applies one event at `frame`; false when it asks to quit.
    bool Apply(const ScriptEvent& e, long frame);
    /// The window's focus as it reports it, at `frame`: the world hears every report, and the record
    /// gets an `app focus` line (which flips the focus) for each change, so that it replays the same.
    void ApplyFocus(bool focused, long frame);
    long LastScriptFrame() const { return script_.empty() ? -1 : script_.back().frame; }
    /// The frame of the next script event still to apply, -1 when none is left.
    long NextScriptFrame() const { return next_ < script_.size() ? script_[next_].frame : -1; }

private:
    void Record(const ScriptEvent& e, long frame);
    GameSession& session_;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    std::ostream* record_;
    bool focused_ = true;
};
