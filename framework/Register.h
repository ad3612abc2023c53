#pragma once

/// Registers the framework components (AudioManager, DestroyObj, CameraSet) with the template registry.
void RegisterFrameworkComponents();
