#include "app/Autoplayer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Rules.h"
#include "board/TetrisBase.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"

namespace {

constexpr int R = Defines::RowCount, C = Defines::ColCount;

// The board as the player weighs it: rocks are taken for settled blocks, so a row filled up to its
// rocks scores as cleared. It does not clear (only settled rows do), but the player places better so:
// filling round the rocks keeps the stack flat, and the hammer takes them out later.
rules::Grid Seen(const MapManager& mm) {
    rules::Grid g = mm.Cells();
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (g.At(r, c) == BlockType::Obstacle) g.Set(r, c, BlockType::Static);
    return g;
}

// Lower is better: a board with cleared rows, no holes, a low and even stack.
double Score(rules::Grid g) {
    const std::vector<int> full = rules::FullRows(g);
    const int cleared = int(full.size());
    rules::Collapse(g, full);
    int heights[C] = {};
    int holes = 0;
    for (int c = 0; c < C; ++c) {
        bool seen = false;
        for (int r = 0; r < R; ++r) {
            if (g.Blocking(r, c)) {
                if (!seen) heights[c] = R - r;
                seen = true;
            } else if (seen) {
                ++holes;
            }
        }
    }
    int total = 0, bump = 0, maxH = 0;
    for (int c = 0; c < C; ++c) {
        total += heights[c];
        maxH = std::max(maxH, heights[c]);
        if (c) bump += std::abs(heights[c] - heights[c - 1]);
    }
    return -0.76 * cleared + 0.51 * total + 0.36 * holes + 0.18 * bump + 0.2 * maxH;
}

}  // namespace

bool Autoplayer::CanUpgrade() const {
    auto* rm = RoleManaager::Instance();
    auto* cfg = GameConfig::Instance();
    if (!rm || !cfg || rm->SoldierLv >= cfg->getSoldierMaxLv()) return false;
    return rm->Gold->Value() >= cfg->GetInt(rm->SoldierLv, "Consumption", 1 << 30);
}

int Autoplayer::PropToUse() const {
    auto* rm = RoleManaager::Instance();
    auto* mm = MapManager::Instance();
    Enemy* boss = EnemyManager::Instance() ? EnemyManager::Instance()->GetFirstEnemy() : nullptr;
    if (!rm || !mm || !mm->HasBoard() || !boss) return 0;
    int rocks = 0, top = R;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            BlockType t = mm->TypeAt(r, c);
            rocks += t == BlockType::Obstacle;
            if (IsBlocking(t)) top = std::min(top, r);
        }
    if (rm->Prop4->Value() > 0 && rocks >= 3) return 4;
    if (rm->Prop1->Value() > 0 && top < 5) return 1;
    if (rm->Prop2->Value() > 0 && boss->cutSkillTime == 0 && boss->curPower > 0.8f * boss->MaxPower()) return 2;
    if (rm->Prop3->Value() > 0 && !boss->slowFlag && top < 8) return 3;
    return 0;
}

void Autoplayer::PlanPiece(const TetrisBase& piece, long frame) {
    auto* mm = MapManager::Instance();
    if (!mm || !mm->HasBoard()) return;
    const rules::Grid g = Seen(*mm);

    double best = std::numeric_limits<double>::max();
    int bestTurns = 0, bestCol = piece.colIndex, bestFrom = piece.colIndex;
    // Turned as the game turns it: each turn pushed in from the floor and the right wall, and once a
    // turn is refused the game refuses every further one too.
    rules::Piece p{piece.blockArr, {piece.rowIndex, piece.colIndex}};
    for (int turns = 0; turns < 4; ++turns) {
        if (turns > 0) {
            std::optional<rules::Piece> turned = rules::Turn(g, p.shape, p.at);
            if (!turned) break;
            p = std::move(*turned);
        }
        auto fits = [&](int row, int col) { return rules::FitsInside(g, p.shape, {row, col}); };
        if (!fits(p.at.row, p.at.col)) break;
        for (int col = -3; col < C; ++col) {
            // The way there must be free at the piece's row.
            bool reachable = true;
            for (int c = p.at.col; c != col && reachable; c += col > c ? 1 : -1)
                reachable = fits(p.at.row, c + (col > c ? 1 : -1));
            if (!reachable || !fits(p.at.row, col)) continue;
            const int row = rules::LandingRow(g, p.shape, {p.at.row, col});
            rules::Grid after = g;
            rules::Lock(after, p.shape, {row, col});
            double s = Score(after);
            if (s < best) {
                best = s;
                bestTurns = turns;
                bestCol = col;
                bestFrom = p.at.col;
            }
        }
    }
    long f = frame;
    auto tap = [&](eng::Key k) {
        queue_.push_back({f, k, true});
        queue_.push_back({f + 1, k, false});
        f += 2;
    };
    for (int i = 0; i < bestTurns; ++i) tap(eng::Key::W);
    int dc = bestCol - bestFrom;
    for (int i = 0; i < std::abs(dc); ++i) tap(dc < 0 ? eng::Key::A : eng::Key::D);
    holdingDrop_ = false;
    dropFrom_ = f;
}

