#include "tests/content/Fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/adkit/OfflineAdKit.h"
#include "engine/core/World.h"
#include "engine/render/TextCache.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "tests/content/ContentScan.h"
#include "tests/content/Po.h"

namespace content {

namespace {

std::string Key(const PoEntry& e) { return e.context + "\4" + e.source; }

// A label as laid out: its box in canvas units and its font size.
struct Label {
    float w = 0, h = 0, fontSize = 0;
    bool found = false;
};

struct Nothing : eng::RewardVideoLoadListener,
                 eng::RewardVideoInteractionListener,
                 eng::BannerLoadListener,
                 eng::BannerInteractionListener {};

// The world the labels are looked up in: each layout instantiated once, and the ad kit's video and banner
// as a window shows them.
class Labels {
public:
    Labels() : res_(VELKARO_ASSET_DIR), world_(1) {
        RegisterAllComponents();
        eng::InstallEngineSystems(world_);
        world_.resources = &res_;
        world_.headless = false;  // the kit draws its overlay only in a window
        kit_ = std::make_unique<eng::OfflineAdKit>(world_);
        kit_->Initialise("fit", "Velkaro", {true});
        auto nothing = std::make_shared<Nothing>();
        kit_->LoadRewardVideo({"unit", "user", "scene", {}}, nothing);
        for (int i = 0; i < 70; ++i) world_.Step();
        kit_->ShowRewardVideo(nothing);
        kit_->LoadAndShowBanner({"banner", "scene", 600, 90}, nothing, nothing);
        world_.Step();
        canvas_ = world_.CreateObject("FitCanvas");
        canvas_->AddComponent<eng::Canvas>();
    }
    ~Labels() {
        world_.Clear();
        kit_.reset();
    }

    Label Find(const std::string& box) {
        auto cached = cache_.find(box);
        if (cached != cache_.end()) return cached->second;
        // "SCREEN PATH [WxH]": a size gives the screen's root the size its code sets (a hint's card).
        std::string spec = box, size;
        if (size_t last = spec.rfind(' '); last != std::string::npos && last > spec.find(' ')) {
            const std::string tail = spec.substr(last + 1);
            if (tail.find('x') != std::string::npos && tail.find_first_not_of("0123456789x") == std::string::npos) {
                size = tail;
                spec = spec.substr(0, last);
            }
        }
        const size_t space = spec.find(' ');
        const std::string screen = spec.substr(0, space),
                          path = space == std::string::npos ? "" : spec.substr(space + 1);
        eng::GameObject* root = nullptr;
        if (screen == eng::OfflineAdKit::kCanvasName) {
            root = world_.Find(screen);
        } else {
            auto made = roots_.find(screen + " " + size);
            if (made == roots_.end()) {
                eng::GameObject* obj = nullptr;
                try {
                    obj = res_.Instantiate(world_, "UI/" + screen, canvas_);
                } catch (const std::exception&) {
                }
                if (auto* rt = obj && !size.empty() ? obj->GetComponent<eng::RectTransform>() : nullptr)
                    rt->sizeDelta = {std::stof(size.substr(0, size.find('x'))),
                                     std::stof(size.substr(size.find('x') + 1))};
                made = roots_.emplace(screen + " " + size, obj).first;
            }
            root = made->second;
        }
        Label l;
        eng::GameObject* obj = root && !path.empty() ? root->Find(path) : root;
        // A template's hidden item (a gallery badge, a picker button) is what its copies show.
        const auto* text = obj ? obj->GetComponent<eng::Text>() : nullptr;
        const auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
        if (text && rt) {
            const eng::Rect r = rt->LocalRect();
            l = {r.w, r.h, text->fontSize, true};
        }
        return cache_[box] = l;
    }

private:
    eng::Resources res_;
    eng::World world_;
    std::unique_ptr<eng::OfflineAdKit> kit_;
    eng::GameObject* canvas_ = nullptr;
    std::map<std::string, eng::GameObject*> roots_;
    std::map<std::string, Label> cache_;
};

// A sentence's places filled as wide as they come: four digits.
std::string Filled(const std::string& text) { return eng::text::Fill(text, {"8888", "8888", "8888", "8888"}); }

}  // namespace

std::map<std::string, Texts> ShippedTexts() {
    std::map<std::string, Texts> out;
    std::string error;
    for (const auto& e : ReadPo(RepoDir() / "po" / "velkaro.pot", &error)) {
        std::vector<std::string> forms = {e.source};
        if (!e.sourcePlural.empty() && e.sourcePlural != e.source) forms.push_back(e.sourcePlural);
        out[eng::text::kSourceLanguage][Key(e)] = forms;
    }
    for (const auto& po : FilesUnder(RepoDir() / "po", {".po"}))
        for (const auto& e : ReadPo(po, &error))
            if (!e.obsolete) out[po.stem().string()][Key(e)] = e.translations;
    return out;
}

std::vector<Misfit> Misfits(const std::map<std::string, Texts>& languages, float textScale,
                            const std::vector<WindowSize>& windows) {
    std::vector<Misfit> out;
    std::string error;
    const auto pot = ReadPo(RepoDir() / "po" / "velkaro.pot", &error);
    if (!error.empty()) return {{"", "", "", "po/velkaro.pot", {0, 0}, error}};
    if (TTF_Init() != 0) return {{"", "", "", "", {0, 0}, std::string("SDL_ttf does not start: ") + TTF_GetError()}};
    struct TtfQuit {
        ~TtfQuit() { TTF_Quit(); }
    } quit;
    Labels labels;
    eng::TextCache cache(nullptr);
    for (const PoEntry& e : pot) {
        if (e.boxes.empty())
            out.push_back({"", e.source, "", "", {0, 0}, "names no box (a \"// box: SCREEN PATH\" comment)"});
        for (const std::string& box : e.boxes) {
            if (box.rfind('-', 0) == 0) continue;  // not a label of the game
            const Label l = labels.Find(box);
            if (!l.found) {
                out.push_back({"", e.source, "", box, {0, 0}, "no label there"});
                continue;
            }
            for (const auto& [language, texts] : languages) {
                auto it = texts.find(Key(e));
                if (it == texts.end()) continue;  // the catalogue test's to name
                for (const std::string& form : it->second)
                    for (const WindowSize& win : windows) {
                        const float k = std::min(float(win.width) / 1125.0f, float(win.height) / 2436.0f);
                        const int px = int(std::lround(l.fontSize * textScale * k));
                        const int boxW = int(std::floor(l.w * k + 0.5f)), boxH = int(std::floor(l.h * k + 0.5f));
                        const std::string shown = Filled(form);
                        const eng::TextCache::Fit fit = cache.FitIn(shown, px, boxW, boxH, 0);
                        if (!fit.fits)
                            out.push_back({language, e.source, shown, box, win,
                                           fit.px == 0 ? "the font does not open"
                                                       : "does not fit even at " + std::to_string(fit.px) + " of " +
                                                             std::to_string(px) + " px in " + std::to_string(boxW) +
                                                             "x" + std::to_string(boxH)});
                    }
            }
        }
    }
    return out;
}

std::string Describe(const std::vector<Misfit>& misfits) {
    std::string s;
    for (const Misfit& m : misfits)
        s += "[" + m.language + " " + std::to_string(m.window.width) + "x" + std::to_string(m.window.height) + "] " +
             m.box + ": \"" + (m.shown.empty() ? m.source : m.shown) + "\" " + m.why + "\n";
    return s;
}

}  // namespace content
