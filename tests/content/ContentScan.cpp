/*
 * Turns the asset tree and the C++ sources into plain data that checks can go through, noting most
 * failures beside the data so that one bad file does not end a scan. FilesUnder and ReadFile feed
 * the other readers: sources go through the Lexer to become literals, JSON files are parsed into
 * entries that carry their own error text. Templates and EnemyFiles read the disk on their first
 * call and hand out the same list afterwards, so a file changed later in the run goes unseen. The
 * tree walkers, the upgrade table reader and the sound decoder work on request and keep nothing.
 */
#include "tests/content/ContentScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "engine/log/Log.h"
#include "progress/GameConfigData.h"

namespace content {

fs::path AssetDir() { return fs::path(VELKARO_ASSET_DIR); }
// Relies on the asset path having no trailing separator: parent_path of "x/assets" is "x", but of
// "x/assets/" it is "x/assets".
fs::path RepoDir() { return AssetDir().parent_path(); }

// Falls back to the path as given when no relative form exists, for instance across two drives, so
// a message still names the file.
std::string Rel(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::relative(p, RepoDir(), ec);
    return ec || r.empty() ? p.string() : r.generic_string();
}

// Extensions are compared exactly, with their dot and in their case: ".json" does not match
// "A.JSON".
std::vector<fs::path> FilesUnder(const fs::path& dir, std::initializer_list<std::string_view> exts) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        if (std::find(exts.begin(), exts.end(), ext) != exts.end()) out.push_back(it->path());
    }
    // Directory iteration has no set order; sorting keeps lists and messages the same on every
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode keeps the bytes as they are on disk, line ends included. An empty file gives an
// empty string, and only a file that does not open gives nullopt.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lead byte sets the length, the payload mask and the least value that length may carry; each
// continuation byte then adds six bits. E2 82 AC: 0xE2 & 0x0f = 2, then 2 * 64 + 2 = 130, then 130
// * 64 + 0x2c = 8364, which is U+20AC. A sequence cut off by the end of the text is invalid too.
std::vector<CodePoint> DecodeUtf8(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        struct Lead {
            size_t len;
            uint32_t min, mask;
        };
        // C0 and C1 are left out because they could only start overlong forms, and F5 upwards
        // because they lie past U+10FFFF. `min` catches the other overlong forms: E0 80 80 decodes
        // to 0, below 0x800.
        const Lead lead = b0 < 0x80                  ? Lead{1, 0, 0x7f}
                          : b0 >= 0xc2 && b0 <= 0xdf ? Lead{2, 0x80, 0x1f}
                          : b0 >= 0xe0 && b0 <= 0xef ? Lead{3, 0x800, 0x0f}
                          : b0 >= 0xf0 && b0 <= 0xf4 ? Lead{4, 0x10000, 0x07}
                                                     : Lead{0, 0, 0};
        const size_t len = lead.len;
        uint32_t cp = b0 & lead.mask;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xc0) == 0x80;
            cp = (cp << 6) | (b & 0x3f);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not text.
        ok = ok && cp >= lead.min && !(cp >= 0xd800 && cp <= 0xdfff) && cp <= 0x10ffff;
        if (ok) {
            out.push_back({cp, i, true});
            i += len;
        } else {
            out.push_back({b0, i, false});
            // Moves on by one byte only, so a valid character right after a broken lead byte is
            // still read.
            ++i;
        }
    }
    return out;
}

std::string EncodeUtf8(uint32_t cp) {
    // Encodes whatever it is given (surrogates included) so that the decoder can flag it later.
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | ((cp >> 18) & 0x07));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
    return out;
}

