/*
 * Marks pass through three stages: AddSkidMark fills the section at markIndex_,
 * UpdateSkidmarksMesh turns it into four vertices and six indices in the CPU lists, and LateUpdate
 * sends the changed part to the mesh once per frame. Section, vertex and index slots share one
 * number, so section i owns vertices 4i to 4i+3 and indices 6i to 6i+5. Callers hold the strip
 * together by passing back the index they were last given. The lists are created on first use, so
 * marks may be laid before Start has built the mesh.
 */
#include "bike/SkidmarkController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"

namespace TorquixBP_Pro {

namespace Vec3 = engine::Vec3;

void SkidmarkController::Awake() {
    // The vertices are world positions: the object sits at the origin.
    engine::Transform& t = transform();
    if (Vec3::SqrMagnitude(t.position()) >= 1e-10f) t.SetPositionAndRotation(Vec3::zero, engine::Quat::identity);
}

// Runs once; later calls see a filled list and return. All indices start at 0, so unused slots are
// triangles without area and draw nothing.
void SkidmarkController::Allocate() {
    if (!skidmarks_.empty()) return;
    skidmarks_.assign(MaxSkidMarks, SkidMarkSection{});
    vertices_.assign(MaxSkidMarks * 4, engine::Vector3(0.0f));
    normals_.assign(MaxSkidMarks * 4, engine::Vector3(0.0f));
    tangents_.assign(MaxSkidMarks * 4, engine::Vector4(0.0f));
    colors_.assign(MaxSkidMarks * 4, engine::Color32{0, 0, 0, 0});
    uploadColours_.assign(MaxSkidMarks * 4, engine::Color::clear());
    uvs_.assign(MaxSkidMarks * 4, engine::Vector2(0.0f));
    triangles_.assign(MaxSkidMarks * 6, 0);
}

void SkidmarkController::Start() {
    Allocate();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    marksMesh_ = std::make_shared<engine::Mesh>();
    marksMesh_->name = "Skidmarks";
    marksMesh_->MarkDynamic();
    filter->sharedMesh = marksMesh_;
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->sharedMaterial = SkidmarkMaterial;
}

// Slip becomes the alpha of black_, for example 0.5 gives 127. NaN passes the upper clamp and is
// caught by isnan before the cast to uint8_t, which would be undefined for it.
int SkidmarkController::AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float opacity,
                                    int lastIndex) {
    if (opacity > 1.0f) opacity = 1.0f;
    if (opacity < 0.0f || std::isnan(opacity)) return -1;
    black_.a = static_cast<uint8_t>(opacity * 255.0f);
    return AddSkidMark(pos, normal, black_, lastIndex);
}

int SkidmarkController::AddSkidMark(engine::Vector3 pos, const engine::Vector3& normal, engine::Color32 colour,
                                    int lastIndex) {
    // An opacity below 1/255 also ends here, since its alpha truncates to 0.
    if (colour.a == 0) return -1;
    Allocate();
    if (lastIndex >= MaxSkidMarks) lastIndex = -1;
    // Lifts the mark off the surface along its normal. Stored positions carry the same lift, so
    // the distance below compares like with like.
    pos += normal * contact_Offset;
    SkidMarkSection* previous = nullptr;
    engine::Vector3 d(0.0f);
    if (lastIndex >= 0) {
        d = pos - skidmarks_[static_cast<size_t>(lastIndex)].Pos;
        const float sq = Vec3::SqrMagnitude(d);
        // Closer than 0.25 to the last section nothing is written, and the caller keeps its index
        // until the wheel has moved on.
        if (sq < MinDistanceSquare) return lastIndex;
        // Past a squared distance of 0.625, about 0.79 units, the strip is cut and a new one
        // starts instead of one long quad bridging the gap.
        if (sq > MinDistanceSquare * 10.0f) lastIndex = -1;
        else previous = &skidmarks_[static_cast<size_t>(lastIndex)];
    }
    SkidMarkSection& c = skidmarks_[static_cast<size_t>(markIndex_)];
    c.Pos = pos;
    c.Normal = normal;
    c.Colour = colour;
    c.LastIndex = lastIndex;
    if (previous) {
        // For travel along +z on ground facing +y, x points to -x, so with width 0.5 Posl lies at
        // -0.25 and Posr at +0.25.
        const engine::Vector3 x = Vec3::Normalized(Vec3::Cross(d, normal));
        c.Posl = pos + x * SkidmarkWidth * 0.5f;
        c.Posr = pos - x * SkidmarkWidth * 0.5f;
        c.Tangent = engine::Vector4(x, 1.0f);
        // The first section of a strip had no direction when it was laid, so it borrows the edges
        // of the second. The quad written now therefore has no area, and the strip shows from the
        // third section on.
        if (previous->LastIndex == -1) {
            previous->Tangent = c.Tangent;
            previous->Posl = c.Posl;
            previous->Posr = c.Posr;
        }
    }
    // Must run before markIndex_ advances, because it reads the section just filled through that
    // index.
    UpdateSkidmarksMesh();
    const int written = markIndex_;
    markIndex_ = (markIndex_ + 1) % MaxSkidMarks;
    return written;
}

