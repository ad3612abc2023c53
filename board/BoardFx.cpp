/*
 * Plays short effects over the board in two ways: temporary pictures that fade by tween and are
 * then destroyed, and draw offsets that slide the real cells' pictures home. Callers change the
 * board first and then report it here, because the effects read the cells as they are now and take
 * the earlier grid only where the old content matters. One slide at a time owns the cell offsets.
 * Marks and the slow's wash last until they are taken away, and Follow switches Update on only
 * while one of them is present.
 */
#include "board/BoardFx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/Block.h"
#include "board/MapManager.h"
#include "board/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/Motion.h"
#include "engine/fx/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tween.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"

namespace {

constexpr const char* kObjectName = "BoardFx";
constexpr float kFlashHold = 0.07f;  // a cleared row stays lit this long before it dissolves
constexpr int kGhostLayer = 7;       // over the soldiers (6), under the effects (8)

// Gives nullptr without a board manager, for a cell outside the board and for a cell whose object
// is gone, so callers test only the result.
Block* CellAt(int row, int col) {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasCell(row, col)) return nullptr;
    return map->blockArr[size_t(row)][size_t(col)].Get();
}

// Rows count downwards while y points up, hence the minus: row 2, column 3 lies at (3, -2) times
// Offset. The result is local to this object, which shares the board's place and scale.
eng::Vec3 LocalOf(int row, int col) { return {Defines::Offset * float(col), -Defines::Offset * float(row), 0}; }

}  // namespace

// Shared by the BoardFx and the tween that drives it, so either can outlast the other. Each vector
// is the offset a cell starts from: Place(0) draws it there, Place(1) at home, and an eased value
// above 1 carries it a little past home. Once `over` is set, the tween no longer moves anything.
struct BoardFx::Slide {
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    bool over = false;
    void Place(float p) {
        for (auto& [ref, from] : moves)
            if (Block* b = ref.Get()) b->SetDrawOffset(from * (1 - p));
    }
};

BoardFx* BoardFx::Find() {
    MapManager* map = MapManager::Instance();
    if (!map) return nullptr;
    // Looked up by name in the board's own world on each call, so no pointer to an earlier world's
    // object is kept.
    eng::GameObject* obj = map->world().Find(kObjectName);
    return obj ? obj->GetComponent<BoardFx>() : nullptr;
}

BoardFx* BoardFx::Of() {
    if (BoardFx* fx = Find()) return fx;
    MapManager* map = MapManager::Instance();
    if (!map) return nullptr;
    eng::World& w = map->world();
    eng::GameObject* obj = w.CreateObject(kObjectName);
    // The object has no parent, so it takes the board's world position and full scale; LocalOf
    // then lands on the board's cells.
    obj->SetPosition(map->gameObject().Position());
    obj->SetLocalScale(map->gameObject().LossyScale());
    return obj->AddComponent<BoardFx>();
}

// The absolute value keeps a mirrored board from turning an upward offset into a downward one.
float BoardFx::RowStep() const { return Defines::Offset * std::fabs(gameObject().LossyScale().y); }

void BoardFx::SlideHome(std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves, float delay, float seconds,
                        eng::Ease ease) {
    // The old tween is not removed, only silenced through `over`; otherwise two slides would write
    // the same offsets in turn. This comes before the empty check, so a call without moves still
    // brings the previous slide home.
    if (slide_ && !slide_->over) {
        slide_->Place(1);
        slide_->over = true;
    }
    if (moves.empty()) return;
    auto slide = std::make_shared<Slide>();
    slide->moves = std::move(moves);
    // The cells already hold their new state. Without this they would show at their final place
    // during the delay and then jump back.
    slide->Place(0);
    slide_ = slide;
    // The tween belongs to this object, not to the cells: a rock landing on a cell kills the cell's
    // own tweens, and must not leave its picture hanging off its place.
    auto t = std::make_unique<eng::Tween>(&gameObject(), seconds, nullptr, [slide](float p) {
        if (!slide->over) slide->Place(p);
    });
    t->SetEase(ease).SetDelay(delay).OnComplete([slide] { slide->over = true; });
    world().tweens().Play(std::move(t));
}

