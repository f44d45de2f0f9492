/*
 * Holds two process-wide maps of builder functions, scenes by name and templates by address. Scene
 * loads are checked here and then handed to the current World, which fetches the builder through
 * Find when it performs the load. Templates take the shorter path: their builder runs inside the
 * Instantiate call.
 */
#include "platform/core/Scene.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
// Function-local, so registration from static initializers works in whatever order the files are
// initialized.
std::map<std::string, SceneManager::Builder>& SceneRegistry() {
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}
std::map<std::string, Templates::Builder>& TemplateRegistry() {
    static std::map<std::string, Templates::Builder> r;
    return r;
}
}  // namespace

// A second registration under the same name replaces the first builder.
void SceneManager::Register(const std::string& name, Builder builder) { SceneRegistry()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return SceneRegistry().count(name) > 0; }
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : SceneRegistry()) out.push_back(k);
    return out;
}
// The pointer leads into the map, whose nodes stay in place when other scenes are registered.
const SceneManager::Builder* SceneManager::Find(const std::string& name) {
    auto it = SceneRegistry().find(name);
    return it == SceneRegistry().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    World::Get().RequestSceneLoad(name, nullptr, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        // An unknown scene gives null rather than a failed operation, so callers must check the
        // result before using it.
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    World::Get().RequestSceneLoad(name, op, true);
    return op;
}

Scene SceneManager::GetActiveScene() {
    auto& w = World::Get();
    return Scene{w.activeSceneHandle(), w.activeSceneName()};
}

void Templates::Register(const std::string& address, Builder builder) {
    TemplateRegistry()[address] = std::move(builder);
}
bool Templates::Exists(const std::string& address) { return TemplateRegistry().count(address) > 0; }
void Templates::Unregister(const std::string& address) { TemplateRegistry().erase(address); }

GameObject* Templates::Instantiate(const std::string& address, GameObject* parent) {
    auto it = TemplateRegistry().find(address);
    if (it == TemplateRegistry().end()) {
        Debug::LogError("Template '" + address + "' is not registered.");
        return nullptr;
    }
    auto builder = it->second;  // the builder may register templates itself
    // Lives until the builder has returned, so the batch closes on a complete template.
    Batch batch;
    return builder(parent);
}

}  // namespace engine
