#pragma once

/// Opening the upgrade screen and the enemy gallery, shared by the HUD, the title and the result screens.
namespace screen_links {
/// Opens "StrengthenUI"; with `resume` its closing resumes play. False when it could not open.
bool OpenStrengthen(bool resume);
/// Opens "EnemyUI" from the game; with `resume` its closing resumes play. False when it could not open.
bool OpenEnemyGallery(bool resume);
/// Opens "EnemyUI" from the title screen: its return button starts the game. False when it could not open.
bool OpenEnemyGalleryFromTitle();
/// Starts the stored level as every way into a game does: the last level's boss removed (when
/// `removeOldBoss`), the HUD shown, then the game flow's start. When the level's boss cannot be
/// built, the title screen opens again with a tip instead; false then.
bool StartLevel(bool removeOldBoss);
}  // namespace screen_links
