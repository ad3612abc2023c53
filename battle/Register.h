#pragma once

/// Registers the battle components (Enemy, EnemyManager, BaseObj, FireBullet, FallStone, Stone) with
/// the template registry.
void RegisterBattleComponents();
