// Every asset the templates, the data tables and the code name must be in the tree and readable:
// the game only finds a missing one when a player reaches it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "app/GameSession.h"
#include "engine/res/Resources.h"
#include "tests/content/ContentScan.h"

namespace {

using namespace content;

// Where each missing path was named, reported as one line per path.
class Missing {
public:
    // `what` is the default description of the expected asset, used for each path whose first Add
    // gives none of its own.
    explicit Missing(std::string what) : what_(std::move(what)) {}
    // `what` overrides the kind of asset expected for this path, when it is the first to name it.
    void Add(const std::string& path, const std::string& where, const std::string& what = "") {
        // try_emplace leaves an existing entry alone, so the description set by the first caller
        // stays while later callers only add their places.
        auto [it, added] = places_.try_emplace(path);
        if (added) it->second.what = what.empty() ? what_ : what;
        auto& w = it->second.where;
        // The same place can name a path several times, for instance two frames of one clip; it is
        // listed once. The linear search keeps the places in the order they were found, which a
        // set would not.
        if (std::find(w.begin(), w.end(), where) == w.end()) w.push_back(where);
    }
    void ReportInto(Problems& problems) const {
        for (const auto& [path, entry] : places_) {
            std::string line = "\"" + path + "\": no " + entry.what + ", named by ";
            const auto& where = entry.where;
            // At most four places are written out, so a path named in many templates still gives a
            // readable line: with six places it ends "a, b, c, d and 2 more".
            for (size_t k = 0; k < where.size() && k < 4; ++k) line += (k ? ", " : "") + where[k];
            if (where.size() > 4) line += " and " + std::to_string(where.size() - 4) + " more";
            problems.Add(line);
        }
    }

private:
    struct Entry {
        std::string what;
        std::vector<std::string> where;
    };
    std::string what_;
    // Keyed by path, so the report comes out sorted whatever order the checks ran in.
    std::map<std::string, Entry> places_;
};

// What a path named in the code must resolve to.
enum class Kind { Template, TemplateOrPicture, Picture, Sound, Table };
struct CodePath {
    Kind kind;
    std::string path, where;
};

// Functions whose first argument names an asset under a folder.
const std::map<std::string, std::pair<std::string, Kind>>& NamingCalls() {
    // The key is compared with the callee exactly as the source spells it. The folder is put
    // before the literal: "btn" given to PlaySound becomes "Sounds/btn" and is looked up as a
    // sound. A new function that takes a bare asset name needs a row here, or its literals go
    // unchecked.
    static const std::map<std::string, std::pair<std::string, Kind>> calls = {
        {"PlaEffect", {"Sounds/", Kind::Sound}},     {"PlaySound", {"Sounds/", Kind::Sound}},
        {"Sound", {"Sounds/", Kind::Sound}},         {"PlayBGM", {"Sounds/", Kind::Sound}},
        {"CreateModel", {"Model/", Kind::Template}}, {"CreateEffect", {"Model/", Kind::Template}},
        {"ShowUI", {"UI/", Kind::Template}},         {"GetUI", {"UI/", Kind::Template}},
        {"CloseUI", {"UI/", Kind::Template}},
    };
    return calls;
}

// The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8 text can
// be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
bool IsName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar); }

// "Icon/shitou": a known asset folder, then a path that does not end in a separator.
bool IsResourcePath(std::string_view s, std::string* folder) {
    // std::less<> lets the set be searched with a string_view without building a string for every
    // literal.
    static const std::set<std::string, std::less<>> folders = {
        "Model", "UI", "World", "Icon", "Board", "Effect", "Scene", "Knight", "Boss", "icon_block", "Sounds", "Data"};
    const size_t slash = s.find('/');
    if (slash == std::string_view::npos || !folders.count(s.substr(0, slash))) return false;
    const std::string_view rest = s.substr(slash + 1);
    // The last character must belong to a name, so "Icon/", "Icon/a." and "Icon/a-" are taken for
    // prefixes or prose, not for assets. For "Icon/shitou" the slash is at 4 and the rest is
    // "shitou", which passes.
    if (rest.empty() || !IsNameChar(rest.back()) || rest.back() == '-') return false;
    for (char c : rest)
        if (!IsNameChar(c) && c != '/' && c != '.') return false;
    *folder = std::string(s.substr(0, slash));
    return true;
}

