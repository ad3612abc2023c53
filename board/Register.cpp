/*
 * Ties each board component type to the name string the engine's component registry knows it by.
 */
#include "board/Register.h"

#include "board/Block.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "engine/res/Resources.h"

void RegisterBoardComponents() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<Block>("Block");
    r.Register<MapManager>("MapManager");
    r.Register<GameManager>("GameManager");
}
