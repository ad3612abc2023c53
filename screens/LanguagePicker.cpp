/*
 * Clones a template child once per shipped language, lays the copies out in a centred row and
 * recolours them whenever the text generation moves on. Each copy's object name is its language
 * code, and that name is what later tells the current button from the others. Attach builds the
 * whole piece from its prefab, and Buttons hands the copies to a screen for focus.
 */
#include "screens/LanguagePicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "framework/Language.h"

namespace {
constexpr float kGap = 20;
}

void LanguagePicker::Awake() {
    eng::GameObject* item = gameObject().Find("item");
    if (!item || !world().resources) return;
    const std::vector<std::string> codes = language::Shipped(*world().resources);
    auto* rt = gameObject().GetComponent<eng::RectTransform>();
    auto* itemRt = item->GetComponent<eng::RectTransform>();
    const float w = itemRt ? itemRt->sizeDelta.x : 260;
    const float total = float(codes.size()) * w + float(codes.size() - 1) * kGap;
    if (rt) rt->sizeDelta.x = total;
    // Positions are measured from the row's centre. Two codes with a width of 260 give a total of
    // 540, so the buttons stand at -270 + 130 = -140 and at +140.
    for (size_t i = 0; i < codes.size(); ++i) {
        eng::GameObject* b = world().resources->Clone(world(), *item, &gameObject());
        b->SetName(codes[i]);
        b->SetActive(true);
        if (auto* brt = b->GetComponent<eng::RectTransform>())
            brt->anchoredPosition = {-total / 2 + w / 2 + float(i) * (w + kGap), 0};
        // Each language named in itself, whatever the language in force.
        if (eng::GameObject* label = b->Find("Text"))
            if (auto* t = label->GetComponent<eng::Text>()) t->text = language::OwnName(codes[i], *world().resources);
        if (auto* button = b->GetComponent<eng::Button>()) {
            eng::World* in = &world();
            // The code is copied into the listener because the list it comes from ends with Awake.
            button->AddListener([in, code = codes[i]] { language::Pick(*in, code); });
        }
    }
    Mark();
}

void LanguagePicker::Update(float) {
    if (marked_ != eng::text::Generation()) Mark();
}

// The same test as in Update, so it turns false as soon as Mark has stored the current generation.
bool LanguagePicker::Busy() const { return marked_ != eng::text::Generation(); }

void LanguagePicker::Mark() {
    marked_ = eng::text::Generation();
    for (eng::GameObject* b : gameObject().Children()) {
        // The template stays among the children beside its copies and is no language, so it is
        // passed over here and in Buttons.
        if (b->Name() == "item") continue;
        const bool current = b->Name() == eng::text::Language();
        if (auto* img = b->GetComponent<eng::Image>())
            img->color = current ? eng::Color::White() : eng::Color{0.62f, 0.62f, 0.66f, 1};
        if (eng::GameObject* label = b->Find("Text"))
            if (auto* t = label->GetComponent<eng::Text>())
                t->color = current ? eng::Color{0.23f, 0.14f, 0.06f, 1} : eng::Color{0.2f, 0.18f, 0.2f, 1};
    }
}

LanguagePicker* LanguagePicker::Attach(eng::World& w, eng::GameObject* parent, eng::Vec2 at) {
    if (!parent || !w.resources) return nullptr;
    eng::GameObject* obj = w.resources->Instantiate(w, "UI/LanguagePicker", parent);
    if (!obj) return nullptr;
    obj->SetName("language");
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) rt->anchoredPosition = at;
    return obj->GetComponent<LanguagePicker>();
}

std::vector<eng::GameObject*> LanguagePicker::Buttons() const {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* b : gameObject().Children())
        if (b->Name() != "item") out.push_back(b);
    return out;
}
