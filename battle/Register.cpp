/*
 * Binds each battle component class to a text name in the shared component registry, so this has
 * to run before a template naming one of them is built.
 */
#include "battle/Register.h"

#include "battle/BaseObj.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/FallStone.h"
#include "battle/FireBullet.h"
#include "battle/Stone.h"
#include "engine/res/Resources.h"

void RegisterBattleComponents() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<Enemy>("Enemy");
    r.Register<EnemyManager>("EnemyManager");
    r.Register<BaseObj>("BaseObj");
    r.Register<FireBullet>("FireBullet");
    r.Register<FallStone>("FallStone");
    r.Register<Stone>("Stone");
}