namespace {

// Bytes from 0x80 up count as identifier characters, which keeps a UTF-8 name in one piece. The
// cast matters because std::isalnum is undefined for negative char values.
bool IsIdChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// Expects a character that passed IsHex or the octal test: '7' gives 7, 'F' is lowered to 'f' and
// gives 15.
uint32_t HexValue(char c) {
    return c <= '9' ? uint32_t(c - '0') : uint32_t(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// One pass over the source with a single cursor, `i_`. Run picks a reader by the character under
// the cursor, and that reader moves the cursor past what it consumed. Whoever steps over a newline
// must also advance `line_`, or the later literals report wrong lines. Serves one Run only, as the
// result is moved out.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Literal> Run() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == '/' && At(i_ + 1) == '/') {
                LineComment();
            } else if (c == '/' && At(i_ + 1) == '*') {
                BlockComment();
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && std::isdigit(static_cast<unsigned char>(At(i_ + 1))))) {
                // Has to be tested before IsIdChar, which accepts digits as well and would leave
                // the quote in 1'000 to open a character literal.
                Number();
            } else if (IsIdChar(c)) {
                Identifier();
            } else if (c == '"') {
                start_ = i_;
                String(false);
            } else if (c == '\'') {
                CharLiteral();
            } else {
                ++i_;
            }
        }
        return std::move(out_);
    }