// Paths named in the game's sources: complete resource paths written as literals, and literal
// names given to the calls above. A literal the code extends with `+` is only a prefix.
std::vector<CodePath> CodePaths() {
    std::vector<CodePath> out;
    for (auto& src : GameSourceLiterals()) {
        const Literal& lit = src.literal;
        // A continued literal is not the whole path, so looking it up would report an asset that
        // nobody asks for.
        if (lit.continued) continue;
        std::string folder;
        if (IsResourcePath(lit.value, &folder)) {
            // The folder decides what the path must resolve to; folders not listed here hold
            // pictures.
            const Kind kind = folder == "Model" || folder == "World" ? Kind::Template
                              : folder == "UI"                       ? Kind::TemplateOrPicture
                              : folder == "Sounds"                   ? Kind::Sound
                              : folder == "Data"                     ? Kind::Table
                                                                     : Kind::Picture;
            out.push_back({kind, lit.value, src.where});
        } else if (auto call = NamingCalls().find(lit.callee); call != NamingCalls().end() && IsName(lit.value)) {
            // Reached only when the literal is not a full path already. IsName also refuses a
            // slash, so a folder is not put before a value that has one: "Model/block" given to
            // CreateModel is taken by the branch above.
            out.push_back({call->second.second, call->second.first + lit.value, src.where + " " + lit.callee});
        }
    }
    return out;
}

std::string Where(const TemplateFile& t, const std::string& objectPath, const std::string& field) {
    return Rel(t.file) + " " + objectPath + " " + field;
}

eng::Resources& Res() {
    // Built on first use and shared by all the tests in this file, so each lookup goes through the
    // game's own path resolution instead of a copy of its rules.
    static eng::Resources res(VELKARO_ASSET_DIR);
    return res;
}
// Paths are named without an extension; the list holds the ones accepted for this kind of asset.
bool IsSprite(const std::string& path) { return Res().Resolve(path, {".svg", ".png"}).has_value(); }
bool IsTemplate(const std::string& path) { return Res().Resolve(path, {".json"}).has_value(); }
bool IsSound(const std::string& path) { return Res().Resolve(path, {".wav", ".ogg"}).has_value(); }

