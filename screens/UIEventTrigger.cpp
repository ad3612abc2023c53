#include "screens/UIEventTrigger.h"

UIEventTrigger* UIEventTrigger::Get(eng::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* t = obj->GetComponent<UIEventTrigger>()) return t;
    if (!obj->GetComponent<eng::RectTransform>()) {
        // Stretched over the parent: the object keeps the rectangle it was passing through.
        auto* rt = obj->AddComponent<eng::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    return obj->AddComponent<UIEventTrigger>();
}

void UIEventTrigger::Assign(Callback& cb, Callback::Key key, Callback::Fn fn) {
    cb.Clear();
    cb.Add(key, std::move(fn));
}