void BoardFx::Dissolve(int row, int col, BlockType was, float delay, std::vector<eng::Ref<eng::GameObject>>& out) {
    Block* b = CellAt(row, col);
    if (!b || was == BlockType::Empty) return;
    eng::GameObject* ghost = world().CreateObject("ghost", &gameObject());
    ghost->SetLocalPosition(LocalOf(row, col));
    auto* sr = ghost->AddComponent<eng::SpriteRenderer>();
    if (was == BlockType::Obstacle) {
        sr->SetSprite("Icon/shitou");
    } else {
        // The cell itself may already show its new content, so the picture comes from
        // `modelSprite` and the colour from `was`.
        sr->sprite = b->modelSprite;
        sr->color = was == BlockType::Static ? Look().settled : Look().falling;
    }
    sr->size = b->sp && b->sp->size.x > 0 ? b->sp->size : eng::Vec2{Defines::Offset, Defines::Offset};
    sr->layer = kGhostLayer;
    sr->order = 2;
    // The cells of one clear light together, as one flash of those Motion allows.
    const bool lit = eng::fx::MotionOf(world()).TakeFlash(world().Time());
    // When the flash is refused, the ghost still fades and shrinks, only without the light.
    sr->flash = lit ? 1.0f : 0.0f;
    const eng::Color base = sr->color;
    eng::Ref<eng::SpriteRenderer> ref(sr);
    // The renderer is held by Ref because the ghost can be destroyed while the tween lives.
    // Halfway, the light is at 0.5, the alpha at 0.75 of its start and the scale at 0.65; the
    // squared fade keeps the cell visible while it is lit.
    auto t = std::make_unique<eng::Tween>(ghost, kClearSeconds - kFlashHold, nullptr, [ref, base, lit](float p) {
        eng::SpriteRenderer* s = ref.Get();
        if (!s) return;
        if (lit) s->flash = 1 - p;
        s->color.a = base.a * (1 - p * p);
        float k = 1 - 0.7f * p;
        s->gameObject().SetLocalScale({k, k, 1});
    });
    t->SetEase(eng::Ease::Linear).SetDelay(kFlashHold + delay);
    world().tweens().Play(std::move(t));
    // The tween ends at kClearSeconds + delay, and the extra 0.02 s lets it finish first. An edge
    // cell with a delay of 0.054 s fades out at 0.354 s and goes at 0.374 s.
    world().Destroy(ghost, kClearSeconds + delay + 0.02f);
    out.emplace_back(ghost);
}

void BoardFx::LinesCleared(const std::vector<int>& rows, const rules::Grid& before) {
    std::vector<eng::Ref<eng::GameObject>> ghosts;
    for (int r : rows) {
        // From the middle outwards, a frame apart at the edges.
        for (int c = 0; c < Defines::ColCount; ++c)
            Dissolve(r, c, before.At(r, c), 0.012f * std::fabs(float(c) - 4.5f), ghosts);
        // Guarded so that a spark template that fails to build does not stop the rows above from
        // falling.
        world().Guard("BoardFx sparks", [&] {
            // 4.5 is the middle between columns 0 and 9, as in the delays above.
            eng::Vec3 mid = gameObject().TransformPoint(LocalOf(r, 0) + eng::Vec3{Defines::Offset * 4.5f, 0, 0});
            eng::GameObject* sparks = SimpleFactory::CreateModel("fx_clear", nullptr, mid);
            if (auto* burst = sparks->GetComponent<eng::ParticleBurst>())
                burst->area = {RowStep() * Defines::ColCount, RowStep() * 0.6f};
        });
    }

    // Which old row each row now shows: the rows come out topmost first, as the collapse takes them.
    std::vector<int> from(Defines::RowCount);
    for (int r = 0; r < Defines::RowCount; ++r) from[size_t(r)] = r;
    // Repeats the collapse on row numbers alone. With rows {14, 12}, taking out 12 puts old row 11
    // there; taking out 14 then leaves old row 13 in row 14 and old row 11 in row 13, drops of 1
    // and 2. `k` runs upwards on the board so that each copy reads an entry not yet shifted.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        for (int k = *it; k >= 1; --k) from[size_t(k)] = from[size_t(k - 1)];
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    for (int r = 0; r < Defines::RowCount; ++r) {
        int drop = r - from[size_t(r)];
        // Rows under the lowest cleared one have not moved and stay out of the slide.
        if (drop <= 0) continue;
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && IsBlocking(b->type)) moves.push_back({b, {0, RowStep() * float(drop)}});
    }
    // The rows above hang while the cleared ones light up, then drop into place.
    SlideHome(std::move(moves), kFlashHold, 0.16f, eng::Ease::InQuad);
}

