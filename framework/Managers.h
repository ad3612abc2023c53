#pragma once
#include <string_view>

/// How `SingleBase<T>::Instance()` reports a missing manager.
namespace managers {

/// Logs one warning that the manager `name` is missing, unless the game world is being taken down
/// (then the managers go one by one and a late caller finding one gone is no fault).
void ReportMissing(std::string_view name);

/// `found`, reporting it when it is nullptr. A missing manager is a fault of the world's set-up, not a
/// state of play: the first look-up without it logs one warning naming it, and later ones stay quiet
/// until the manager has been there again, so a caller of every frame does not fill the log.
template <class T>
T* Find(std::string_view name, T* found) {
    static bool reported = false;
    if (found)
        reported = false;
    else if (!reported) {
        reported = true;
        ReportMissing(name);
    }
    return found;
}

}  // namespace managers
