#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

/// The game-controller buttons the game reads, in the layout of SDL's game-controller database (A is
/// the bottom face button, B the right one, X the left one).
enum class PadButton { A, B, X, Y, Start, Back, DpUp, DpDown, DpLeft, DpRight, LeftShoulder, RightShoulder, Count };
/// The left stick's axes, -1..1 (x: right is positive; y: down is positive, as SDL reports it).
enum class PadAxis { LeftX, LeftY, Count };
/// A direction given by the d-pad or the left stick.
enum class PadDir { Left, Right, Up, Down, Count };

/// Parses a button as scripts write it, SDL's own name ("a", "start", "dpleft", ...); nullopt when unknown.
std::optional<PadButton> PadButtonFromName(std::string_view name);
/// SDL's name of a button ("leftshoulder").
const char* PadButtonName(PadButton b);
/// Parses "leftx" or "lefty".
std::optional<PadAxis> PadAxisFromName(std::string_view name);
const char* PadAxisName(PadAxis a);

/// The game controllers of the current step, every pad as one: buttons pressed, held and released in
/// this step, the left stick, and the four directions of the d-pad and the stick together. The program
/// queues events between steps and the world latches them at the start of each step, as for keys.
///
/// A reader that acts on a press may claim it (the focus of a menu pressing a button): every reader
/// after it sees the button as up, in this step and until it is let go, so a press that started a level
/// does not also turn its first piece.
class Pad {
public:
    /// The stick counts as a direction from this far out, and stops counting once back inside kStickOff.
    static constexpr float kStickOn = 0.5f, kStickOff = 0.3f;

    void QueueButton(PadButton b, bool down);
    /// The axis now stands at `value` (clamped to -1..1; not a number reads as 0).
    void QueueAxis(PadAxis a, float value);
    /// Makes the queued events this step's (step 1 of the frame, with the keys).
    void Latch();
    /// True when this step brought no pad event and no button or direction is held.
    bool Quiet() const { return quiet_; }

    /// The button went down in this step.
    bool GetButtonDown(PadButton b) const { return Visible(buttons_[size_t(b)]).pressed; }
    /// The button is held (it went down in this or an earlier step and has not been released).
    bool GetButton(PadButton b) const {
        Edges e = Visible(buttons_[size_t(b)]);
        return e.held || e.pressed;
    }
    /// The button was released in this step.
    bool GetButtonUp(PadButton b) const { return Visible(buttons_[size_t(b)]).released; }
    /// Where the axis stands, -1..1.
    float GetAxis(PadAxis a) const { return axes_[size_t(a)]; }

    /// The direction began in this step (d-pad pressed, or the stick pushed out that way).
    bool GetDirDown(PadDir d) const { return Visible(dirs_[size_t(d)]).pressed; }
    /// The direction is held, by the d-pad or the stick.
    bool GetDir(PadDir d) const {
        Edges e = Visible(dirs_[size_t(d)]);
        return e.held || e.pressed;
    }
    /// The direction ended in this step (neither the d-pad nor the stick holds it any more).
    bool GetDirUp(PadDir d) const { return Visible(dirs_[size_t(d)]).released; }

    /// Held or pressed in this step, claimed or not: for the reader that claimed it.
    bool HeldEvenIfClaimed(PadButton b) const {
        const Edges& e = buttons_[size_t(b)];
        return e.held || e.pressed;
    }
    bool HeldEvenIfClaimed(PadDir d) const {
        const Edges& e = dirs_[size_t(d)];
        return e.held || e.pressed;
    }

    /// A button's or a direction's edges of this step, claimed or not (what the action map reads: it
    /// keeps claims of its own).
    struct Edge {
        bool pressed = false, held = false, released = false;
    };
    Edge RawEdges(PadButton b) const {
        const Edges& e = buttons_[size_t(b)];
        return {e.pressed, e.held, e.released};
    }
    Edge RawEdges(PadDir d) const {
        const Edges& e = dirs_[size_t(d)];
        return {e.pressed, e.held, e.released};
    }

    /// Hides the button from every later reader until it is let go.
    void Claim(PadButton b);
    /// Hides the direction, and its d-pad button, from every later reader until it is let go.
    void Claim(PadDir d);

private:
    struct Edges {
        bool pressed = false, held = false, released = false, claimed = false;
    };
    static Edges Visible(const Edges& e) { return e.claimed ? Edges{} : e; }
    struct Event {
        bool axis;
        size_t index;
        bool down;
        float value;
    };
    std::vector<Event> pending_;
    std::array<Edges, size_t(PadButton::Count)> buttons_{};
    std::array<Edges, size_t(PadDir::Count)> dirs_{};
    std::array<float, size_t(PadAxis::Count)> axes_{};
    std::array<bool, size_t(PadDir::Count)> stick_{};  // the stick holds the direction (with hysteresis)
    bool quiet_ = true;
};

}  // namespace eng
