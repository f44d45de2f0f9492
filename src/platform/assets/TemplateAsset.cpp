/*
 * The asset holds only an address: Find checks that a template is registered there, and
 * Instantiate hands the address to Templates again on each call.
 */
#include "platform/assets/TemplateAsset.h"

#include "platform/core/Scene.h"

namespace engine {

GameObject* TemplateAsset::Instantiate(GameObject* parent) const { return Templates::Instantiate(address_, parent); }

std::shared_ptr<TemplateAsset> TemplateAsset::Find(const std::string& address, std::string& error) {
    if (!Templates::Exists(address)) {
        error = "no template is registered at this address";
        return nullptr;
    }
    return std::make_shared<TemplateAsset>(address);
}

}  // namespace engine