private:
    // Gives '\0' past the end, so look-ahead needs no bounds check, even when an escape at the
    // very end has pushed `i_` beyond the size.
    char At(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

    void LineComment() {
        // A backslash at the end of the line carries the comment onto the next one.
        while (i_ < s_.size() && s_[i_] != '\n') {
            if (s_[i_] == '\\' && At(i_ + 1) == '\n') {
                ++line_;
                i_ += 2;
                continue;
            }
            ++i_;
        }
    }

    void BlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && At(i_ + 1) == '/')) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
        i_ = std::min(s_.size(), i_ + 2);
    }

    // A preprocessing number, so that digit separators (1'000) do not open a character literal.
    void Number() {
        ++i_;
        while (i_ < s_.size()) {
            const char d = s_[i_];
            if (IsIdChar(d) || d == '.') {
                ++i_;
            } else if (d == '\'' && IsIdChar(At(i_ + 1))) {
                // Takes the separator together with the character after it; a quote not followed
                // by an identifier character ends the number.
                i_ += 2;
            } else if ((d == '+' || d == '-') && std::string_view("eEpP").find(s_[i_ - 1]) != std::string_view::npos) {
                // A sign right after an exponent letter belongs to the number, as in 1e+5. Looking
                // one character back is in range because the first one was consumed above.
                ++i_;
            } else {
                break;
            }
        }
    }

    // An encoding prefix counts only when it touches the quote. For any other identifier the
    // cursor stays on the quote, and Run reads it next as a plain literal with its own `start_`.
    void Identifier() {
        const size_t b = i_;
        while (i_ < s_.size() && IsIdChar(s_[i_])) ++i_;
        const std::string_view id = s_.substr(b, i_ - b);
        const char next = At(i_);
        start_ = b;
        if (next == '"') {
            if (id == "R" || id == "u8R" || id == "uR" || id == "UR" || id == "LR")
                Raw();
            else if (id == "u8")
                String(false);
            else if (id == "u" || id == "U" || id == "L")
                String(true);
        } else if (next == '\'' && (id == "u8" || id == "u" || id == "U" || id == "L")) {
            CharLiteral();
        }
    }

    // Drops the content but must still parse it, or the quote in '"' would open a string. A
    // backslash skips two characters so that '\'' does not end early; a newline ends an unclosed
    // literal.
    void CharLiteral() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        if (At(i_) == '\'') ++i_;
    }

    void Raw() {
        const int line = line_;
        const size_t open = s_.find('(', i_ + 1);
        // The standard allows at most 16 characters between the quote and the parenthesis. For
        // R"x(a)x" that distance is 1 and the text to look for becomes )x".
        if (open == std::string_view::npos || open - i_ - 1 > 16) {
            String(false);  // not a raw string after all; read it as an ordinary one
            return;
        }
        const std::string close = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
        size_t end = s_.find(close, open + 1);
        if (end == std::string_view::npos) end = s_.size();
        const std::string_view body = s_.substr(open + 1, end - open - 1);
        // The literal is reported at the line it starts on, while the newlines in its body still
        // count for everything after it.
        line_ += int(std::count(body.begin(), body.end(), '\n'));
        i_ = std::min(s_.size(), end + close.size());
        Finish(line, std::string(body));
    }

    void String(bool wide) {
        // Saved before reading, because a line splice inside the literal advances `line_`.
        const int line = line_;
        ++i_;
        std::string value;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] == '\\')
                Escape(value, wide);
            else
                value += s_[i_++];
        }
        if (At(i_) == '"') ++i_;  // an unterminated literal ends at its line
        Finish(line, std::move(value));
    }

    // Reads the escape at `i_` onto `out`: narrow \x and octal escapes are bytes, wide ones and
    // \u, \U are code points.
    void Escape(std::string& out, bool wide) {
        const char e = At(i_ + 1);
        // Moves past the backslash and the character after it, so `digits` starts at the first
        // digit or brace.
        i_ += 2;
        auto digits = [&](auto isDigit, uint32_t base, size_t maxCount) {
            uint32_t v = 0;
            const bool braced = At(i_) == '{';
            if (braced) ++i_;
            size_t count = 0;
            while (i_ < s_.size() && isDigit(s_[i_]) && (braced || count < maxCount)) {
                v = v * base + HexValue(s_[i_++]);
                ++count;
            }
            if (braced && At(i_) == '}') ++i_;
            return v;
        };
        auto isOct = [](char c) { return c >= '0' && c <= '7'; };
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '\n': ++line_; break;  // a line splice
            case 'x': {
                // Without a limit, since \x in C++ takes every hex digit that follows. The value
                // E9 becomes the single byte E9 in a narrow literal, but the two UTF-8 bytes C3 A9
                // in a wide one.
                const uint32_t v = digits(IsHex, 16, SIZE_MAX);
                out += wide ? EncodeUtf8(v) : std::string(1, char(v & 0xff));
                break;
            }
            case 'o': {
                const uint32_t v = digits(isOct, 8, SIZE_MAX);
                out += wide ? EncodeUtf8(v) : std::string(1, char(v & 0xff));
                break;
            }
            case 'u': out += EncodeUtf8(digits(IsHex, 16, 4)); break;
            case 'U': out += EncodeUtf8(digits(IsHex, 16, 8)); break;
            default:
                if (isOct(e)) {
                    // Here the character after the backslash is itself the first digit, so the
                    // cursor goes back onto it: \101 is 1 * 64 + 0 * 8 + 1 = 65.
                    --i_;
                    const uint32_t v = digits(isOct, 8, 3);
                    out += wide ? EncodeUtf8(v) : std::string(1, char(v & 0xff));
                } else if (e != '\0') {
                    out += e;  // \\ \" \' \? and anything unknown stand for themselves
                }
        }
    }

    void Finish(int line, std::string value) {
        // Looks ahead with a copy of the cursor; Run still has to walk this stretch to count its
        // newlines. Neighbouring literals such as "a" "b" are not joined but come out as two
        // entries.
        size_t k = i_;
        while (k < s_.size() && IsIdChar(s_[k])) ++k;  // a literal suffix: "..."s, "..."sv
        while (k < s_.size() && std::isspace(static_cast<unsigned char>(s_[k]))) ++k;
        out_.push_back({line, std::move(value), At(k) == '+', Callee()});
    }

    // The function whose first argument starts at `start_`: `f(`, `obj->f(`, `f<T>(`.
    std::string Callee() const {
        // Walks backwards from the literal. For ShowUI<MainUI>("MainUI") it passes the
        // parenthesis, then the balanced angle brackets, and reads ShowUI. For obj->f("a") it
        // reads f and stops at the '>'. A literal after a comma has no parenthesis before it and
        // gives an empty name.
        size_t k = start_;
        auto skipSpace = [&] {
            while (k > 0 && std::isspace(static_cast<unsigned char>(s_[k - 1]))) --k;
        };
        skipSpace();
        if (k == 0 || s_[k - 1] != '(') return "";
        --k;
        skipSpace();
        if (k > 0 && s_[k - 1] == '>') {
            int depth = 0;
            while (k > 0) {
                const char ch = s_[--k];
                // `depth` pairs nested brackets, so f<A<B>> is left at its outermost '<'. Meeting
                // a statement end, a brace or a quote first means that the '>' closed no template
                // argument list.
                if (ch == '>')
                    ++depth;
                else if (ch == '<' && --depth == 0)
                    break;
                else if (ch == ';' || ch == '{' || ch == '}' || ch == '"')
                    return "";
            }
            skipSpace();
        }
        const size_t end = k;
        while (k > 0 && IsIdChar(s_[k - 1])) --k;
        return std::string(s_.substr(k, end - k));
    }

    // Only a view: the source text must outlive the Lexer. The literals own their strings and may
    // outlive both.
    std::string_view s_;
    size_t i_ = 0;
    size_t start_ = 0;  // where the literal being read begins, prefix included
    int line_ = 1;
    std::vector<Literal> out_;
};

}  // namespace

