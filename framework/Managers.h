#pragma once
#include <string_view>

/// How game code reaches a manager that it can go on without.
namespace managers {

/// Logs one warning that the manager `name` is missing.
void ReportMissing(std::string_view name);

/// `T::Instance`, or nullptr. A missing manager is a fault of the world's set-up, not a state of play:
/// the first look-up without it logs one warning naming it, and later ones stay quiet until the manager
/// has been there again, so a caller of every frame does not fill the log.
template <class T>
T* Find(std::string_view name) {
    static bool reported = false;
    T* found = T::Instance;
    if (found)
        reported = false;
    else if (!reported) {
        reported = true;
        ReportMissing(name);
    }
    return found;
}

}  // namespace managers
