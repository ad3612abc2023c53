/*
 * Passes input events to the session's world and copies each applied one to the record stream.
 * Script events and single events from outside both go through Apply, which records first and then
 * acts; window focus has its own path because it arrives as a state, while the script only knows a
 * flip. Both paths share `focused_`, which keeps the flips in step.
 */
#include "app/Driver.h"

#include "app/GameSession.h"
#include "engine/input/Input.h"

bool Driver::ApplyScript(long frame) {
    bool keepGoing = true;
    // Events are taken in list order, so the script should be sorted by frame. Overdue ones are
    // caught up: at frame 5, waiting events for frames 3 and 5 both apply.
    while (next_ < script_.size() && script_[next_].frame <= frame) {
        // Apply stands left of && so that it still runs after a quit; the frame's remaining events
        // are applied and recorded too.
        keepGoing = Apply(script_[next_], frame) && keepGoing;
        ++next_;
    }
    return keepGoing;
}

void Driver::Record(const ScriptEvent& e, long frame) {
    if (!record_) return;
    ScriptEvent r = e;
    // The record carries the frame of application: an event scripted for 3 but applied at 5 is
    // written as 5.
    r.frame = frame;
    *record_ << FormatScriptEvent(r) << "\n";
}

void Driver::ApplyFocus(bool focused, long frame) {
    // A repeated report must add no line, since a replay would flip the focus on it. Focus starts
    // as true, so a first report of true is not recorded either.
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
    // Recorded before the switch, so a quit also reaches the record.
    Record(e, frame);
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: w.input().QueueKey(e.key, true); break;
        case K::KeyUp: w.input().QueueKey(e.key, false); break;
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
            focused_ = !focused_;
            w.SendApplicationFocus(focused_);
            break;
    }
    return true;
}
