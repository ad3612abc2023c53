#pragma once
#include <functional>
#include <string>

#include "engine/text/Text.h"
#include "screens/UIBase.h"

/// A yes/no dialog: a message, an ok step and an optional other step, each run before it closes.
class MsgUI : public UIBase {
public:
    std::string_view TypeName() const override { return "MsgUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;

    /// Sets the message and the steps; `cb1` runs on ok, `cb2` (may be empty) on the other button.
    void Init(eng::text::Phrase msg, std::function<void()> cb1, std::function<void()> cb2);
    /// As above, for a source text.
    void Init(std::string_view source, std::function<void()> cb1, std::function<void()> cb2) {
        Init(eng::text::Say(source), std::move(cb1), std::move(cb2));
    }

    std::function<void()> okAction;
    std::function<void()> noAction;

private:
    int okListener_ = 0;
    int noListener_ = 0;
};