std::vector<Literal> CppStringLiterals(std::string_view source) { return Lexer(source).Run(); }

// Only folders named here are scanned, so a new source folder has to be added. One that does not
// exist adds nothing and raises no error.
const std::vector<std::string>& GameSourceFolders() {
    static const std::vector<std::string> folders = {"framework", "board", "battle", "progress",
                                                     "screens",   "ads",   "app"};
    return folders;
}

std::vector<SourceLiteral> GameSourceLiterals() {
    std::vector<SourceLiteral> out;
    for (const auto& folder : GameSourceFolders())
        for (const auto& file : FilesUnder(RepoDir() / folder, {".cpp", ".h", ".hpp", ".cc", ".inl"})) {
            auto text = ReadFile(file);
            if (!text) continue;
            for (auto& lit : CppStringLiterals(*text))
                out.push_back({Rel(file) + ":" + std::to_string(lit.line), std::move(lit)});
        }
    return out;
}

const std::vector<TemplateFile>& Templates() {
    static const std::vector<TemplateFile> all = [] {
        std::vector<TemplateFile> out;
        // Data/ holds tables; every other JSON asset is an object template.
        for (const auto& file : FilesUnder(AssetDir(), {".json"})) {
            // Tests the first part of the relative path, so Data/enemyData/a.json is left out as
            // well.
            if (*fs::relative(file, AssetDir()).begin() == "Data") continue;
            TemplateFile t;
            t.file = file;
            t.path = fs::relative(file, AssetDir()).replace_extension().generic_string();
            if (auto text = ReadFile(file)) {
                try {
                    t.doc = nlohmann::json::parse(*text);
                    // Valid JSON of another kind, such as an array, stays in `doc` with `ok`
                    // false; users have to look at `ok` before treating it as a template.
                    t.ok = t.doc.is_object();
                    if (!t.ok) t.error = "the top level is not an object";
                } catch (const nlohmann::json::exception& e) {
                    t.error = e.what();
                }
            } else {
                t.error = "cannot be read";
            }
            out.push_back(std::move(t));
        }
        return out;
    }();
    return all;
}

namespace {
// Visits a node before its children. A value that is not an object is passed over without a call,
// and its place in the path with it.
void Walk(const nlohmann::json& node, const std::string& parentPath, const NodeVisitor& visit) {
    if (!node.is_object()) return;
    std::string name;
    if (auto it = node.find("name"); it != node.end() && it->is_string())
        name = it->get<std::string>();
    else if (auto t = node.find("template"); t != node.end() && t->is_string())
        name = "{" + t->get<std::string>() + "}";
    else
        name = "GameObject";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    visit(node, path);
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& kid : *kids) Walk(kid, path, visit);
}
}  // namespace

void WalkNodes(const nlohmann::json& root, const NodeVisitor& visit) { Walk(root, "", visit); }

void WalkComponents(const nlohmann::json& root, const ComponentVisitor& visit) {
    WalkNodes(root, [&](const nlohmann::json& node, const std::string& path) {
        auto comps = node.find("components");
        if (comps == node.end() || !comps->is_array()) return;
        // Entries are handed on unchecked, so a visitor may receive one that is not an object; `k`
        // is its place in the node's own array.
        for (size_t k = 0; k < comps->size(); ++k) visit((*comps)[k], path, k);
    });
}

