/*
 * Ties the name "SDKManager" to the component type in the shared registry.
 */
#include "ads/Register.h"

#include "ads/SDKManager.h"
#include "engine/res/Resources.h"

void RegisterAdsComponents() { eng::ComponentRegistry::Get().Register<SDKManager>("SDKManager"); }
