#pragma once
// Scene builders by name, scene loading, and templates (the design's prefabs) by address.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace engine {

class GameObject;

struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return !name.empty(); }
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registers a builder that creates the scene's objects (in a batch: Awake runs after it returns).
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();
    static const Builder* Find(const std::string& name);

    // Replaces the current scene at the end of the frame; persistent objects stay.
    static void LoadScene(const std::string& name);
    // Loads over later frames; done once the new scene is in place.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene GetActiveScene();
};

class Templates {
public:
    // A builder creates the template's root under the given parent and returns it.
    using Builder = std::function<GameObject*(GameObject* parent)>;
    static void Register(const std::string& address, Builder builder);
    static bool Exists(const std::string& address);
    static void Unregister(const std::string& address);
    // Builds the template; its components wake when it is complete. Null for an unknown address.
    static GameObject* Instantiate(const std::string& address, GameObject* parent = nullptr);
};

}  // namespace engine