TEST(Templates, EveryJsonAssetParses) {
    Problems problems;
    for (const auto& t : Templates())
        if (!t.ok) problems.Add(Rel(t.file) + ": " + t.error);
    // An enemy file must hold an object at its top level; when the parser left no error of its
    // own, the wrong top level is the reason given.
    for (const auto& e : EnemyFiles())
        if (!e.doc.is_object())
            problems.Add(Rel(e.file) + ": " + (e.error.empty() ? "the top level is not an object" : e.error));
    // Any other JSON the game loads (ads settings and the like).
    for (const auto& file : FilesUnder(AssetDir() / "Data", {".json"})) {
        // These files are already checked through EnemyFiles above; parsing them again would
        // report each fault twice.
        if (file.parent_path().filename() == "enemyData") continue;
        try {
            // A file that cannot be read becomes empty text, which is not valid JSON, so it lands
            // in the catch below and is reported too.
            const auto parsed = nlohmann::json::parse(ReadFile(file).value_or(""));
            (void)parsed;
        } catch (const nlohmann::json::exception& ex) {
            problems.Add(Rel(file) + ": " + ex.what());
        }
    }
    // Without this a wrong asset folder would leave the loops nothing to check and the test would
    // pass.
    EXPECT_FALSE(Templates().empty()) << "no templates under " << AssetDir();
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

TEST(Templates, EveryComponentTypeIsRegistered) {
    // Must run before the walk: Has looks in the registry this fills, and an empty one would
    // report every type.
    RegisterAllComponents();
    Problems problems;
    for (const auto& t : Templates()) {
        if (!t.ok) continue;
        WalkComponents(t.doc, [&](const nlohmann::json& c, const std::string& path, size_t k) {
            const std::string where = Where(t, path, "component #" + std::to_string(k));
            // For a component that is not an object, `type` is only a placeholder; the test below
            // checks is_object first and so does not dereference it.
            auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string())
                problems.Add(where + ": no \"type\"");
            else if (!eng::ComponentRegistry::Get().Has(type->get<std::string>()))
                problems.Add(where + ": type \"" + type->get<std::string>() + "\" is not registered");
        });
    }
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

// Nested templates exist and do not nest into themselves; animator states name clips they have.
TEST(Templates, NestedTemplatesAndAnimatorStatesResolve) {
    Problems problems;
    Missing missing("template (assets/<path>.json)");
    // Filled during the walk over all the templates and read only afterwards, since a loop can
    // pass through files in any order.
    std::map<std::string, std::set<std::string>> nests;  // template -> templates it nests
    for (const auto& t : Templates()) {
        if (!t.ok) continue;
        WalkNodes(t.doc, [&](const nlohmann::json& node, const std::string& path) {
            auto it = node.find("template");
            if (it == node.end()) return;
            if (!it->is_string()) {
                problems.Add(Where(t, path, "\"template\"") + " is not a string");
                return;
            }
            const std::string inner = it->get<std::string>();
            // Recorded even if the template is missing; it then has no nests of its own, and the
            // loop search simply ends there.
            nests[t.path].insert(inner);
            if (!IsTemplate(inner)) missing.Add(inner, Where(t, path, "\"template\""));
        });
        WalkComponents(t.doc, [&](const nlohmann::json& c, const std::string& path, size_t) {
            if (!c.is_object() || StringField(c, "type") != "Animator") return;
            // Clips are gathered before the states because a state's value must be the name of a
            // clip in the same component.
            std::set<std::string> clips;
            if (auto cl = c.find("clips"); cl != c.end() && cl->is_array())
                for (const auto& clip : *cl)
                    if (clip.is_object() && clip.contains("name") && clip["name"].is_string())
                        clips.insert(clip["name"].get<std::string>());
            std::map<std::string, std::string> states;
            if (auto st = c.find("states"); st != c.end() && st->is_object())
                for (auto s = st->begin(); s != st->end(); ++s) {
                    // A state that fails here is not added to `states`, so a default that points
                    // to it is reported as well, unless a clip has that name.
                    if (!s.value().is_string() || !clips.count(s.value().get<std::string>()))
                        problems.Add(Where(t, path, "Animator") + ": state \"" + s.key() + "\" names no clip (" +
                                     s.value().dump() + ")");
                    else
                        states[s.key()] = s.value().get<std::string>();
                }
            if (auto d = c.find("default"); d != c.end()) {
                // A default that is not a string is dumped to text so that the message can show
                // it.
                const std::string state = d->is_string() ? d->get<std::string>() : d->dump();
                // The default may name a state or a clip directly.
                if (!states.count(state) && !clips.count(state))
                    problems.Add(Where(t, path, "Animator") + ": default state \"" + state + "\" has no clip");
            }
        });
    }
    // A template that reaches itself through its nests never finishes building.
    std::set<std::string> reported;
    // Looking up nests[...] below can insert an empty set for a template that nests nothing.
    // Inserting into a std::map leaves its iterators and references valid, so this loop and the
    // inner one can go on.
    for (const auto& [start, _] : nests) {
        // Each item on the stack is a whole chain from `start`, not just its last template, so
        // that the loop can be printed in order.
        std::vector<std::vector<std::string>> stack{{start}};
        // A template is followed only once for each start. That also ends the search when it
        // enters a loop that does not contain `start`; such a loop is found when one of its own
        // members is the start.
        std::set<std::string> seen;
        while (!stack.empty()) {
            auto chain = stack.back();
            stack.pop_back();
            for (const auto& next : nests[chain.back()]) {
                // With A nesting B and B nesting A, start A takes the chain {A}, pushes {A, B},
                // then meets A again and prints "A -> B -> A".
                if (next == start) {
                    std::string cycle;
                    for (const auto& c : chain) cycle += c + " -> ";
                    // One report per loop, whichever member it was found from.
                    std::set<std::string> members(chain.begin(), chain.end());
                    // The members come from a sorted set, so the same loop found from B gives the
                    // same key "A\nB\n" and is not reported again. The newline keeps joined names
                    // apart.
                    std::string key;
                    for (const auto& m : members) key += m + "\n";
                    if (reported.insert(key).second) problems.Add("templates nest in a loop: " + cycle + start);
                } else if (seen.insert(next).second) {
                    auto longer = chain;
                    longer.push_back(next);
                    stack.push_back(std::move(longer));
                }
            }
        }
    }
    missing.ReportInto(problems);
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

TEST(Templates, TemplatesTheCodeNamesExist) {
    Problems problems;
    Missing missing("template (assets/<path>.json)");
    auto need = [&](const std::string& path, const std::string& why) {
        if (!IsTemplate(path)) missing.Add(path, why);
    };
    // Names the code uses but that the scan of literals need not find, for example because they
    // are put together at run time; they are kept by hand and must follow the code.
    for (const char* m : {"block", "hit", "boom", "fireButtle", "shitou"}) need(std::string("Model/") + m, "the code");
    const auto bosses = BossNames();
    // An empty list would make the loop below check nothing, so it is a problem in itself.
    if (bosses.empty()) problems.Add("no boss definition with a \"Name\" under assets/Data/enemyData");
    for (const auto& b : bosses) need("Model/" + b, "the boss definition " + b + " (Model/<Name>)");
    std::string upgradeError;
    for (const auto& r : UpgradeResources(&upgradeError)) need("Model/" + r, "assets/Data/upgrade.txt Resources");
    // Read only after the loop, because the call in the loop's header is what sets it.
    if (!upgradeError.empty()) problems.Add(upgradeError);
    for (const char* ui :
         {"LoginUI", "MsgUI", "MainUI", "ControllerUI", "SetUI", "WinUI", "LossUI", "PericycleUI", "TipUI", "HpTxt"})
        need(std::string("UI/") + ui, "the screens (UI/<name>)");
    for (const char* w : {"Canvas", "DynamicCanvas", "Camera", "Scene", "Managers"})
        need(std::string("World/") + w, "BuildGameWorld");
    // Pictures and sounds found by the same scan are left to the Sprites and Sounds tests.
    for (const auto& cp : CodePaths()) {
        if (cp.kind == Kind::Template) need(cp.path, cp.where);
        // "UI/..." names a screen template or a UI picture.
        if (cp.kind == Kind::TemplateOrPicture && !IsTemplate(cp.path) && !IsSprite(cp.path))
            missing.Add(cp.path, cp.where, "template or picture");
        // A table path may also name a folder, as Data/enemyData is one, so a directory is
        // accepted when no file resolves.
        if (cp.kind == Kind::Table && !Res().Resolve(cp.path, {".txt", ".tsv", ".json"}) &&
            !fs::is_directory(AssetDir() / cp.path))
            missing.Add(cp.path, cp.where, "table (assets/<path>.txt, .tsv, .json or folder)");
    }
    missing.ReportInto(problems);
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

TEST(Sprites, EverySpriteNamedResolves) {
    Problems problems;
    Missing missing("picture (assets/<path>.svg or .png)");
    // Takes the raw JSON value, so a sprite or frame of the wrong type becomes a problem here
    // instead of an exception that ends the test.
    auto need = [&](const nlohmann::json& value, const std::string& where) {
        if (!value.is_string()) {
            problems.Add(where + " is not a string: " + value.dump());
            return;
        }
        const std::string path = value.get<std::string>();
        // An empty path is accepted as "no picture".
        if (!path.empty() && !IsSprite(path)) missing.Add(path, where);
    };
    for (const auto& t : Templates()) {
        if (!t.ok) continue;
        WalkComponents(t.doc, [&](const nlohmann::json& c, const std::string& path, size_t) {
            if (!c.is_object()) return;
            const std::string type = StringField(c, "type");
            // A component without a "sprite" key is fine; only a value that is present is checked.
            if ((type == "SpriteRenderer" || type == "Image") && c.contains("sprite"))
                need(c["sprite"], Where(t, path, type + " sprite"));
            // From here on only animators with a clip array matter; each frame in it is a picture
            // path of its own.
            if (type != "Animator" || !c.contains("clips") || !c["clips"].is_array()) return;
            for (const auto& clip : c["clips"]) {
                if (!clip.is_object() || !clip.contains("frames")) continue;
                const std::string where = Where(t, path, "Animator clip " + StringField(clip, "name", "?") + " frames");
                if (!clip["frames"].is_array()) {
                    problems.Add(where + " is not an array");
                    continue;
                }
                for (const auto& f : clip["frames"]) need(f, where);
            }
        });
    }
    need("Icon/shitou", "the board (rock cells)");
    // Checks Icon/powerIcon1 to Icon/powerIcon4; the range has to grow with the props.
    for (int i = 1; i <= 4; ++i) need("Icon/powerIcon" + std::to_string(i), "the props (Icon/powerIcon<N>)");
    for (const char* b : {"T", "I", "O", "Z", "L", "Z_Mirror", "L_Mirror"})
        need(std::string("icon_block/Block_") + b, "the next-piece preview (icon_block/Block_<shape>)");
    for (const auto& b : BossNames()) need("Icon/" + b, "the boss definition " + b + " (Icon/<Name>)");
    std::string upgradeError;
    // The error text is not reported here, since TemplatesTheCodeNamesExist already reports it for
    // the same table.
    for (const auto& r : UpgradeResources(&upgradeError)) need("Icon/" + r, "assets/Data/upgrade.txt Resources");
    for (const auto& cp : CodePaths())
        if (cp.kind == Kind::Picture) need(cp.path, cp.where);
    missing.ReportInto(problems);
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

TEST(Sounds, EverySoundNamedResolvesAndDecodes) {
    Problems problems;
    Missing missing("sound (assets/<path>.wav or .ogg)");
    auto need = [&](const std::string& path, const std::string& where) {
        if (!IsSound(path)) missing.Add(path, where);
    };
    for (const char* s : {"mark_02", "puzzle_token_match_1", "swish_4", "qubodup-megaswosh2", "explodemini", "fireball",
                          "fast_simple_chop", "dodge", "purchase_item", "btn", "pop", "bgm2", "login"})
        need(std::string("Sounds/") + s, "the game's sound list");
    for (const auto& t : Templates()) {
        if (!t.ok) continue;
        WalkComponents(t.doc, [&](const nlohmann::json& c, const std::string& path, size_t) {
            // An AudioSource may have no clip, or an empty one; neither counts as missing.
            if (!c.is_object() || StringField(c, "type") != "AudioSource" || !c.contains("clip")) return;
            if (!c["clip"].is_string())
                problems.Add(Where(t, path, "AudioSource clip") + " is not a string");
            else if (!c["clip"].get<std::string>().empty())
                need(c["clip"].get<std::string>(), Where(t, path, "AudioSource clip"));
        });
    }
    // Enemy files that are not objects are skipped, as EveryJsonAssetParses reports them. "Bgm" is
    // a bare name, so the Sounds folder is put before it.
    for (const auto& e : EnemyFiles())
        if (e.doc.is_object() && e.doc.contains("Bgm")) {
            if (e.doc["Bgm"].is_string())
                need("Sounds/" + e.doc["Bgm"].get<std::string>(), Rel(e.file) + " Bgm");
            else
                problems.Add(Rel(e.file) + " Bgm is not a string");
        }
    for (const auto& cp : CodePaths())
        if (cp.kind == Kind::Sound) need(cp.path, cp.where);
    missing.ReportInto(problems);
    // This goes over the files themselves, named or not, so a broken sound is found even when
    // nothing refers to it yet.
    for (const auto& file : FilesUnder(AssetDir() / "Sounds", {".wav", ".ogg"})) {
        std::string error;
        const auto sound = DecodeSound(file, &error);
        if (!sound)
            problems.Add(Rel(file) + " does not decode: " + error);
        else if (sound->samples.empty())
            problems.Add(Rel(file) + " holds no samples");
        auto twin = file;  // the game would take the WAV and never play the other
        // replace_extension changes `twin` in place and runs only for an .ogg, so by the time the
        // message is made `twin` is the path of the WAV.
        if (file.extension() == ".ogg" && fs::exists(twin.replace_extension(".wav")))
            problems.Add(Rel(file) + " is shadowed by " + Rel(twin));
    }
    EXPECT_TRUE(problems.empty()) << problems.Report();
}

// nanosvg (SDL2_image's SVG reader) skips these elements without a word, so the picture loads
// with parts of it missing.
std::vector<std::string> UnsupportedSvgElements(std::string_view svg) {
    std::vector<std::string> found;
    for (const char* el :
         {"use", "text", "style", "image", "pattern", "clipPath", "mask", "filter", "symbol", "foreignObject"}) {
        const std::string open = std::string("<") + el;
        // Going on from at + 1 after a longer name matters: the file may hold "<textPath" first
        // and a real "<text" later.
        for (size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1)) {
            const char next = at + open.size() < svg.size() ? svg[at + open.size()] : '\0';
            // The character after the name must end it. "<text>" and "<text x=" count, while
            // "<textPath" has a 'P' there and does not. At the end of the text the '\0' matches
            // none of these, so a cut-off tag is not counted.
            if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next))) {
                found.push_back(el);
                break;
            }
        }
    }
    return found;
}

