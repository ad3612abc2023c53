// Particle bursts and the camera's shake: pictures only, on their own random source.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Particles.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

TEST(ParticleBurst, ThrowsItsParticlesThatFallAndFadeThenRemovesItself) {
    World w(5);
    World twin(5);  // the same seed, no burst: the game's random source must not tell them apart
    GameObject* obj = w.CreateObject("burst");
    obj->SetLocalPosition({1, 2, 0});
    auto* burst = obj->AddComponent<ParticleBurst>();
    burst->count = 6;
    burst->speed = {2, 2};
    burst->angle = {90, 90};  // straight up
    burst->gravity = 10;
    burst->life = {0.2f, 0.4f};
    Ref<GameObject> ref(obj);

    w.Step();  // its first frame throws them
    ASSERT_EQ(obj->Children().size(), 6u);
    EXPECT_EQ(burst->Live(), 6u);
    GameObject* first = obj->Children().front();
    auto* sr = first->GetComponent<SpriteRenderer>();
    Ref<GameObject> particle(first);
    float y0 = first->LocalPosition().y;
    for (int i = 0; i < 6; ++i) w.Step();
    ASSERT_TRUE(particle.Get());
    EXPECT_GT(first->LocalPosition().y, y0);  // still rising at 0.1 s
    EXPECT_LT(sr->color.a, 1);
    for (int i = 0; i < 30; ++i) w.Step();  // past the longest life
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(w.Rng().Range(0, 1 << 30), twin.Rng().Range(0, 1 << 30));
}

TEST(CameraShake, KicksTheDrawingAndDiesOutKeepingTheStrongerShake) {
    World w;
    GameObject* camObj = w.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    fx::Shake(w, 0.2f, 0.25f);
    auto* shake = camObj->GetComponent<CameraShake>();
    ASSERT_TRUE(shake);
    bool moved = false;
    for (int i = 0; i < 6; ++i) {
        w.Step();
        moved |= cam->shake.x != 0 || cam->shake.y != 0;
        EXPECT_LE(std::hypot(cam->shake.x, cam->shake.y), 0.2f * std::sqrt(2.0f) + 1e-4f);
    }
    EXPECT_TRUE(moved);
    float strong = shake->Strength();
    fx::Shake(w, 0.01f, 1);  // weaker than what is left: ignored
    EXPECT_FLOAT_EQ(shake->Strength(), strong);
    for (int i = 0; i < 12; ++i) w.Step();
    EXPECT_EQ(cam->shake.x, 0);
    EXPECT_EQ(cam->shake.y, 0);
    EXPECT_EQ(camObj->Position().x, 0);  // the camera itself never moved
}
