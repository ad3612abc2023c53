#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Layout.h"
#include "framework/SingleBase.h"
#include "screens/Hud.h"
#include "screens/UIBase.h"

/// Creates screens by name, reuses open ones, hands them out, closes them, and shows tips.
class UIManager : public SingleBase<UIManager> {
public:
    static constexpr std::string_view kName = "UIManager";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;

    eng::GameObject* canvasTf = nullptr;
    eng::GameObject* dynamicParentTf = nullptr;
    /// Open screens in creation order.
    std::vector<eng::Ref<UIBase>> uiList;

    /// Opens or re-shows the screen; nullptr (one logged error) when its template is missing.
    template <class T>
    T* ShowUI(const std::string& uiName) {
        UIBase* found = Find(uiName);
        T* screen = dynamic_cast<T*>(found);
        if (!screen) {
            eng::GameObject* obj = CreateScreenObject(uiName);
            if (!obj) return nullptr;
            screen = obj->AddComponent<T>();
            uiList.emplace_back(screen);
        } else if (screen->subscribed) {
            // Shown again while shown: take the handlers off so Show registers each of them once.
            screen->RemoveEvent();
            screen->subscribed = false;
        }
        screen->Show();
        return screen;
    }
    /// The open screen of that name as a T, or nullptr.
    template <class T>
    T* GetUI(const std::string& uiName) const {
        return dynamic_cast<T*>(Find(uiName));
    }
    /// The first open screen of that name (shown or hidden), or nullptr.
    UIBase* Find(const std::string& uiName) const;
    /// An open screen (shown or hidden) lies over the HUD and holds Escape (UIBase::CoversHud).
    bool AnyCoversHud() const;
    void HideUI(const std::string& uiName);
    void CloseUI(const std::string& uiName);
    void CloseAllUI();
    /// A line of text that rises and fades away within 1.2 s; a success shows green and springs in, a
    /// refusal shows red and shakes its head.
    void ShowTip(eng::text::Phrase msg, hud::TipKind kind = hud::TipKind::Info);
    /// As above, for a source text.
    void ShowTip(std::string_view source, hud::TipKind kind = hud::TipKind::Info) {
        ShowTip(eng::text::Say(source), kind);
    }
    /// A floating coloured text at a world position.
    void ShowTxt(const std::string& msg, eng::Color color, eng::Vec3 pos);
    /// A big word ("UI/Banner") centred on a world position: it springs in, rises a little and fades out
    /// within 0.9 s. Drawn over the screens open now.
    void ShowBanner(eng::text::Phrase text, eng::Color color, eng::Vec3 pos);
    /// Texts of the tips on screen now, oldest first (for the dump and tests).
    std::vector<std::string> TipsOnScreen() const;
    /// The tips on screen now, oldest first.
    std::vector<eng::GameObject*> TipObjects() const;
    /// Where a world point (world units) shows on the canvas (canvas units, centre origin), through the
    /// main camera; without a camera or canvas the coordinates are taken as they are.
    eng::Vec2 WorldToCanvas(eng::Vec3 pos) const;
    /// The board's cells on the canvas (canvas units); an empty rectangle when no board is laid out.
    eng::Rect BoardRect() const;
    /// Canvas units between the board's top edge and what stands in the lane above it.
    static constexpr float kLaneGap = 12;
    /// The lane above the board is `height` tall from its foot taken by a hint (0: free); tips stand above it.
    void ReserveLane(float height);
    /// Where the tip in `slot` (0: lowest) of height `h` stands while a board is laid out: in the lane
    /// above the board, over no piece, outline or prop button.
    eng::Vec2 TipPlace(int slot, float h) const;

private:
    /// Builds "UI/" + name as the last child of the canvas, named `name`; nullptr when missing.
    eng::GameObject* CreateScreenObject(const std::string& uiName);
    /// Builds a template under `parent`; nullptr with one logged error when it is missing or broken.
    eng::GameObject* Build(const std::string& path, eng::GameObject* parent);
    void PruneTips() const;
    /// Removes `obj` once `seconds` of world time have passed since now (counted as the routines
    /// count, so 1.2 s is exactly 72 steps).
    eng::Routine DestroyAfter(eng::Ref<eng::GameObject> obj, double seconds);

    struct ShownTip {
        eng::Ref<eng::GameObject> obj;
        int slot = 0;
        bool inLane = false;
    };
    mutable std::vector<ShownTip> tips_;
    float laneReserved_ = 0;
};
