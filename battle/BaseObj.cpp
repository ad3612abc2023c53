#include "battle/BaseObj.h"

#include <climits>
#include <optional>
#include <string>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tween.h"
#include "framework/SimpleFactory.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"

namespace {

// Damage of one soldier at the soldier level of this moment (an upgrade bought mid-level counts).
int CurrentAttack() {
    int lv = RoleManaager::Instance() ? RoleManaager::Instance()->SoldierLv : 1;
    if (GameConfig::Instance())
        if (std::optional<int> attack = GameConfig::Instance()->FindInt(lv, "Attack", 0, INT_MAX)) return *attack;
    eng::log::Error("no \"Attack\" in the upgrade table for soldier level " + std::to_string(lv));
    return 0;
}

}  // namespace

bool BaseObj::IsRight() const { return gameObject().LocalScale().x > 0; }

void BaseObj::Flip() {
    eng::Vec3 s = gameObject().LocalScale();
    s.x = -s.x;
    gameObject().SetLocalScale(s);
}

void BaseObj::CreateEffect(const std::string& name, eng::Vec3 pos) { SimpleFactory::CreateModel(name, nullptr, pos); }

void BaseObj::Start() {
    if (EnemyManager::Instance())
        if (Enemy* e = EnemyManager::Instance()->GetMinDistanceEnemy(*this)) target = &e->gameObject();
    body = gameObject().GetComponent<eng::Rigidbody2D>();
    cap = gameObject().GetComponent<eng::CapsuleCollider2D>();
    source = gameObject().GetComponent<eng::AudioSource>();
    ani = gameObject().GetComponentInChildren<eng::Animator>();
    if (world().resources) hitClip = world().resources->LoadSound(world().audio, "Sounds/pop");
}

void BaseObj::Update(float dt) {
    if (!isGround) return;
    if (eng::GameObject* t = target.Get()) {
        float tx = t->Position().x, x = gameObject().Position().x;
        // With the target at x = 1 and the soldier at x = 3, a negative scale is flipped to
        // positive, which faces smaller x. Equal positions count as a target on the larger side.
        if ((tx < x && !IsRight()) || (tx >= x && IsRight())) Flip();
    }
    // A positive scale faces smaller x (the artwork looks left).
    eng::Vec3 p = gameObject().Position();
    // The direction comes from the scale alone, so the flip above must happen first. A dt of 0.02
    // moves the soldier 0.04 units.
    p.x += gameObject().LocalScale().x >= 0 ? -kRunSpeed * dt : kRunSpeed * dt;
    gameObject().SetPosition(p);
}

void BaseObj::OnCollisionEnter(const eng::Collision& other) {
    if (!other.other) return;
    if (other.other->CompareTag("enemy") && !struck) {
        struck = true;
        if (cap) cap->SetColliderEnabled(false);
        if (GameManager* gm = GameManager::Instance()) gm->RemoveSoldier(&gameObject());
        auto* enemy = other.other->GetComponent<Enemy>();
        // A dead or stopped boss is struck no more: the soldier fades away where a blow would have been.
        if (enemy && enemy->TakesHits())
            CreateEffect("hit", gameObject().Position());
        else
            FadeOut(hitClip ? hitClip->length : 0.0f);
        if (source && hitClip) source->PlayOneShot(hitClip);
        world().Destroy(&gameObject(), hitClip ? hitClip->length : 0.0f);
        int damage = CurrentAttack();
        if (enemy) enemy->GetHit(damage);
    }
    if (other.other->CompareTag("ground")) {
        // Drawn a little lower than its body runs, on the ground in front of the board, so the running
        // soldiers never hide the board's bottom row (only the picture moves; the body stays).
        if (!isGround)
            if (auto* sr = gameObject().GetComponent<eng::SpriteRenderer>()) sr->offset.y = -kDrawnBelow;
        isGround = true;
        if (ani) ani->Play("run");
    }
}

void BaseObj::FadeOut(float seconds) {
    auto* sr = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!sr || seconds <= 0) return;
    eng::Ref<eng::SpriteRenderer> ref(sr);
    auto t = std::make_unique<eng::Tween>(&gameObject(), seconds, nullptr, [ref](float p) {
        if (auto* s = ref.Get()) s->color.a = 1 - p;
    });
    world().tweens().Play(std::move(t));
}

void BaseObj::OnBecameInvisible() {
    if (struck) return;  // already off the list, and its removal waits for the hit sound
    // The victory waits for the soldier list to empty, so a soldier lost off screen must leave it too.
    if (GameManager* gm = GameManager::Instance()) gm->RemoveSoldier(&gameObject());
    world().Destroy(&gameObject());
}
