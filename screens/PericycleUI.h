#pragma once
#include "screens/UIBase.h"

/// The notice of a new cycle; pauses play until it is closed.
class PericycleUI : public UIBase {
public:
    std::string_view TypeName() const override { return "PericycleUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) override;
};
