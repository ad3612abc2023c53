/*
 * Keeps one flag per holder and answers each change with whether the whole level has just gone
 * from free to held or back, so a caller can act on the first hold and the last release alone.
 */
#include "board/LevelPause.h"

#include <algorithm>

std::string_view PauseHolderName(PauseHolder who) {
    switch (who) {
        case PauseHolder::Panel: return "panel";
        case PauseHolder::Video: return "video";
        case PauseHolder::CycleNotice: return "cycleNotice";
        case PauseHolder::Gallery: return "gallery";
        case PauseHolder::Upgrade: return "upgrade";
        case PauseHolder::Teach: return "teach";
        case PauseHolder::Count: break;
    }
    return "?";
}

bool LevelPause::Hold(PauseHolder who) {
    if (who >= PauseHolder::Count) return false;
    // Read before the flag is set: while Panel holds, a hold by Video or a second one by Panel
    // answers false.
    const bool wasFree = !Held();
    holds_[size_t(who)] = true;
    return wasFree;
}

bool LevelPause::Release(PauseHolder who) {
    // Letting go without a hold answers false even when the level is free, so it never reads as
    // the last release.
    if (who >= PauseHolder::Count || !holds_[size_t(who)]) return false;
    holds_[size_t(who)] = false;
    return !Held();
}

bool LevelPause::Held() const { return std::find(holds_.begin(), holds_.end(), true) != holds_.end(); }

bool LevelPause::HeldBy(PauseHolder who) const { return who < PauseHolder::Count && holds_[size_t(who)]; }

std::vector<PauseHolder> LevelPause::Holders() const {
    std::vector<PauseHolder> out;
    for (size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i]) out.push_back(PauseHolder(i));
    return out;
}