std::vector<ScriptEvent> Autoplayer::Plan(long frame) {
    std::vector<ScriptEvent> out;
    auto emit = [&](eng::Key k, bool down) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        e.key = k;
        out.push_back(e);
    };
    auto click = [&](const std::string& path) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = ScriptEvent::Kind::Click;
        e.path = path;
        out.push_back(e);
    };
    // Between levels it reads the result, buys a soldier upgrade when the gold allows, and goes on,
    // as a player would, after a three-second look.
    if (auto* ui = UIManager::Instance()) {
        const char* next = ui->Find("PericycleUI") ? "PericycleUI/mask"
                           : ui->Find("WinUI")     ? "WinUI/bg/btnNext"
                           : ui->Find("LossUI")    ? "LossUI/bg/btnReset"
                                                   : nullptr;
        const char* screen = ui->Find("WinUI") ? "WinUI" : ui->Find("LossUI") ? "LossUI" : nullptr;
        if (!next) {
            resultSince_ = -1;
        } else if (resultSince_ < 0) {
            resultSince_ = frame;
        } else if (long waited = frame - resultSince_; screen && waited == 60 && CanUpgrade()) {
            click(std::string(screen) + "/bg/btnStrengthen");
        } else if (screen && waited == 90 && ui->Find("StrengthenUI")) {
            click("StrengthenUI/bg/btnStrengthen");
        } else if (screen && waited == 120 && ui->Find("StrengthenUI")) {
            click("StrengthenUI/mask");
        } else if (waited == 180) {
            click(next);
            resultSince_ = -1;
        }
    }
    auto* gm = GameManager::Instance();
    const TetrisBase* piece = gm ? gm->currentTetris.get() : nullptr;
    if (!piece || !gm->IsPlaying()) {
        if (holdingDrop_) emit(eng::Key::S, false);
        holdingDrop_ = false;
        queue_.clear();
        last_ = nullptr;
        return out;
    }
    if (piece != last_ || piece->rowIndex < lastRow_) {
        if (holdingDrop_) emit(eng::Key::S, false);
        holdingDrop_ = false;
        queue_.clear();
        if (auto prop = PropToUse()) click("MainUI/right/prop" + std::to_string(prop));
        PlanPiece(*piece, frame);
        last_ = piece;
    }
    lastRow_ = piece->rowIndex;
    while (!queue_.empty() && queue_.front().frame <= frame) {
        emit(queue_.front().key, queue_.front().down);
        queue_.pop_front();
    }
    if (queue_.empty() && frame >= dropFrom_) {
        // Hold the drop until the piece rests, then let it lock on its own.
        bool resting = !const_cast<TetrisBase*>(piece)->IsCanMove(Direction::Down);
        if (!resting && !holdingDrop_) {
            emit(eng::Key::S, true);
            holdingDrop_ = true;
        } else if (resting && holdingDrop_) {
            emit(eng::Key::S, false);
            holdingDrop_ = false;
        }
    }
    return out;
}
