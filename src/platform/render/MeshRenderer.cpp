/*
 * Gives a filter its own mesh, or a renderer its own material, on first request, and keeps
 * renderers in the registry while they are enabled. The copy replaces sharedMesh or sharedMaterial
 * itself, so code reading those fields afterwards gets the own copy without asking who owns it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!ownsMesh_) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return sharedMesh.get();
}

Material* MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return sharedMaterial.get();
}

Color MeshRenderer::drawnColor() const {
    if (block_.HasColor("_Color")) return block_.GetColor("_Color");
    return sharedMaterial ? sharedMaterial->color : Color::white();
}

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(this); }
// Covers a renderer destroyed without OnDisable having run, which would leave a dangling pointer
// in the registry.
MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }

}  // namespace engine