void SkidmarkController::UpdateSkidmarksMesh() {
    Allocate();
    const SkidMarkSection& c = skidmarks_[static_cast<size_t>(markIndex_)];
    // A section that starts a strip has nothing to join to, so it adds no quad.
    if (c.LastIndex == -1) return;
    const SkidMarkSection& p = skidmarks_[static_cast<size_t>(c.LastIndex)];
    const size_t v = static_cast<size_t>(markIndex_) * 4;
    vertices_[v] = p.Posl;
    vertices_[v + 1] = p.Posr;
    vertices_[v + 2] = c.Posl;
    vertices_[v + 3] = c.Posr;
    normals_[v] = normals_[v + 1] = p.Normal;
    normals_[v + 2] = normals_[v + 3] = c.Normal;
    tangents_[v] = tangents_[v + 1] = p.Tangent;
    tangents_[v + 2] = tangents_[v + 3] = c.Tangent;
    colors_[v] = colors_[v + 1] = p.Colour;
    colors_[v + 2] = colors_[v + 3] = c.Colour;
    uvs_[v] = {0, 0};
    uvs_[v + 1] = {1, 0};
    uvs_[v + 2] = {0, 1};
    uvs_[v + 3] = {1, 1};
    const size_t t = static_cast<size_t>(markIndex_) * 6;
    const int b = markIndex_ * 4;
    // Section 10 gets vertices 40 to 43 and the triangles 40, 42, 41 and 42, 43, 41, which share
    // the diagonal 41-42.
    triangles_[t] = b;
    triangles_[t + 1] = b + 2;
    triangles_[t + 2] = b + 1;
    triangles_[t + 3] = b + 2;
    triangles_[t + 4] = b + 3;
    triangles_[t + 5] = b + 1;
    // Equal ends mean nothing is pending. The range is a single span, so marks at 2047 and then 0
    // widen it to the whole ring.
    if (changedBegin_ == changedEnd_) {
        changedBegin_ = markIndex_;
        changedEnd_ = markIndex_ + 1;
    } else {
        changedBegin_ = std::min(changedBegin_, markIndex_);
        changedEnd_ = std::max(changedEnd_, markIndex_ + 1);
    }
    meshUpdated_ = true;
}

void SkidmarkController::LateUpdate() {
    // Without a mesh the flag stays set, so marks laid before Start go out with the first upload.
    if (!meshUpdated_ || !marksMesh_) return;
    meshUpdated_ = false;
    // Tangents stay on the controller: the mesh type carries no tangent stream.
    uploadColours_.resize(colors_.size());
    if (!haveSetBounds_) {
        // The first upload sends every list; later ones only the marks written since.
        for (size_t i = 0; i < colors_.size(); ++i) uploadColours_[i] = colors_[i].ToColor();
        marksMesh_->SetVertices(vertices_);
        marksMesh_->SetNormals(normals_);
        marksMesh_->SetColors(uploadColours_);
        marksMesh_->SetUVs(uvs_);
        marksMesh_->SetTriangles(triangles_);
        // The bounds are set only here, as one large box; the range branch sends none.
        marksMesh_->SetBounds({engine::Vector3(0.0f), engine::Vector3(5000.0f)});
        haveSetBounds_ = true;
    } else if (changedEnd_ > changedBegin_) {
        const size_t v = static_cast<size_t>(changedBegin_) * 4, vn = static_cast<size_t>(changedEnd_ - changedBegin_) * 4;
        for (size_t i = v; i < v + vn; ++i) uploadColours_[i] = colors_[i].ToColor();
        marksMesh_->UpdateRange(v, vn, &vertices_[v], &normals_[v], &uploadColours_[v], &uvs_[v],
                                static_cast<size_t>(changedBegin_) * 6, static_cast<size_t>(changedEnd_ - changedBegin_) * 6,
                                &triangles_[static_cast<size_t>(changedBegin_) * 6]);
    }
    changedBegin_ = changedEnd_ = 0;
    ++uploads_;
}

}  // namespace TorquixBP_Pro
