/*
 * Copies the decal texture and its on/off switch from the source renderer's material to the
 * MeshRenderer on the same object.
 */
#include "platform/render/DecalLayer.h"

#include "platform/core/GameObject.h"

namespace engine {

void DecalLayer::Refresh() {
    auto* own = GetComponent<MeshRenderer>();
    MeshRenderer* src = source.Get();
    if (!own || !src || !src->sharedMaterial) return;
    const Material& m = *src->sharedMaterial;
    auto decal = m.GetTexture("_DecalText_01");
    // A missing texture also hides the shell, even with _UseDecal at 1.
    const bool show = m.GetFloat("_UseDecal") >= 0.5f && decal;
    if (own->sharedMaterial && own->sharedMaterial->mainTexture != decal) own->sharedMaterial->mainTexture = decal;
    if (own->enabled() != show) own->SetEnabled(show);
}

}  // namespace engine
