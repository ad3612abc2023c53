#pragma once

namespace eng {
class World;
}

/// Builds the game's starting world from the templates under "World/": the two UI canvases, the
/// camera, the scene (backdrop, ground, board) and the managers, in that order, so that every manager
/// finds what it looks up in its creation step. Throws eng::ResourceError when a template is missing
/// or names an unregistered component. The caller sets the game world (SetGameWorld) first.
void BuildGameWorld(eng::World& world);
