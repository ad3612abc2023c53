#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The language buttons ("UI/LanguagePicker"): one for each language the game speaks, each named in
/// its own language (中文, English) and named by its code ("zh", "en") for scripts; the one in force
/// stands out. A press puts its language in force at once (language::Pick). One piece, placed on every
/// screen that offers the choice.
class LanguagePicker : public eng::Component {
public:
    std::string_view TypeName() const override { return "LanguagePicker"; }
    void Awake() override;
    void Update(float dt) override;
    /// Its Update has work only after the language changed.
    bool Busy() const override;

    /// Places a picker named "language" under `parent` at `at` (anchored to the parent's centre);
    /// nullptr when it cannot.
    static LanguagePicker* Attach(eng::World& world, eng::GameObject* parent, eng::Vec2 at);
    /// Its buttons, left to right (for a screen's gamepad focus).
    std::vector<eng::GameObject*> Buttons() const;

private:
    void Mark();
    uint64_t marked_ = UINT64_MAX;  // the language generation the buttons were marked for
};
