#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

/// Creates the game's objects from the templates under "Model/".
struct SimpleFactory {
    /// Builds the template "Model/" + name under `parent` (nullptr: top level), keeping the template's
    /// own local placement. Throws eng::ResourceError naming the path when there is no such template.
    static eng::GameObject* CreateModel(const std::string& name, eng::GameObject* parent = nullptr);
    /// As above, then returns its T, adding one when the object has none.
    template <class T>
    static T* CreateModel(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* obj = CreateModel(name, parent);
        T* t = obj->GetComponent<T>();
        return t ? t : obj->AddComponent<T>();
    }
    /// As the first form, then moves the object to world position `pos`.
    static eng::GameObject* CreateModel(const std::string& name, eng::GameObject* parent, eng::Vec3 pos);
    /// Loads the text resource at `name` (no prefix) and hands it to `callback` when one is given.
    static void LoadConfigDataRes(const std::string& name,
                                  const std::function<void(const std::optional<std::string>&)>& callback);
};