TEST(Pictures, EverySvgAndPngRasterizes) {
    Problems problems;
    const auto files = FilesUnder(AssetDir(), {".svg", ".png"});
    // Every picture in the tree is loaded, whether or not anything names it. Each failure ends the
    // work on that picture only, so one run lists them all.
    for (const auto& file : files) {
        if (file.extension() == ".svg") {
            const std::string text = ReadFile(file).value_or("");
            const auto found = UnsupportedSvgElements(text);
            for (const auto& el : found) problems.Add(Rel(file) + ": nanosvg does not draw <" + el + ">");
        }
        SDL_Surface* surf = IMG_Load(file.string().c_str());
        if (!surf) {
            problems.Add(Rel(file) + " does not load: " + IMG_GetError());
            continue;
        }
        // A surface without area has no pixels to look at, so it is reported and freed before the
        // conversion.
        if (surf->w <= 0 || surf->h <= 0) {
            problems.Add(Rel(file) + " rasterizes to " + std::to_string(surf->w) + "x" + std::to_string(surf->h));
            SDL_FreeSurface(surf);
            continue;
        }
        // A picture that comes out fully transparent is one the reader could not draw.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
        // The converted copy has its own pixels, so the loaded surface can go at once, also when
        // the conversion failed.
        SDL_FreeSurface(surf);
        if (!rgba) {
            problems.Add(Rel(file) + " does not convert to RGBA: " + SDL_GetError());
            continue;
        }
        // One pixel with a nonzero alpha is enough; the flag stops both loops there, so only an
        // empty picture is read to the end.
        bool drawn = false;
        for (int y = 0; y < rgba->h && !drawn; ++y) {
            // Rows are stepped by the pitch, which can be larger than four bytes times the width.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, so the alpha of
            // pixel x is at 4 * x + 3: byte 11 for x = 2.
            for (int x = 0; x < rgba->w && !drawn; ++x) drawn = row[4 * x + 3] != 0;
        }
        if (!drawn) problems.Add(Rel(file) + " rasterizes to a fully transparent picture");
        SDL_FreeSurface(rgba);
    }
    // Guards against a pass with nothing checked when the asset folder is wrong or empty.
    EXPECT_FALSE(files.empty()) << "no pictures under " << AssetDir();
    EXPECT_TRUE(problems.empty()) << files.size() << " pictures checked; " << problems.Report();
}

}  // namespace
