#pragma once
#include <deque>
#include <vector>

#include "app/Script.h"

class TetrisBase;

/// Plays the game through the action map as a steady player would, for soak runs, benchmarks and the
/// end-to-end tests: for each new piece it picks the placement that clears the most rows and leaves the
/// stack lowest and flattest, then turns it (rotate), moves it (left/right, one tap per column, the other
/// way while the controls are turned round) and drops it (harddrop).
/// It uses a prop now and then (the hammer on rocks, the bomb on a high stack, freeze before a blow,
/// slow once a level), buys soldier upgrades between levels, and goes on from the result screens.
/// What it presses comes back as script events, so a session it played can be replayed exactly.
class Autoplayer {
public:
    /// The action events to apply before the step of `frame` (empty when there is nothing to do).
    std::vector<ScriptEvent> Plan(long frame);

private:
    bool CanUpgrade() const;
    /// The prop (1 to 4) worth using now, or 0.
    int PropToUse() const;
    void PlanPiece(const TetrisBase& piece, long frame);
    struct Press {
        long frame;
        eng::Action action;  ///< the move wanted, as if the controls were the right way round
        bool down;
    };
    std::deque<Press> queue_;
    const TetrisBase* last_ = nullptr;
    int lastRow_ = -1;
    bool holdingDrop_ = false;
    long dropFrom_ = 0;
    long resultSince_ = -1;  // frame since which a result screen has been waiting
};
