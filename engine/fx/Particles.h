#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class SpriteRenderer;
struct Sprite;

/// A burst of small pictures thrown out from its object: each flies off at its own speed and angle,
/// falls under `gravity`, spins, shrinks and fades over its life, and the object removes itself once
/// the last one is gone. Drawing only: particles have no bodies and touch nothing, and their chances
/// come from the world's presentation random source (World::FxRng), never from the game's.
/// Template fields: "sprite", "count", "speed" [min,max] units/s, "angle" [min,max] degrees
/// (0 = +x, counter-clockwise), "gravity" units/s² downwards, "life" [min,max] s, "size" [min,max]
/// world units, "spin" [min,max] degrees/s, "area" [w,h] (start points spread over a box around the
/// object), "endScale" (size at the end of a life, times the start), "colors" [[r,g,b,a],...] (each
/// particle takes one), "layer", "emitOnStart" (default true).
class ParticleBurst : public Component {
public:
    std::string_view TypeName() const override { return "ParticleBurst"; }
    void Load(const nlohmann::json& fields) override;
    void Start() override;
    void Update(float dt) override;

    std::string sprite;
    int count = 8;
    Vec2 speed{2, 4};
    Vec2 angle{0, 360};
    float gravity = 6;
    Vec2 life{0.3f, 0.5f};
    Vec2 size{0.12f, 0.22f};
    Vec2 spin{-360, 360};
    Vec2 area{0, 0};
    float endScale = 0.3f;
    std::vector<Color> colors{Color::White()};
    int layer = 8;
    bool emitOnStart = true;

    /// Throws `n` particles now (`count` when negative). The burst's object must be in the world.
    void Emit(int n = -1);
    /// Particles still flying.
    size_t Live() const { return live_.size(); }

private:
    struct Particle {
        Ref<GameObject> obj;
        SpriteRenderer* sr;
        Vec2 velocity;
        float spin, life, age, size;
        Color color;
    };
    std::shared_ptr<Sprite> picture_;
    std::vector<Particle> live_;
    bool emitted_ = false;
};

}  // namespace eng
