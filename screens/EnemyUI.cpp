#include "screens/EnemyUI.h"
#include "engine/text/Text.h"
#include "screens/ScreenLinks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/res/Resources.h"
#include "progress/RoleManaager.h"
#include "screens/EnemyDesUI.h"
#include "screens/MainUI.h"
#include "screens/UIManager.h"

void EnemyUI::Awake() {
    SetFocus({"btnReturn"}, "btnReturn");  // then every badge, as the gallery builds them
    BuildGallery();
    if (UIEventTrigger* t = Register("btnReturn"))
        UIEventTrigger::Assign(t->onClick, {this, "OnCloseBtn"},
                               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
}

void EnemyUI::BuildGallery() {
    RoleManaager* role = RoleManaager::Instance();
    if (!role) return;
    // box: EnemyUI pericycleTxt
    SetText("pericycleTxt", eng::text::Say("{0}周目", {std::to_string(role->Pericycle->Value())}));
    eng::GameObject* content = Find("content");
    eng::GameObject* item = Find("content/item");
    if (!content || !item || !world().resources) return;

    const int n = int(role->enemyDataArr.size());
    const int rows = (n + kColumns - 1) / kColumns;
    // More bosses than the panel holds at full size shrink the badges rather than spill over.
    float scale = 1;
    if (auto* area = content->GetComponent<eng::RectTransform>(); area && rows > 0)
        scale = std::min(
            1.0f, std::min(area->sizeDelta.x / (kColumns * kCellWidth), area->sizeDelta.y / (rows * kCellHeight)));
    for (int i = 0; i < n; ++i) {
        const EnemyData& data = role->enemyDataArr[size_t(i)];
        eng::GameObject* badge = world().resources->Clone(world(), *item, content);
        badge->SetName("item" + std::to_string(i + 1));
        badge->SetActive(true);

        // Rows from the top, the last (shorter) row centred; the name under the frame makes a badge
        // reach lower than it reaches up, hence the small lift.
        const int row = i / kColumns, col = i % kColumns;
        const int inRow = std::min(kColumns, n - row * kColumns);
        const float x = (float(col) - float(inRow - 1) / 2) * kCellWidth;
        const float y = (float(rows - 1) / 2 - float(row)) * kCellHeight + 35;
        if (auto* rt = badge->GetComponent<eng::RectTransform>()) rt->anchoredPosition = {x * scale, y * scale};
        badge->SetLocalScale({scale, scale, 1});

        // Every boss in full colour, beaten or not.
        if (eng::GameObject* iconObj = badge->Find("icon"))
            if (auto* icon = iconObj->GetComponent<eng::Image>()) {
                icon->SetSprite("Icon/" + data.Name);
                icon->color = eng::Color::White();
            }
        if (eng::GameObject* label = badge->Find("nameTxt"))
            if (auto* text = label->GetComponent<eng::Text>()) text->Show(eng::text::Say(data.ChineseName));
        AddFocus(badge);
        if (auto* button = badge->GetComponent<eng::Button>())
            button->AddListener([this, data] {
                PlaySound("btn");
                UIManager* ui = UIManager::Instance();
                if (auto* des = ui ? ui->ShowUI<EnemyDesUI>("EnemyDesUI") : nullptr) des->Init(data);
            });
    }
}

void EnemyUI::SetLogin() {
    // box: EnemyUI btnReturn/Text
    SetText("btnReturn/Text", eng::text::Say("开始游戏"));
    cb = [] { screen_links::StartLevel(false); };
}

void EnemyUI::SetMain(bool _continue) {
    // box: EnemyUI btnReturn/Text
    SetText("btnReturn/Text", eng::text::Say("返回游戏"));
    // Opened from play, the gallery holds the level still while it is open and lets go on closing.
    if (_continue) {
        HoldLevel(PauseHolder::Gallery);
        cb = [this] { ReleaseLevel(); };
    } else {
        cb = nullptr;
    }
}

void EnemyUI::OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    // Taken before closing so that a second tap in the same step cannot run it twice.
    auto done = std::exchange(cb, nullptr);
    UIBase::OnCloseBtn(obj, e);
    if (done) done();
}
