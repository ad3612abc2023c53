#pragma once
#include <deque>
#include <vector>

#include "app/Script.h"

class TetrisBase;

/// Plays the game through the keyboard as a steady player would, for soak runs, benchmarks and the
/// end-to-end tests: for each new piece it picks the placement that clears the most rows and leaves the
/// stack lowest and flattest, then turns it (W), moves it (A/D, one tap per column) and drops it (S).
/// It uses a prop now and then (the hammer on rocks, the bomb on a high stack, freeze before a blow,
/// slow once a level), buys soldier upgrades between levels, and goes on from the result screens.
/// What it presses comes back as script events, so a session it played can be replayed exactly.
class Autoplayer {
public:
    /// The key events to apply before the step of `frame` (empty when there is nothing to do).
    std::vector<ScriptEvent> Plan(long frame);

private:
    bool CanUpgrade() const;
    /// The prop (1 to 4) worth using now, or 0.
    int PropToUse() const;
    void PlanPiece(const TetrisBase& piece, long frame);
    struct Press {
        long frame;
        eng::Key key;
        bool down;
    };
    std::deque<Press> queue_;
    const TetrisBase* last_ = nullptr;
    int lastRow_ = -1;
    bool holdingDrop_ = false;
    long dropFrom_ = 0;
    long resultSince_ = -1;  // frame since which a result screen has been waiting
};