void BoardFx::Struck(const rules::Grid& before) {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    // Only the state is compared: a cell that changed its kind but stayed Static does not count as
    // struck.
    for (int r = 0; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (before.At(r, c) != map->TypeAt(r, c)) StruckCell(r, c, before.At(r, c));
}

void BoardFx::StruckCell(int row, int col, BlockType was) {
    Block* b = CellAt(row, col);
    if (!b) return;
    std::vector<eng::Ref<eng::GameObject>> ghosts;
    Dissolve(row, col, was, 0, ghosts);
    // What arrived lights up too: a rock or a settled block, which stays on its cell (a piece's
    // cells move on, and the light must not stay behind on an empty cell).
    if (b->sp && IsBlocking(b->type)) {
        eng::fx::Flash(world(), *b->sp, 0.25f);
    }
}

void BoardFx::Risen() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    // Each blocking cell now lies one row above where it came from, so it starts one row down. The
    // falling piece is left out, since it does not ride on the stack.
    for (int r = 0; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && IsBlocking(b->type)) moves.push_back({b, {0, -RowStep()}});
    SlideHome(std::move(moves), 0, 0.22f, eng::Ease::OutBack);
}

void BoardFx::Dropped(int rows) {
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    // The rows above `rows` have no source row on the board and don't slide. With `rows` 3, row 5
    // shows what row 2 held and starts three rows higher.
    for (int r = rows; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && IsBlocking(b->type)) moves.push_back({b, {0, RowStep() * float(rows)}});
    SlideHome(std::move(moves), 0, 0.2f, eng::Ease::InQuad);
}

void BoardFx::Mark(const std::vector<rules::Place>& cells, const std::vector<int>& columns) {
    // `sprite` points to a string literal, which lives as long as the program, so markKinds_ can
    // keep the bare pointer and compare it without reading the text.
    struct Want {
        int row, col;
        const char* sprite;
    };
    std::vector<Want> want;
    for (const auto& p : cells) want.push_back({p.row, p.col, "Board/warn"});
    for (int col : columns)
        for (int r = 0; r < Defines::RowCount; ++r) want.push_back({r, col, "Board/warn_column"});
    // The marks form a pool that grows to the largest request and is reused from then on.
    // markKinds_ runs parallel to it by index; its null entry makes a new mark load its picture on
    // first use.
    while (marks_.size() < want.size()) {
        eng::GameObject* m = world().CreateObject("mark", &gameObject());
        auto* sr = m->AddComponent<eng::SpriteRenderer>();
        sr->size = {Defines::Offset, Defines::Offset};
        sr->layer = kGhostLayer;
        sr->order = 3;
        marks_.emplace_back(m);
        markKinds_.push_back(nullptr);
    }
    for (size_t i = 0; i < marks_.size(); ++i) {
        eng::GameObject* m = marks_[i].Get();
        if (!m) continue;
        // Marks beyond this request are switched off, not destroyed, ready for a larger one.
        m->SetActive(i < want.size());
        if (i >= want.size()) continue;
        m->SetLocalPosition(LocalOf(want[i].row, want[i].col));
        if (auto* sr = m->GetComponent<eng::SpriteRenderer>()) {
            // A mark changes its picture only when it changes kind (the marks follow the piece each frame).
            if (markKinds_[i] != want[i].sprite) {
                sr->SetSprite(want[i].sprite);
                markKinds_[i] = want[i].sprite;
            }
            // Set on every call because Update keeps overwriting the alpha, and so that the
            // palette in force is picked up.
            sr->color = Warnings().light;
        }
    }
    marksShown_ = want.size();
    Follow();
    if (want.empty()) Unmark();
}

void BoardFx::Unmark() {
    for (auto& ref : marks_)
        if (eng::GameObject* m = ref.Get()) m->SetActive(false);
    marksShown_ = 0;
    Follow();
}

// Must run after every change to `marksShown_` or `wash_`, or the throb and the band would stand
// still, or Update would run for nothing.
void BoardFx::Follow() { updates_ = marksShown_ > 0 || wash_.Get() != nullptr; }

eng::GameObject* BoardFx::Flare(const char* sprite, int r0, int c0, int r1, int c1, float seconds, eng::Color color) {
    eng::GameObject* obj = world().CreateObject("flare", &gameObject());
    // Both corners are included, so the middle is their average and the size counts one more than
    // the difference: columns 0 to 9 give a centre at 4.5 and a width of ten cells.
    obj->SetLocalPosition((LocalOf(r0, c0) + LocalOf(r1, c1)) * 0.5f);
    auto* sr = obj->AddComponent<eng::SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->size = {Defines::Offset * float(c1 - c0 + 1), Defines::Offset * float(r1 - r0 + 1)};
    sr->layer = kGhostLayer;
    sr->order = 4;
    sr->color = color;
    eng::Ref<eng::SpriteRenderer> ref(sr);
    const float a = color.a;
    // The fade is relative to the given colour: a streak starting at alpha 0.9 is at 0.675
    // halfway.
    auto t = std::make_unique<eng::Tween>(obj, seconds, nullptr, [ref, a](float p) {
        if (auto* s = ref.Get()) s->color.a = a * (1 - p * p);
    });
    t->SetEase(eng::Ease::Linear);
    world().tweens().Play(std::move(t));
    world().Destroy(obj, seconds + 0.02f);
    return obj;
}

