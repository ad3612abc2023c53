#pragma once

/// Registers the progress components (RoleManaager, GameConfig) with the template registry.
void RegisterProgressComponents();
