/*
 * Ties three component types to the names templates use for them, so each string must match the
 * templates' spelling.
 */
#include "screens/Register.h"

#include "engine/res/Resources.h"
#include "screens/LanguagePicker.h"
#include "screens/UIEventTrigger.h"
#include "screens/UIManager.h"

void RegisterScreensComponents() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<UIManager>("UIManager");
    r.Register<UIEventTrigger>("UIEventTrigger");
    r.Register<LanguagePicker>("LanguagePicker");
}