void BoardFx::HardDropped(int rows) {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasBoard()) return;
    // Where the piece lies now: its cells on the board.
    const rules::Grid cells = map->Cells();
    // The piece must already be at its landing. If it fell 4 rows and a column now holds cells in
    // rows 10 and 11, the streak covers rows 6 to 11; max stops it at the top edge. Columns
    // without a piece cell get none.
    for (int c = 0; c < Defines::ColCount; ++c) {
        int top = -1, bottom = -1;
        for (int r = 0; r < Defines::RowCount; ++r)
            if (cells.At(r, c) == BlockType::Model) {
                if (top < 0) top = r;
                bottom = r;
            }
        if (bottom < 0) continue;
        // The streak runs from where the column's top cell was down to its lowest cell now.
        Flare("Board/streak", std::max(0, top - rows), c, bottom, c, 0.22f, {1, 1, 1, 0.9f});
        if (Block* b = CellAt(bottom, c); b && b->sp) eng::fx::Flash(world(), *b->sp, 0.18f);
    }
}

void BoardFx::RowStruck(int row) {
    if (row < 0 || row >= Defines::RowCount) return;
    Flare("Board/slash", row, 0, row, Defines::ColCount - 1, 0.35f, {1, 1, 1, 1});
    // The row's slots flash under the slash, empty or not.
    for (int c = 0; c < Defines::ColCount; ++c)
        if (Block* b = CellAt(row, c); b && b->sp) eng::fx::Flash(world(), *b->sp, 0.3f, 0.8f);
}

void BoardFx::Slowed(bool on, float interval) {
    // Update divides by this, so it must stay above zero. It is stored before the early return
    // below, which lets a repeated call change the pace without building the pictures again.
    slowInterval_ = std::max(interval, 0.05f);
    if (!on) {
        if (eng::GameObject* w = wash_.Get()) world().Destroy(w);
        if (eng::GameObject* b = band_.Get()) world().Destroy(b);
        // Cleared by hand so that Follow sees the wash gone at once, whenever the world actually
        // removes the object.
        wash_ = {};
        band_ = {};
        Follow();
        return;
    }
    if (wash_.Get()) return;
    const eng::Vec3 middle = (LocalOf(0, 0) + LocalOf(Defines::RowCount - 1, Defines::ColCount - 1)) * 0.5f;
    auto make = [&](const char* name, eng::Vec2 size, eng::Color color, int order) {
        eng::GameObject* obj = world().CreateObject(name, &gameObject());
        obj->SetLocalPosition(middle);
        auto* sr = obj->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite("UI/mask");
        sr->size = size;
        sr->color = color;
        sr->layer = kGhostLayer;
        sr->order = order;
        return obj;
    };
    const float w = Defines::Offset * Defines::ColCount, h = Defines::Offset * Defines::RowCount;
    // On the shared layer the orders stack as wash 0, band 1, ghosts 2, marks 3 and flares 4, so
    // the tint never covers a warning.
    wash_ = make("slowWash", {w, h}, {0.35f, 0.7f, 1, 0.1f}, 0);
    band_ = make("slowBand", {w, Defines::Offset * 0.5f}, {0.6f, 0.88f, 1, 0.3f}, 1);
    Follow();
}

void BoardFx::Update(float) {
    // The marks throb while a blow is coming.
    if (marksShown_ > 0) {
        // Maps the sine from -1..1 to 0..1, four throbs a second. The alpha then swings between
        // kWarningLeastAlpha and 1, so a mark never fades out completely.
        const float k = 0.5f + 0.5f * float(std::sin(world().Time() * 2 * std::numbers::pi * 4));
        const float a = kWarningLeastAlpha + (1 - kWarningLeastAlpha) * k;
        for (auto& ref : marks_)
            if (eng::GameObject* m = ref.Get(); m && m->ActiveSelf())
                if (auto* sr = m->GetComponent<eng::SpriteRenderer>()) sr->color.a = a;
    }
    // The slow's band falls one row per fall interval, from the top to the bottom, again and again.
    if (eng::GameObject* band = band_.Get()) {
        // The position follows from world time alone, with no counter to keep. At time 20 and
        // interval 1.2, 16.67 rows have passed; wrapped at 15, the band stands 1.67 rows below the
        // top.
        const double rows = world().Time() / double(slowInterval_);
        const double at = std::fmod(rows, double(Defines::RowCount));
        eng::Vec3 p = LocalOf(0, 0);
        p.x = (LocalOf(0, 0).x + LocalOf(0, Defines::ColCount - 1).x) * 0.5f;
        p.y -= Defines::Offset * float(at);
        band->SetLocalPosition(p);
    }
}
