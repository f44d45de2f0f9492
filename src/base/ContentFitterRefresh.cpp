/*
 * Recomputes layout below this object when it is enabled and whenever the watched text reports a
 * dirty layout. Awake stores the root rectangle, Start registers the callback, and OnDestroy
 * removes it by the stored id. A refresh works from the leaves up to the root.
 */
#include "base/ContentFitterRefresh.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void ContentFitterRefresh::Awake() { rectTransform_ = engine::RectTransform::Of(gameObject()); }

void ContentFitterRefresh::Start() {
    try {
        // The callback holds a reference it can test, not a bare `this`, so a call after
        // destruction does nothing.
        engine::Ref<ContentFitterRefresh> self(this);
        if (auto* t = contentText.Get())
            callbackId_ = t->RegisterDirtyLayoutCallback([self] {
                if (auto* s = self.Get()) s->RefreshContentFitters();
            });
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void ContentFitterRefresh::OnDestroy() {
    try {
        if (auto* t = contentText.Get(); t && callbackId_) t->UnregisterDirtyLayoutCallback(callbackId_);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void ContentFitterRefresh::RefreshContentFitters() {
    if (auto* rt = rectTransform_.Get()) RefreshContentFitter(rt);
}

void ContentFitterRefresh::RefreshContentFitter(engine::RectTransform* rt) {
    if (!rt || !rt->gameObject()->activeSelf()) return;
    // Children come first because a parent's size can depend on theirs. An inactive object ends
    // the walk for its whole branch.
    for (engine::GameObject* ch : rt->gameObject()->children())
        if (auto* c = engine::RectTransform::Of(ch)) RefreshContentFitter(c);
    if (auto* g = rt->GetComponent<engine::LayoutGroup>()) {
        g->SetLayoutHorizontal();
        g->SetLayoutVertical();
    }
    if (rt->GetComponent<engine::ContentSizeFitter>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}
