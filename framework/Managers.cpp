/*
 * Turns a missing manager's name into one warning; Find decides when that is due.
 */
#include "framework/Managers.h"

#include <string>

#include "engine/log/Log.h"

namespace managers {

void ReportMissing(std::string_view name) {
    eng::log::Warning("no " + std::string(name) + " in this world: what needs it does nothing");
}

}  // namespace managers
