/*
 * Passes script, window and autoplayer events on to the session's world and writes them to the
 * record as they are applied. Script events go through Apply, which records first and then queues
 * the input or sends the application event. Window focus comes in through ApplyFocus instead, and
 * both paths share focused_, so a flip starts from the last known state.
 */
#include "app/Driver.h"

#include "app/GameSession.h"
#include "engine/input/Input.h"

bool Driver::ApplyScript(long frame) {
    bool keepGoing = true;
    while (next_ < script_.size() && script_[next_].frame <= frame) {
        // Apply stands before the && so that events after a quit in the same frame are still
        // applied and recorded.
        keepGoing = Apply(script_[next_], frame) && keepGoing;
        ++next_;
    }
    return keepGoing;
}

void Driver::Record(const ScriptEvent& e, long frame) {
    if (!record_) return;
    ScriptEvent r = e;
    // The frame written is the one the event was applied at: an event scripted for 10 but applied
    // at 12 is recorded as 12.
    r.frame = frame;
    // A key or a button the player has bound otherwise than the game does is written as the actions it
    // works, so that the recording replays the same under the game's own bindings.
    using K = ScriptEvent::Kind;
    const bool key = e.kind == K::KeyDown || e.kind == K::KeyUp, button = e.kind == K::PadDown || e.kind == K::PadUp;
    if (key || button) {
        const eng::Bindings& now = session_.world().input().actions().bindings();
        const eng::Bindings& defaults = eng::Bindings::Defaults();
        const std::vector<eng::Action> works = key ? now.ActionsOf(e.key) : now.ActionsOf(e.button);
        // Only a binding that differs from the default is rewritten. A key now bound to two
        // actions gives two lines; one whose default action was taken away gives none, as it did
        // nothing in play.
        if (works != (key ? defaults.ActionsOf(e.key) : defaults.ActionsOf(e.button))) {
            const bool down = e.kind == K::KeyDown || e.kind == K::PadDown;
            for (eng::Action a : works) {
                ScriptEvent line = r;
                line.kind = down ? K::ActionDown : K::ActionUp;
                line.action = a;
                *record_ << FormatScriptEvent(line) << "\n";
            }
            return;
        }
    }
    *record_ << FormatScriptEvent(r) << "\n";
}

void Driver::ApplyFocus(bool focused, long frame) {
    // Reports of false, false, true from the start give two record lines, while the world hears
    // all three.
    if (focused != focused_) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::AppFocus;
        Record(e, frame);
        focused_ = focused;
    }
    session_.world().SendApplicationFocus(focused);
}

bool Driver::Apply(const ScriptEvent& e, long frame) {
    eng::World& w = session_.world();
    Record(e, frame);
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: w.input().QueueKey(e.key, true); break;
        case K::KeyUp: w.input().QueueKey(e.key, false); break;
        case K::ActionDown: w.input().actions().Queue(e.action, true); break;
        case K::ActionUp: w.input().actions().Queue(e.action, false); break;
        case K::PadDown: w.input().pad().QueueButton(e.button, true); break;
        case K::PadUp: w.input().pad().QueueButton(e.button, false); break;
        case K::PadAxis: w.input().pad().QueueAxis(e.axis, e.value); break;
        case K::Click: w.input().QueueWidgetAction({eng::WidgetAction::Kind::Click, e.path, {}, PointerOf(e)}); break;
        case K::Press: w.input().QueueWidgetAction({eng::WidgetAction::Kind::Press, e.path, {}, PointerOf(e)}); break;
        case K::Release:
            w.input().QueueWidgetAction({eng::WidgetAction::Kind::Release, e.path, {}, PointerOf(e)});
            break;
        case K::Drag: w.input().QueueWidgetAction({eng::WidgetAction::Kind::Drag, e.path, e.to, PointerOf(e)}); break;
        case K::AppQuit: return false;
        case K::AppPause: w.SendApplicationPause(true); break;
        case K::AppResume: w.SendApplicationPause(false); break;
        case K::AppFocus:
            // The event carries no focus value, so it flips the current one; this is why
            // ApplyFocus records changes only.
            focused_ = !focused_;
            w.SendApplicationFocus(focused_);
            break;
    }
    return true;
}
