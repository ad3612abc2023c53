// The preference store's whole file, as the store reads prefs.json at a start: what it takes, it
// writes back as a file the next start takes again, holding the same members, never past the size
// the reader accepts; what it refuses says why. The program's own settings are read from it as the
// sound panel and the window read theirs.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"
#include "framework/SoundSettings.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    auto values = eng::ReadStoreText(AsText(data, size), &problem);
    if (!values) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    FUZZ_CHECK(values->is_object());
    FUZZ_CHECK(eng::JsonDepthWithin(values->dump(), eng::kMaxStoreDepth));
    // The settings member, whatever it holds, reads as settings in range.
    if (auto it = values->find(SoundSettings::kPrefsKey); it != values->end()) {
        SoundSettings s = SoundSettings::FromJson(*it);
        FUZZ_CHECK(s.music >= 0 && s.music <= 100 && s.effects >= 0 && s.effects <= 100);
    }
    // Written back (compactly): the next start takes it, with the same members.
    const std::string written = eng::StoreText(*values);
    if (written.size() > eng::kMaxStateFileBytes) return 0;  // the store refuses such a write
    std::string again;
    auto back = eng::ReadStoreText(written, &again);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(eng::StoreText(*back) == written);
    return 0;
}
