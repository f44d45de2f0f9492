#pragma once
// Rebuilds nested layout groups and size fitters bottom up whenever a watched text changes.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

class ContentFitterRefresh : public engine::Component {
public:
    engine::Ref<engine::Text> contentText;
    void RefreshContentFitters();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { RefreshContentFitters(); }
    void OnDestroy() override;

private:
    static void RefreshContentFitter(engine::RectTransform* rt);
    engine::Ref<engine::RectTransform> rectTransform_;
    uint64_t callbackId_ = 0;
};

// The same for the text renderer's texts (one text type here).
class ContentFitterTextMeshProRefresh : public ContentFitterRefresh {};
