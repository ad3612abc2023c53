#pragma once

/// The four props, numbered as everywhere they are counted: the HUD's buttons prop1..prop4, the
/// progress counters and the record's Prop1..Prop4, and a victory's prop reward.
enum class PropKind { Bomb = 1, Freeze = 2, Slow = 3, Hammer = 4 };

/// One prop: what the player reads of it and what it does.
struct PropInfo {
    PropKind kind;
    const char* name;  ///< the source text of its name (shown through eng::text::Tr)
    const char* help;  ///< the source text of what it does (shown through eng::text::Tr)
    const char* icon;  ///< its picture
    /// Applies it to the level in play: false when it cannot be used now (the player is told why,
    /// or, with no board or boss, it is logged), and then nothing is spent.
    bool (*use)();
};

/// The prop numbered `index` (1 to 4), or nullptr.
const PropInfo* FindProp(int index);
