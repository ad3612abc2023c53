#include "tests/content/Fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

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

// A label as laid out: its box in canvas units, its font size and whether the player's text size
// applies to it; its layout's text.
struct Label {
    float w = 0, h = 0, fontSize = 0;
    bool follows = false;
    bool found = false;
    std::string text;
};

// The screens whose code makes their root taller by the player's text size, so that they hold as many
// lines at every size (UIManager's tips, Teacher's hints).
const std::set<std::string> kGrowingScreens = {"TipUI", "HintUI"};

// A box without the root size it may name ("HintUI Text 760x330" is "HintUI Text").
std::string Unsized(const std::string& box) {
    const size_t last = box.rfind(' ');
    if (last == std::string::npos || last <= box.find(' ')) return box;
    const std::string tail = box.substr(last + 1);
    return tail.find('x') != std::string::npos && tail.find_first_not_of("0123456789x") == std::string::npos
               ? box.substr(0, last)
               : box;
}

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

    // The label at `box` with the player's text size `textScale`: the tips' code makes their boxes
    // taller by it (kGrowingScreens).
    Label Find(const std::string& box, float textScale = 1.0f) {
        const std::string key = box + " " + std::to_string(textScale);
        auto cached = cache_.find(key);
        if (cached != cache_.end()) return cached->second;
        // "SCREEN PATH [WxH]": a size gives the screen's root the size its code sets (a hint's card).
        const std::string named = Unsized(box), size = named.size() < box.size() ? box.substr(named.size() + 1) : "";
        const size_t space = named.find(' ');
        const std::string screen = named.substr(0, space),
                          path = space == std::string::npos ? "" : named.substr(space + 1);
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
        auto* rootRt = root && textScale != 1.0f && kGrowingScreens.count(screen)
                           ? root->GetComponent<eng::RectTransform>()
                           : nullptr;
        const eng::Vec2 laidOut = rootRt ? rootRt->sizeDelta : eng::Vec2{};
        if (rootRt) rootRt->sizeDelta.y *= textScale;
        // A template's hidden item (a gallery badge, a picker button) is what its copies show.
        const Label l = Of(root && !path.empty() ? root->Find(path) : root);
        if (rootRt) rootRt->sizeDelta = laidOut;
        return cache_[key] = l;
    }

    // Every label of every layout and of the ad kit's overlay, by box ("SCREEN PATH").
    std::map<std::string, Label> All() {
        std::map<std::string, Label> out;
        for (const auto& file : FilesUnder(AssetDir() / "UI", {".json"})) {
            const std::string screen = file.stem().string();
            Find(screen);
            Walk(screen, "", roots_[screen + " "], out);
        }
        Walk(eng::OfflineAdKit::kCanvasName, "", world_.Find(eng::OfflineAdKit::kCanvasName), out);
        return out;
    }

private:
    static Label Of(const eng::GameObject* obj) {
        const auto* text = obj ? obj->GetComponent<eng::Text>() : nullptr;
        const auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
        if (!text || !rt) return {};
        const eng::Rect r = rt->LocalRect();
        return {r.w, r.h, text->fontSize, text->followsTextSize, true, text->text};
    }
    static void Walk(const std::string& screen, const std::string& path, const eng::GameObject* obj,
                     std::map<std::string, Label>& out) {
        if (!obj) return;
        if (Label l = Of(obj); l.found) out[path.empty() ? screen : screen + " " + path] = l;
        for (const eng::GameObject* child : obj->Children())
            Walk(screen, path.empty() ? child->Name() : path + "/" + child->Name(), child, out);
    }

    eng::Resources res_;
    eng::World world_;
    std::unique_ptr<eng::OfflineAdKit> kit_;
    eng::GameObject* canvas_ = nullptr;
    std::map<std::string, eng::GameObject*> roots_;
    std::map<std::string, Label> cache_;
};

// One text of a label drawn at a window: the size asked for and how it fits its box there.
struct Drawn {
    int px = 0, boxW = 0, boxH = 0;
    eng::TextCache::Fit fit;
};
Drawn Draw(eng::TextCache& cache, const Label& l, float textScale, const WindowSize& win, const std::string& shown) {
    // The canvas's scale at the window (its reference size is 1125x2436), as the renderer takes it.
    const float k = std::min(float(win.width) / 1125.0f, float(win.height) / 2436.0f);
    Drawn d;
    d.px = int(std::lround(l.fontSize * (l.follows ? textScale : 1.0f) * k));
    d.boxW = int(std::floor(l.w * k + 0.5f));
    d.boxH = int(std::floor(l.h * k + 0.5f));
    d.fit = cache.FitIn(shown, d.px, d.boxW, d.boxH, 0);
    return d;
}

// The height of the ink of the font's "H" at `px` pixels per em; 0 without the font.
int CapHeight(eng::TextCache& cache, int px) {
    TTF_Font* font = px > 0 ? cache.Font(px) : nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &maxY, &advance) != 0) return 0;
    return maxY - minY;
}

