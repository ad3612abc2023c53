#pragma once
#include <optional>

#include "engine/input/Actions.h"
#include "screens/UIBase.h"

/// The bindings screen 按键绑定, opened from the options screen: each action with its three keys, or, on
/// the other page (the tabs 键盘 and 手柄), its two pad buttons. A press on a cell waits for the key (or, on a pad
/// cell, the pad button) to bind there; a key another action of the same kind has moves from it, that action taking the
/// cell's old key (swap). The pad's B cancels the wait on a key cell, Escape on a pad cell. 恢复默认 puts back the
/// game's own bindings. Every change is in force and stored at once.
class BindUI : public UIBase {
public:
    std::string_view TypeName() const override { return "BindUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    void Update(float dt) override;

    /// Starts waiting for the key or pad button of `action`'s slot.
    void Listen(eng::Action action, size_t slot, bool pad);
    bool Listening() const { return wait_.has_value(); }
    /// Shows the pad's cells (true) or the keys' (false); a wait is given up.
    void ShowPage(bool pad);

    /// How a key or a pad button is shown on a cell ("空格", "W", "十字左", "A").
    static std::string KeyLabel(eng::Key k);
    static std::string ButtonLabel(eng::PadButton b);

private:
    struct Wait {
        eng::Action action;
        size_t slot;
        bool pad;
        long from;  // the first frame whose press counts (not the press that chose the cell)
    };
    void StopListening();
    void Bind(const std::function<bool(eng::Bindings&)>& edit);
    void Refresh();
    std::optional<Wait> wait_;
    eng::Bindings shown_;
    bool padPage_ = false;
};
