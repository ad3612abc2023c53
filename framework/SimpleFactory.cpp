/*
 * Builds objects and loads text through the resource store of the current game world, so
 * SetGameWorld must come first or GameWorld throws. Without a store CreateModel throws as well,
 * while LoadConfigDataRes hands its callback an empty optional.
 */
#include "framework/SimpleFactory.h"

#include "engine/core/World.h"
#include "engine/res/Resources.h"
#include "framework/GameContext.h"

eng::GameObject* SimpleFactory::CreateModel(const std::string& name, eng::GameObject* parent) {
    eng::World& world = GameWorld();
    if (!world.resources) throw eng::ResourceError("Model/" + name, "no resource store");
    return world.resources->Instantiate(world, "Model/" + name, parent);
}

eng::GameObject* SimpleFactory::CreateModel(const std::string& name, eng::GameObject* parent, eng::Vec3 pos) {
    eng::GameObject* obj = CreateModel(name, parent);
    // Replaces the placement that the template gave, in world space even under a parent.
    obj->SetPosition(pos);
    return obj;
}

void SimpleFactory::LoadConfigDataRes(const std::string& name,
                                      const std::function<void(const std::optional<std::string>&)>& callback) {
    eng::World& world = GameWorld();
    std::optional<std::string> text = world.resources ? world.resources->LoadText(name) : std::nullopt;
    if (callback) callback(text);
}
