#include "battle/EnemyManager.h"

#include "battle/BaseObj.h"
#include "battle/Enemy.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "framework/SimpleFactory.h"
#include "screens/Hud.h"

namespace {

// An enemy whose object is marked for removal is as good as gone: it must not be aimed at or paused.
Enemy* Alive(const eng::Ref<Enemy>& e) {
    Enemy* p = e.Get();
    return p && !p->gameObject().IsDestroyed() ? p : nullptr;
}

}  // namespace

Enemy* EnemyManager::CreateEnemy(const EnemyData& enemyData) {
    // The boss is the template named by the definition, one name under "Model/", carrying its Enemy.
    const std::string& name = enemyData.Name;
    std::string why;
    eng::GameObject* obj = nullptr;
    if (name.empty())
        why = "the definition names no template";
    else if (name.find_first_of("/\\") != std::string::npos)
        why = "\"" + name + "\" is a path, not a template name";
    else
        try {
            obj = SimpleFactory::CreateModel(name);
        } catch (const eng::ResourceError& e) {
            why = e.what();
        }
    Enemy* enemy = obj ? obj->GetComponent<Enemy>() : nullptr;
    if (obj && !enemy) {
        world().Destroy(obj);
        why = "the template \"Model/" + name + "\" is not a boss (it has no Enemy)";
    }
    if (!enemy) {
        eng::log::Error("the boss of this level cannot be built: " + why);
        return nullptr;
    }
    // The template's own Enemy takes the definition; its first frame comes after this.
    enemy->data = enemyData;
    enemyList.emplace_back(enemy);
    hud::UpdateHp(enemyData.GetHp(), enemyData.GetHp());
    return enemy;
}

Enemy* EnemyManager::GetMinDistanceEnemy(const BaseObj& baseObj) const {
    eng::Vec3 from = baseObj.gameObject().Position();
    float best = 99999;
    Enemy* choice = nullptr;
    for (auto& ref : enemyList) {
        Enemy* e = Alive(ref);
        if (!e) continue;
        float d = eng::Vec3::Distance(from, e->gameObject().Position());
        if (d < best) {  // strictly: the earlier of two equally near enemies stays chosen
            best = d;
            choice = e;
        }
    }
    return choice;
}

void EnemyManager::OnDeleteAll() {
    for (auto it = enemyList.rbegin(); it != enemyList.rend(); ++it)
        if (Enemy* e = it->Get()) world().Destroy(&e->gameObject());
    enemyList.clear();
}

void EnemyManager::Stop() {
    for (auto it = enemyList.rbegin(); it != enemyList.rend(); ++it) {
        Enemy* e = it->Get();
        if (!e) continue;
        e->StopAllRoutines();
        e->ChangeType(EnemyType::idle);
        // The level is lost: soldiers still running must not start a victory behind the defeat screen.
        e->ignoreHits = true;
    }
}

Enemy* EnemyManager::GetFirstEnemy() const { return enemyList.empty() ? nullptr : Alive(enemyList.front()); }
