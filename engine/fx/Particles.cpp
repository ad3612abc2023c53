/*
 * Carries a burst from its template fields to its own removal. Load fills the ranges, Start or a
 * direct call reaches Emit, which makes one object per particle with values drawn from those
 * ranges, and Update ages, moves and fades them. Both work on the list of live particles: once the
 * burst has emitted and that list is empty, Update destroys the burst's object.
 */
#include "engine/fx/Particles.h"

#include <algorithm>

#include "engine/fx/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

Vec2 Pair(const nlohmann::json& j, const char* key, Vec2 def) {
    auto v = tmpl::Vec(j, key, {def.x, def.y, 0});
    return {v.x, v.y};
}

float Between(Random& rng, Vec2 range) { return Lerp(range.x, range.y, rng.Value()); }

}  // namespace

void ParticleBurst::Load(const nlohmann::json& fields) {
    sprite = tmpl::String(fields, "sprite", sprite);
    count = tmpl::Int(fields, "count", count);
    speed = Pair(fields, "speed", speed);
    angle = Pair(fields, "angle", angle);
    gravity = tmpl::Float(fields, "gravity", gravity);
    life = Pair(fields, "life", life);
    size = Pair(fields, "size", size);
    spin = Pair(fields, "spin", spin);
    area = Pair(fields, "area", area);
    endScale = tmpl::Float(fields, "endScale", endScale);
    layer = tmpl::Int(fields, "layer", layer);
    emitOnStart = tmpl::Bool(fields, "emitOnStart", emitOnStart);
    // A missing or empty list keeps the colours already set: Emit picks an index up to size - 1,
    // so it needs at least one.
    if (auto it = fields.find("colors"); it != fields.end() && it->is_array() && !it->empty()) {
        colors.clear();
        for (const auto& c : *it) {
            nlohmann::json one = {{"c", c}};
            auto rgba = tmpl::Colour(one, "c", {1, 1, 1, 1});
            colors.push_back({rgba.r, rgba.g, rgba.b, rgba.a});
        }
    }
}

void ParticleBurst::Start() {
    // An Emit called before Start counts as the burst, so it is not thrown twice.
    if (emitOnStart && !emitted_) Emit();
}

void ParticleBurst::Emit(int n) {
    // Set before the early return below, so that a burst with no share of particles still counts
    // as emitted and Update removes its object.
    emitted_ = true;
    if (n < 0) n = count;
    // The player's share of them (a burst reduced keeps one at least, to show where it was).
    const float share = fx::MotionOf(world()).particleShare;
    if (share <= 0) return;
    if (share < 1) n = std::max(1, int(float(n) * share + 0.5f));
    if (!picture_ && !sprite.empty() && world().resources) picture_ = world().resources->LoadSprite(sprite);
    Random& rng = world().FxRng();
    for (int i = 0; i < n; ++i) {
        GameObject* obj = world().CreateObject("particle", &gameObject());
        auto* sr = obj->AddComponent<SpriteRenderer>();
        sr->sprite = picture_;
        sr->layer = layer;
        Particle p;
        p.obj = obj;
        p.sr = sr;
        float a = Between(rng, angle) * float(std::numbers::pi / 180), v = Between(rng, speed);
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        p.spin = Between(rng, spin);
        // The floor keeps Update's age / life from dividing by zero when a template gives a life
        // of 0.
        p.life = std::max(0.02f, Between(rng, life));
        p.age = 0;
        p.size = Between(rng, size);
        p.color = colors[size_t(rng.Range(0, int(colors.size()) - 1))];
        sr->size = {p.size, p.size};
        sr->color = p.color;
        obj->SetLocalPosition({(rng.Value() - 0.5f) * area.x, (rng.Value() - 0.5f) * area.y, 0});
        obj->SetLocalRotation(rng.Value() * 360);
        live_.push_back(p);
    }
}

void ParticleBurst::Update(float dt) {
    if (!emitted_) return;
    for (auto it = live_.begin(); it != live_.end();) {
        // `sr` is a plain pointer, so it is used only after this Ref shows that the particle's
        // object still exists.
        GameObject* o = it->obj.Get();
        it->age += dt;
        if (!o || it->age >= it->life) {
            if (o) world().Destroy(o);
            it = live_.erase(it);
            continue;
        }
        it->velocity.y -= gravity * dt;
        Vec3 lp = o->LocalPosition();
        o->SetLocalPosition({lp.x + it->velocity.x * dt, lp.y + it->velocity.y * dt, lp.z});
        o->SetLocalRotation(o->LocalRotation() + it->spin * dt);
        float t = it->age / it->life;
        // Size changes evenly while alpha holds longer: halfway through a life, with endScale 0.3,
        // the size is 0.65 of the start and alpha 0.75.
        float s = it->size * Lerp(1, endScale, t);
        it->sr->size = {s, s};
        it->sr->color.a = it->color.a * (1 - t * t);
        ++it;
    }
    if (live_.empty()) world().Destroy(&gameObject());
}

}  // namespace eng
