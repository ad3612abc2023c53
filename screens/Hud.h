#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/text/Text.h"

/// The game's way to the screens: the HUD's updates, the tips, and the screens over the board that a
/// level opens and closes. Each goes through `UIManager`; without one, the first call logs it and
/// every call does nothing. An update for a HUD that is not open does nothing (a level opens it first).
namespace hud {

/// Boss hit points, as "cur/max" and the bar.
void UpdateHp(int curHp, int maxHp);
/// The boss's power bar, 0..1.
void UpdatePower(float val);
/// The next-piece preview: piece type 0..6 turned `rotate` quarter turns clockwise.
void UpdateTetrisIcon(int type, int rotate);
/// The score, from the player's progress.
void UpdateScore();
/// What a tip tells: news, something done, or something refused (each looks different).
enum class TipKind { Info, Success, Refusal };
/// A line of text that rises and fades away: `source` looked up in the catalogue (a phrase as it is).
void Tip(std::string_view source, TipKind kind = TipKind::Info);
void Tip(eng::text::Phrase phrase, TipKind kind = TipKind::Info);
/// Closes the HUD's pause panel and its banner, letting go of the panel's hold on the level.
void ClosePausePanel();
/// The player has left the game (the window lost its focus or was minimised, the page was hidden): a
/// level under way pauses with the pause panel open, and stays paused until the player resumes.
void PauseWhileAway();

/// What the boss is about to do, named over it at the world point `where`; an empty name hides it.
void Intent(const std::string& name, eng::Vec3 where);
/// The boss's lasting states beside it (its feet at the world point `where`): the blows the freeze
/// still stops (0: none shown) and the slow.
void BossStatus(int iceBlows, bool slowed, eng::Vec3 where);
/// A soldier's damage in the numbers' lane over the boss standing at the world point `where`.
void DamageNumber(int damage, eng::Vec3 where);
/// The boss is dead: its power bar empties.
void DrainPower();

/// The score and the big score swell and settle back: a clear has just raised them.
void PunchScore();
/// A big word over the board, centred on the world point `where`: it springs in and fades out within
/// a second, over everything but the tips; `source` is looked up in the catalogue.
void Banner(std::string_view source, eng::Color color, eng::Vec3 where);

/// Opens the on-screen controls ("ControllerUI").
void OpenControls();
/// Closes the on-screen controls.
void CloseControls();
/// The boss's blow on the controls: the left and right buttons swap places (when they are open).
void SwapMoveButtons();
/// Opens the notice of a new cycle ("PericycleUI"), which pauses play while it is open.
void OpenCycleNotice();
/// Opens the victory screen with the level's gold and the prop 1..4 offered, which `prop` draws once
/// the screen has opened.
void OpenVictory(int gold, const std::function<int()>& prop);
/// Opens the defeat screen with the level's gold.
void OpenDefeat(int gold);

}  // namespace hud
