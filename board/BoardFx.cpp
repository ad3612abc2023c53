#include "board/BoardFx.h"

#include <cmath>
#include <numbers>

#include "board/Block.h"
#include "board/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"

namespace {

constexpr const char* kObjectName = "BoardFx";
constexpr float kFlashHold = 0.07f;  // a cleared row stays lit this long before it dissolves
constexpr int kGhostLayer = 7;       // over the soldiers (6), under the effects (8)

Block* CellAt(int row, int col) {
    MapManager* map = MapManager::Instance();
    if (!map || !map->HasCell(row, col)) return nullptr;
    return map->blockArr[size_t(row)][size_t(col)].Get();
}

eng::Vec3 LocalOf(int row, int col) { return {Defines::Offset * float(col), -Defines::Offset * float(row), 0}; }

}  // namespace

struct BoardFx::Slide {
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    bool over = false;
    void Place(float p) {
        for (auto& [ref, from] : moves)
            if (Block* b = ref.Get(); b && b->sp) b->sp->offset = from * (1 - p);
    }
};

BoardFx* BoardFx::Find() {
    MapManager* map = MapManager::Instance();
    if (!map) return nullptr;
    eng::GameObject* obj = map->world().Find(kObjectName);
    return obj ? obj->GetComponent<BoardFx>() : nullptr;
}

BoardFx* BoardFx::Of() {
    if (BoardFx* fx = Find()) return fx;
    MapManager* map = MapManager::Instance();
    if (!map) return nullptr;
    eng::World& w = map->world();
    eng::GameObject* obj = w.CreateObject(kObjectName);
    obj->SetPosition(map->gameObject().Position());
    obj->SetLocalScale(map->gameObject().LossyScale());
    return obj->AddComponent<BoardFx>();
}

float BoardFx::RowStep() const { return Defines::Offset * std::fabs(gameObject().LossyScale().y); }

void BoardFx::SlideHome(std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves, float delay, float seconds,
                        eng::Ease ease) {
    if (slide_ && !slide_->over) {
        slide_->Place(1);
        slide_->over = true;
    }
    if (moves.empty()) return;
    auto slide = std::make_shared<Slide>();
    slide->moves = std::move(moves);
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
        sr->sprite = b->modelSprite;
        sr->color = was == BlockType::Static ? Block::kStaticColor : eng::Color::White();
    }
    sr->size = b->sp && b->sp->size.x > 0 ? b->sp->size : eng::Vec2{Defines::Offset, Defines::Offset};
    sr->layer = kGhostLayer;
    sr->order = 2;
    sr->flash = 1;
    const eng::Color base = sr->color;
    eng::Ref<eng::SpriteRenderer> ref(sr);
    auto t = std::make_unique<eng::Tween>(ghost, kClearSeconds - kFlashHold, nullptr, [ref, base](float p) {
        eng::SpriteRenderer* s = ref.Get();
        if (!s) return;
        s->flash = 1 - p;
        s->color.a = base.a * (1 - p * p);
        float k = 1 - 0.7f * p;
        s->gameObject().SetLocalScale({k, k, 1});
    });
    t->SetEase(eng::Ease::Linear).SetDelay(kFlashHold + delay);
    world().tweens().Play(std::move(t));
    world().Destroy(ghost, kClearSeconds + delay + 0.02f);
    out.emplace_back(ghost);
}

void BoardFx::LinesCleared(const std::vector<int>& rows, const rules::Grid& before) {
    std::vector<eng::Ref<eng::GameObject>> ghosts;
    for (int r : rows) {
        // From the middle outwards, a frame apart at the edges.
        for (int c = 0; c < Defines::ColCount; ++c)
            Dissolve(r, c, before.At(r, c), 0.012f * std::fabs(float(c) - 4.5f), ghosts);
        world().Guard("BoardFx sparks", [&] {
            eng::Vec3 mid = gameObject().TransformPoint(LocalOf(r, 0) + eng::Vec3{Defines::Offset * 4.5f, 0, 0});
            eng::GameObject* sparks = SimpleFactory::CreateModel("fx_clear", nullptr, mid);
            if (auto* burst = sparks->GetComponent<eng::ParticleBurst>())
                burst->area = {RowStep() * Defines::ColCount, RowStep() * 0.6f};
        });
    }

    // Which old row each row now shows: the rows come out topmost first, as the collapse takes them.
    std::vector<int> from(Defines::RowCount);
    for (int r = 0; r < Defines::RowCount; ++r) from[size_t(r)] = r;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        for (int k = *it; k >= 1; --k) from[size_t(k)] = from[size_t(k - 1)];
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    for (int r = 0; r < Defines::RowCount; ++r) {
        int drop = r - from[size_t(r)];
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
        eng::Ref<eng::SpriteRenderer> ref(b->sp);
        b->sp->flash = 1;
        auto t = std::make_unique<eng::Tween>(&gameObject(), 0.25f, nullptr, [ref](float p) {
            if (auto* s = ref.Get()) s->flash = 1 - p;
        });
        world().tweens().Play(std::move(t));
    }
}

void BoardFx::Risen() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    for (int r = 0; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && IsBlocking(b->type)) moves.push_back({b, {0, -RowStep()}});
    SlideHome(std::move(moves), 0, 0.22f, eng::Ease::OutBack);
}

void BoardFx::Dropped(int rows) {
    std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves;
    for (int r = rows; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (Block* b = CellAt(r, c); b && IsBlocking(b->type)) moves.push_back({b, {0, RowStep() * float(rows)}});
    SlideHome(std::move(moves), 0, 0.2f, eng::Ease::InQuad);
}

void BoardFx::Mark(const std::vector<rules::Place>& cells) {
    while (marks_.size() < cells.size()) {
        eng::GameObject* m = world().CreateObject("mark", &gameObject());
        auto* sr = m->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite("Board/warn");
        sr->size = {Defines::Offset, Defines::Offset};
        sr->layer = kGhostLayer;
        sr->order = 3;
        marks_.emplace_back(m);
    }
    for (size_t i = 0; i < marks_.size(); ++i) {
        eng::GameObject* m = marks_[i].Get();
        if (!m) continue;
        m->SetActive(i < cells.size());
        if (i < cells.size()) m->SetLocalPosition(LocalOf(cells[i].row, cells[i].col));
    }
    updates_ = !cells.empty();
    if (cells.empty()) Unmark();
}

void BoardFx::Unmark() {
    for (auto& ref : marks_)
        if (eng::GameObject* m = ref.Get()) m->SetActive(false);
    updates_ = false;
}

void BoardFx::Update(float) {
    // The marks throb while a blow is coming.
    float a = 0.6f + 0.4f * float(std::sin(world().Time() * 2 * std::numbers::pi * 4));
    for (auto& ref : marks_)
        if (eng::GameObject* m = ref.Get(); m && m->ActiveSelf())
            if (auto* sr = m->GetComponent<eng::SpriteRenderer>()) sr->color.a = a;
}
