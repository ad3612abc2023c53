#pragma once

/// Opening the upgrade screen and the enemy gallery, shared by the HUD, the title and the result screens.
namespace screen_links {
/// Opens "StrengthenUI"; with `resume` its closing resumes play. False when it could not open.
bool OpenStrengthen(bool resume);
/// Opens "EnemyUI" from the game; with `resume` its closing resumes play. False when it could not open.
bool OpenEnemyGallery(bool resume);
/// Opens "EnemyUI" from the title screen: its return button starts the game. False when it could not open.
bool OpenEnemyGalleryFromTitle();
}  // namespace screen_links
