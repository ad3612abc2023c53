#pragma once

/// Registers the framework components (AudioManager, DestroyObj, CameraSet, GameLoop) with the
/// template registry.
void RegisterFrameworkComponents();
