/*
 * Builds tweens that move a widget or change its alpha, and starts them before returning. Each
 * function hands its tween two callbacks: the first records the current value, the second writes a
 * blend of that value and the target. Both reach the widget through a weak-style lookup that may
 * come back null, in which case they do nothing. The tween goes to the widget's own world, and the
 * returned reference lets the caller adjust it further.
 */
#include "screens/UiTweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ui_tween {

namespace {
// Exact at both ends (the last step lands on the target to the bit) and free to overshoot in between.
float Mix(float a, float b, float p) { return a * (1 - p) + b * p; }
// Blends x and y separately through the float overload: {0, 10} to {100, 20} at p = 0.5 gives {50,
// 15}, and at p = 1.1 gives {110, 21}.
eng::Vec2 Mix(eng::Vec2 a, eng::Vec2 b, float p) { return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)}; }
}  // namespace

eng::Tween& Anchor(eng::RectTransform* rt, eng::Vec2 to, float seconds, eng::Ease ease) {
    eng::Ref<eng::RectTransform> ref(rt);
    // Shared by both callbacks; a plain captured value would be copied into each, and the second
    // would never see what the first recorded.
    auto from = std::make_shared<eng::Vec2>();
    auto t = std::make_unique<eng::Tween>(
        &rt->gameObject(), seconds,
        [ref, from] {
            if (auto* r = ref.Get()) *from = r->anchoredPosition;
        },
        [ref, from, to](float p) {
            if (auto* r = ref.Get()) r->anchoredPosition = Mix(*from, to, p);
        });
    // Set before Play, because the move below gives t away.
    t->SetEase(ease);
    return rt->world().tweens().Play(std::move(t));
}

eng::Tween& AnchorY(eng::RectTransform* rt, float y, float seconds, eng::Ease ease) {
    eng::Ref<eng::RectTransform> ref(rt);
    auto from = std::make_shared<float>();
    auto t = std::make_unique<eng::Tween>(
        &rt->gameObject(), seconds,
        [ref, from] {
            if (auto* r = ref.Get()) *from = r->anchoredPosition.y;
        },
        [ref, from, y](float p) {
            // Writes y alone, so x stays free for other code to change while this runs.
            if (auto* r = ref.Get()) r->anchoredPosition.y = Mix(*from, y, p);
        });
    t->SetEase(ease);
    return rt->world().tweens().Play(std::move(t));
}

eng::Tween& FadeImage(eng::Image* image, float alpha, float seconds) {
    eng::Ref<eng::Image> ref(image);
    auto from = std::make_shared<float>();
    auto t = std::make_unique<eng::Tween>(
        &image->gameObject(), seconds,
        [ref, from] {
            if (auto* x = ref.Get()) *from = x->color.a;
        },
        [ref, from, alpha](float p) {
            if (auto* x = ref.Get()) x->color.a = Mix(*from, alpha, p);
        });
    return image->world().tweens().Play(std::move(t));
}

eng::Tween& Fade(eng::Text* text, float alpha, float seconds) {
    eng::Ref<eng::Text> ref(text);
    auto from = std::make_shared<float>();
    auto t = std::make_unique<eng::Tween>(
        &text->gameObject(), seconds,
        [ref, from] {
            if (auto* x = ref.Get()) *from = x->color.a;
        },
        [ref, from, alpha](float p) {
            if (auto* x = ref.Get()) x->color.a = Mix(*from, alpha, p);
        });
    return text->world().tweens().Play(std::move(t));
}

}  // namespace ui_tween
