#include "battle/Stone.h"

#include "engine/core/World.h"
#include "framework/Defines.h"

void Stone::Start() {
    // Both draws are kept out of `pos` on purpose; only their use of the random source matters.
    world().Rng().Range(Defines::RowCount / 2, Defines::RowCount - 1);
    world().Rng().Range(0, Defines::ColCount - 1);
}
