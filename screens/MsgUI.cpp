#include "screens/MsgUI.h"
#include "engine/text/Text.h"

void MsgUI::Awake() {
    // The pad starts on the harmless answer: a second press of A must not clear anyone's progress.
    SetFocus({"bg/content/noBtn", "bg/content/okBtn"}, "bg/content/noBtn");
}

void MsgUI::Init(eng::text::Phrase msg, std::function<void()> cb1, std::function<void()> cb2) {
    SetText("bg/content/des", std::move(msg));
    okAction = std::move(cb1);
    noAction = std::move(cb2);
}

void MsgUI::AddEvent() {
    // The steps are read at the click, so Init may come after the dialog is shown.
    if (auto* ok = Find<eng::Button>("bg/content/okBtn"))
        okListener_ = ok->AddListener([this] {
            if (okAction) okAction();
            Close();
        });
    if (auto* no = Find<eng::Button>("bg/content/noBtn"))
        noListener_ = no->AddListener([this] {
            if (noAction) noAction();
            Close();
        });
}

void MsgUI::RemoveEvent() {
    // Shown twice, the dialog still runs its step once per click.
    if (auto* ok = Find<eng::Button>("bg/content/okBtn")) ok->RemoveListener(okListener_);
    if (auto* no = Find<eng::Button>("bg/content/noBtn")) no->RemoveListener(noListener_);
    okListener_ = noListener_ = 0;
}
