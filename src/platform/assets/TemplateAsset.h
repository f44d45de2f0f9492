#pragma once
// What a template address loads to: a handle that instantiates the registered template.
#include <memory>
#include <string>

namespace engine {

class GameObject;

class TemplateAsset {
public:
    explicit TemplateAsset(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    // Null (logged) when the template was unregistered since the load.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

    // The asset for a registered template address; null with `error` otherwise.
    static std::shared_ptr<TemplateAsset> Find(const std::string& address, std::string& error);

private:
    std::string address_;
};

}  // namespace engine