std::string StringField(const nlohmann::json& j, const char* key, const std::string& def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

const std::vector<EnemyFile>& EnemyFiles() {
    static const std::vector<EnemyFile> all = [] {
        std::vector<EnemyFile> out;
        std::error_code ec;
        // Only the folder's own files, as the game lists it.
        std::vector<fs::path> files;
        // With the error code a missing folder gives an empty list instead of an exception.
        for (auto& e : fs::directory_iterator(AssetDir() / "Data" / "enemyData", ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            EnemyFile e{f, nullptr, ""};
            try {
                // A file that cannot be read is parsed as empty text, which throws, so it ends up
                // with an error like any malformed one.
                e.doc = nlohmann::json::parse(ReadFile(f).value_or(""));
            } catch (const nlohmann::json::exception& ex) {
                e.error = ex.what();
            }
            out.push_back(std::move(e));
        }
        return out;
    }();
    return all;
}

std::vector<std::string> BossNames() {
    std::vector<std::string> out;
    for (const auto& e : EnemyFiles())
        if (e.doc.is_object())
            if (auto it = e.doc.find("Name"); it != e.doc.end() && it->is_string())
                out.push_back(it->get<std::string>());
    return out;
}

// `error` must not be null. Errors logged by the table are added to it even when rows were found,
// so a non-empty result does not mean an empty `error`.
std::vector<std::string> UpgradeResources(std::string* error) {
    std::vector<std::string> out;
    const fs::path file = AssetDir() / "Data" / "upgrade.txt";
    auto text = ReadFile(file);
    if (!text) {
        *error = Rel(file) + " cannot be read";
        return out;
    }
    eng::log::Capture capture;  // the table's own format errors belong in the report
    GameConfigData table(*text, "upgrade.txt");
    for (const auto& row : table.getLines()) {
        auto it = row->find("Resources");
        if (it != row->end()) out.push_back(it->second);
    }
    if (out.empty()) *error = Rel(file) + " has no rows with a \"Resources\" column";
    for (const auto& [level, line] : capture.Lines())
        if (level == eng::log::Level::Error) *error += (error->empty() ? "" : "; ") + line;
    return out;
}

std::string Problems::Report() const {
    std::string out = std::to_string(items_.size()) + (items_.size() == 1 ? " problem:\n" : " problems:\n");
    for (const auto& p : items_) out += "  " + p + "\n";
    return out;
}

std::optional<Sound> DecodeSound(const fs::path& file, std::string* error) {
    Sound sound;
    if (file.extension() == ".ogg") {
        OggVorbis_File vf;
        if (ov_fopen(file.string().c_str(), &vf) != 0) {
            *error = "not an Ogg Vorbis file";
            return std::nullopt;
        }
        // The index -1 asks for the current logical bitstream.
        sound.rate = int(ov_info(&vf, -1)->rate);
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            // Returns the samples per channel: 0 at the end of the stream, negative on an error.
            // The buffer behind `pcm` belongs to libvorbis, so the samples are copied out before
            // the next read.
            const long n = ov_read_float(&vf, &pcm, 4096, &section);
            if (n < 0) {
                *error = "a damaged Vorbis packet";
                ov_clear(&vf);
                return std::nullopt;
            }
            if (n == 0) break;
            sound.samples.insert(sound.samples.end(), pcm[0], pcm[0] + n);
        }
        ov_clear(&vf);
        return sound;
    }
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // From here on the buffer is SDL's, and each way out has to give it back with SDL_FreeWAV.
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buf, &len)) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    sound.rate = wav.freq;
    if (wav.format != AUDIO_S16LSB) {
        SDL_FreeWAV(buf);
        *error = "not 16-bit PCM";
        return std::nullopt;
    }
    const Uint32 frame = 2u * wav.channels;
    // Steps by whole frames and reads the first two bytes of each; an incomplete frame at the end
    // is dropped. Bytes 00 C0 make 0xC000, which is -16384 as a signed value and -0.5 after the
    // division.
    for (Uint32 i = 0; i + frame <= len; i += frame)
        sound.samples.push_back(float(int16_t(uint16_t(buf[i] | (buf[i + 1] << 8)))) / 32768.0f);
    SDL_FreeWAV(buf);
    return sound;
}

}  // namespace content
