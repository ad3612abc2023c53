/*
 * Ties the component names used in templates to their types; this must run before a world is
 * built, since an unregistered name makes instantiation throw.
 */
#include "framework/Register.h"

#include "engine/res/Resources.h"
#include "framework/AudioManager.h"
#include "framework/CameraSet.h"
#include "framework/DestroyObj.h"
#include "framework/SettingsManager.h"

void RegisterFrameworkComponents() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<AudioManager>("AudioManager");
    r.Register<DestroyObj>("DestroyObj");
    r.Register<CameraSet>("CameraSet");
    r.Register<SettingsManager>("SettingsManager");
}