// The height of a drawn text's ink, from the top of its highest glyph on its first line to the foot of
// its lowest on its last; 0 without the font.
int InkHeight(eng::TextCache& cache, const std::string& shown, const Drawn& d) {
    TTF_Font* font = cache.Font(d.fit.px);
    const eng::TextCache::Layout* layout = cache.Get(shown, d.fit.px, d.boxW, 0);
    if (!font || !layout || layout->lines.empty()) return 0;
    int top = 0, foot = 0;
    for (const CodePoint& c : DecodeUtf8(layout->plain)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (c.value <= ' ' || TTF_GlyphMetrics32(font, c.value, &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
        top = std::max(top, maxY);
        foot = std::min(foot, minY);
    }
    return top - foot + int(layout->lines.size() - 1) * layout->lineSkip;
}

// SDL_ttf started for a measurement, and stopped after it.
struct Ttf {
    Ttf() : error(TTF_Init() != 0 ? std::string("SDL_ttf does not start: ") + TTF_GetError() : "") {}
    ~Ttf() {
        if (error.empty()) TTF_Quit();
    }
    std::string error;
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
    const Ttf ttf;
    if (!ttf.error.empty()) return {{"", "", "", "", {0, 0}, ttf.error}};
    Labels labels;
    eng::TextCache cache(nullptr);
    for (const PoEntry& e : pot) {
        if (e.boxes.empty())
            out.push_back({"", e.source, "", "", {0, 0}, "names no box (a \"// box: SCREEN PATH\" comment)"});
        for (const std::string& box : e.boxes) {
            if (box.rfind('-', 0) == 0) continue;  // not a label of the game
            const Label l = labels.Find(box, textScale);
            if (!l.found) {
                out.push_back({"", e.source, "", box, {0, 0}, "no label there"});
                continue;
            }
            if (textScale != 1.0f && !l.follows) continue;  // the player's text size leaves it as it is
            for (const auto& [language, texts] : languages) {
                auto it = texts.find(Key(e));
                if (it == texts.end()) continue;  // the catalogue test's to name
                for (const std::string& form : it->second)
                    for (const WindowSize& win : windows) {
                        const std::string shown = Filled(form);
                        const Drawn d = Draw(cache, l, textScale, win, shown);
                        if (!d.fit.fits) {
                            out.push_back({language, e.source, shown, box, win,
                                           d.fit.px == 0 ? "the font does not open"
                                                         : "does not fit even at " + std::to_string(d.fit.px) + " of " +
                                                               std::to_string(d.px) + " px in " +
                                                               std::to_string(d.boxW) + "x" + std::to_string(d.boxH)});
                        } else if (const int tall = InkHeight(cache, shown, d); textScale != 1.0f && tall > d.boxH) {
                            // A box made for one line may hold a line taller than itself at the layouts' own
                            // size; a larger text must not reach out of it.
                            out.push_back({language, e.source, shown, box, win,
                                           "stands " + std::to_string(tall) + " px tall at " +
                                               std::to_string(d.fit.px) + " px in " + std::to_string(d.boxW) + "x" +
                                               std::to_string(d.boxH)});
                        }
                    }
            }
        }
    }
    return out;
}

std::vector<DrawnSize> DrawnSizes(const std::map<std::string, Texts>& languages, float textScale,
                                  const std::vector<WindowSize>& windows) {
    std::vector<DrawnSize> out;
    std::string error;
    const auto pot = ReadPo(RepoDir() / "po" / "velkaro.pot", &error);
    const Ttf ttf;
    if (!error.empty() || !ttf.error.empty()) return {};
    Labels labels;
    eng::TextCache cache(nullptr);
    auto add = [&](const std::string& language, const std::string& shown, const std::string& box, const Label& l) {
        for (const WindowSize& win : windows) {
            const Drawn d = Draw(cache, l, textScale, win, shown);
            out.push_back({language, shown, box, win, d.fit.px, CapHeight(cache, d.fit.px)});
        }
    };
    std::set<std::string> named;
    for (const PoEntry& e : pot)
        for (const std::string& box : e.boxes) {
            if (box.rfind('-', 0) == 0) continue;
            named.insert(Unsized(box));
            const Label l = labels.Find(box, textScale);
            if (!l.found) continue;  // the fit test names it
            for (const auto& [language, texts] : languages)
                if (auto it = texts.find(Key(e)); it != texts.end())
                    for (const std::string& form : it->second) add(language, Filled(form), box, l);
        }
    for (const auto& [box, l] : labels.All())
        if (!named.count(box)) add("", l.text.empty() ? "8888" : l.text, box, l);
    return out;
}

std::vector<DrawnSize> DrawnSizesIn(const std::string& box, const std::vector<std::string>& shown,
                                    const WindowSize& window) {
    const Ttf ttf;
    if (!ttf.error.empty()) return {};
    Labels labels;
    eng::TextCache cache(nullptr);
    const Label l = labels.Find(box);
    std::vector<DrawnSize> out;
    if (l.found)
        for (const std::string& text : shown) {
            const Drawn d = Draw(cache, l, 1.0f, window, text);
            out.push_back({"", text, box, window, d.fit.px, CapHeight(cache, d.fit.px)});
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
