#pragma once

/// Registers the board components (Block, MapManager, GameManager) with the template registry.
void RegisterBoardComponents();
