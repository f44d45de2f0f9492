/*
 * Builds a small row of boxes under one root, merges them with a single Combine call, and checks
 * the result from three sides: the returned counts, the merged meshes and the physics. Sources and
 * merged renderers both sit under the root afterwards, so the checks tell them apart by the
 * enabled flag.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/StaticBatching.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(StaticBatching, MergesPerMaterialAndChunkAndBakesTintsAndTransforms) {
    testing_support::TestWorld tw;
    GameObject* root = GameObject::Create("City");
    auto shared = Material::Create("Shared");
    auto other = Material::Create("Other");
    // Nine boxes in two chunks (size 100), one with another material, one mirrored.
    for (int i = 0; i < 9; ++i) {
        GameObject* g = Primitives::Create(PrimitiveType::Cube, "b" + std::to_string(i), root, Color::white(),
                                           i == 8 ? other : shared);
        // Boxes 0 to 4 stand at x = 10 to 50 in chunk 0, and boxes 5 to 8 at x = 155 to 158 in
        // chunk 1.
        g->transform().SetPosition({i < 5 ? 10.0f + 10.0f * i : 150.0f + i, 0.5f, 20.0f});
        // A negative scale turns the winding round, so baking this transform into vertices must
        // also reverse the triangle order.
        if (i == 3) g->transform().SetLocalScale({-1, 1, 1});
        if (i == 2) {
            MaterialPropertyBlock block;
            block.SetColor("_Color", {1, 0, 0, 1});
            g->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
        }
        g->AddComponent<BoxCollider>();
    }
    const StaticBatchStats s = StaticBatching::Combine(root, 100.0f);
    EXPECT_EQ(s.sourceMeshes, 9);
    EXPECT_EQ(s.batches, 3) << "chunk 0 shared, chunk 1 shared, chunk 1 other";
    // Materials do not split colliders: chunk 1 has two batches but one collider.
    EXPECT_EQ(s.colliders, 2) << "one static mesh per chunk and layer";
    int drawn = 0;
    bool red = false;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled()) continue;
        ++drawn;
        const Mesh& m = *r->filter()->sharedMesh;
        for (const Color& c : m.colors()) red = red || (c.r == 1 && c.g == 0);
        EXPECT_GT(m.bounds().extents.x, 0.0f);
    }
    EXPECT_EQ(drawn, 3) << "the sources are switched off";
    EXPECT_TRUE(red) << "a renderer's own colour is baked into its vertices";

    // The mirrored box keeps outward normals on its faces after baking.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || r->sharedMaterial != shared) continue;
        const Mesh& m = *r->filter()->sharedMesh;
        const auto& v = m.vertices();
        const auto& t = m.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            const Vector3 centre = (a + b + c) / 3.0f;
            const Vector3 n = glm::cross(b - a, c - a);
            // Every face of a box seen from its own centre: the front face points away from it.
            const float cx = std::round(centre.x / 10.0f) * 10.0f;
            // Rounding to tens finds the box a face belongs to only in chunk 0, where boxes stand
            // 10 apart: a face at 39.5 or 40.5 gives 40. In chunk 1 they are 1 apart, so those
            // faces are left out.
            if (centre.x > 100.0f) continue;
            EXPECT_GE(glm::dot(n, centre - Vector3(cx, 0.5f, 20.0f)), -1e-4f);
        }
    }

    // The merged colliders collide where the boxes stood.
    tw.Step();
    RaycastHit hit;
    // This ray falls on the mirrored box 3, whose top is at 0.5 + 0.5 = 1.
    EXPECT_TRUE(Physics::Raycast({40, 5, 20}, {0, -1, 0}, hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({65, 5, 20}, {0, -1, 0}, hit, 10.0f)) << "nothing between the boxes";
}
