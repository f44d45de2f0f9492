/*
 * Draws one camera's view into a target: background, opaque meshes, transparent meshes, then
 * particles and lines. Draw turns the enabled renderers into lists of DrawItem, culled by frustum
 * and by size over distance, sorts them and hands each list to DrawItems, which changes GL state
 * only where neighbouring items differ. Meshes, particles and lines share one shader, whose
 * per-camera uniforms are set once before the first list. Init must have succeeded before Draw is
 * called, and both need a current GL context.
 */
#include "platform/render/SceneRenderer.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <functional>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/QualitySettings.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Registry.h"

namespace engine {
namespace {

// How many times its own radius away a thing is still drawn at the default quality level.
constexpr float kDetailReach = 120.0f;

// The attributes stand in the order in which V fills a vertex: position, normal, colour, texture
// coordinate. The world position is passed on because fog is measured from the camera in world
// space.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * w;
}
)";

// Colour is the product of uniform, vertex and texture colour. Back faces flip their normal, so
// both sides of a double-sided material are lit properly. Fog keeps the full colour up to the
// start distance and none from the end on: with a range of 50 to 150, a point 100 away is half
// fogged. The 0.001 floor avoids dividing by zero when start and end coincide.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUV);
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uFog != 0) {
        float dist = length(vWorld - uCamPos);
        float f = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Turns each corner back into world space on the near and the far plane; the difference is the
// viewing direction there. Taking both points, rather than the camera position, also works for an
// orthographic camera, where all rays are parallel.
const char* kSkyVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec4 far = uInvViewProj * vec4(aPos.xy, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(aPos.xy, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
}
)";

// Both halves meet at the horizon colour where y is 0. Below it the colour darkens by up to 30
// percent, reached at y = -0.25; at y = -0.1 the factor is 1 - 0.3 * 0.4 = 0.88.
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, pow(y, 0.6)) : uHorizon * (1.0 - 0.3 * min(-y * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

// The six clip planes, taken from the rows of the view-projection matrix and pointing inwards. A
// point is inside when each of x, y and z lies between -w and w, so left is row 3 plus row 0 and
// right is row 3 minus row 0. This needs a projection with depth from -1 to 1.
struct SceneRenderer::Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // The planes are not normalised, so the radius is scaled by the normal's length instead: with
    // a normal of length 2 and a radius of 3, the sphere is out below -6. A sphere that only
    // touches the view counts as visible, and one just outside a corner may pass too.
    bool Visible(const glm::vec3& c, float radius) const {
        for (auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius * glm::length(glm::vec3(p))) return false;
        return true;
    }
};

namespace {

// Layer 3 is tested against mask bit 8. A layer outside 0 to 31 has no bit in the mask and is
// always shown, which also keeps the shift within range.
bool LayerVisible(const Camera& cam, const GameObject* go) {
    int layer = go->layer();
    return layer < 0 || layer > 31 || (cam.cullingMask & (1 << layer)) != 0;
}

// The normal is a filler: the sky shader reads only the position, and particles and lines are
// drawn unlit.
gl::Vertex V(const glm::vec3& p, const Color& c, float u, float v) {
    return {p.x, p.y, p.z, 0, 1, 0, c.r, c.g, c.b, c.a, u, v};
}

}  // namespace

bool SceneRenderer::Init() {
    if (!mesh_.Build("mesh", kMeshVs, kMeshFs) || !sky_.Build("sky", kSkyVs, kSkyFs)) return false;
    // The names follow the order of the fields in u_, so adding or moving one means changing both
    // places.
    u_ = {mesh_.U("uModel"),    mesh_.U("uViewProj"), mesh_.U("uNormalMat"), mesh_.U("uColor"),
          mesh_.U("uTex"),      mesh_.U("uUnlit"),    mesh_.U("uLightDir"),  mesh_.U("uLightColor"),
          mesh_.U("uAmbient"),  mesh_.U("uFog"),      mesh_.U("uFogColor"),  mesh_.U("uFogRange"),
          mesh_.U("uCamPos")};
    skyInvViewProj_ = sky_.U("uInvViewProj");
    skyHorizon_ = sky_.U("uHorizon");
    skyZenith_ = sky_.U("uZenith");
    return true;
}

// Numbers materials in the order they are first met during one Draw: A, B, A gives 0, 1, 0. The
// newest entry is tried first because neighbouring renderers often share a material; otherwise the
// search is linear.
int SceneRenderer::MaterialRank(const Material* m) {
    if (!ranks_.empty() && ranks_.back().first == m) return ranks_.back().second;
    for (const auto& [mat, rank] : ranks_)
        if (mat == m) return rank;
    ranks_.emplace_back(m, static_cast<int>(ranks_.size()));
    return ranks_.back().second;
}

// Expects the mesh program in use with its camera, light and fog uniforms set, and blending chosen
// by the caller. It keeps the order of the items, which is what makes transparent ones blend
// correctly.
void SceneRenderer::DrawItems(const std::vector<DrawItem>& items, const Frustum& frustum, RenderStats& stats) {
    const auto start = std::chrono::steady_clock::now();
    const int drawsBefore = stats.drawCalls;
    // Adds its figures when the function ends, so the opaque and transparent passes of all cameras
    // sum up within a frame. Sky, particle and line draws are not in them.
    struct Account {
        RenderStats& stats;
        std::chrono::steady_clock::time_point start;
        int before;
        ~Account() {
            stats.meshDrawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            stats.meshDraws += stats.drawCalls - before;
        }
    } account{stats, start, drawsBefore};
    gl::StateCache& st = gl::State();
    const Material* lastMaterial = nullptr;
    const Mesh* lastMesh = nullptr;
    int count = 0;
    // Neither 0 nor 1, so the first material always uploads its flag; the uniform may hold another
    // value from an earlier call.
    int unlit = -1;
    Color color{-1, -1, -1, -1};
    for (const DrawItem& it : items) {
        const Material& m = *it.material;
        if (it.mesh->get() != lastMesh) {
            // Forgotten before binding, so that after a failed Bind the next item binds again,
            // even if it uses the mesh that was bound before.
            lastMesh = nullptr;
            if (!meshes_.Bind(*it.mesh, count)) continue;
            lastMesh = it.mesh->get();
        }
        if (&m != lastMaterial) {
            lastMaterial = &m;
            st.Enable(GL_CULL_FACE, !m.doubleSided);
            // Transparent materials never write depth, whatever depthWrite says, so they cannot
            // hide blended surfaces drawn after them.
            st.DepthMask(m.depthWrite && !m.transparent);
            st.Texture(textures_.Get(m.mainTexture));
            if (unlit != static_cast<int>(m.unlit)) {
                unlit = m.unlit;
                glUniform1i(u_.unlit, unlit);
            }
        }
        const glm::mat3 linear(it.model);
        // A mirroring transform reverses the winding on screen; front faces (culling and the
        // lit side) stay the mesh's own.
        st.FrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
        // The inverse transpose keeps normals perpendicular to a surface under uneven scale: a
        // scale of (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0). The shader normalises
        // the result.
        const glm::mat3 normalMat = glm::inverseTranspose(linear);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(it.model));
        glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        // Checked for every item rather than on a material change, because a property block can
        // give two renderers with one material different colours.
        const Color c = it.renderer->drawnColor();
        if (c.r != color.r || c.g != color.g || c.b != color.b || c.a != color.a) {
            color = c;
            glUniform4f(u_.color, c.r, c.g, c.b, c.a);
        }
        const auto& chunks = meshes_.boundChunks();
        if (chunks.empty()) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            stats.drawCalls++;
            stats.triangles += count / 3;
            continue;
        }
        // A large mesh draws the runs in view, neighbouring runs joined, in one call.
        rangeCounts_.clear();
        rangeOffsets_.clear();
        // Starting at -1 means the first visible chunk always opens a new run, so back() is never
        // called on an empty list. Visible chunks of 300 indices at 0, 300 and 900 become two
        // runs: 600 from 0 and 300 from 900.
        int end = -1, drawn = 0;
        for (const gl::MeshChunk& ch : chunks) {
            const glm::vec3 centre(it.model * glm::vec4(ch.centre[0], ch.centre[1], ch.centre[2], 1.0f));
            if (!frustum.Visible(centre, ch.radius * it.scale)) continue;
            if (ch.firstIndex == end) {
                rangeCounts_.back() += ch.indexCount;
            } else {
                rangeCounts_.push_back(ch.indexCount);
                // GL wants a byte offset into the index buffer: index 300 is byte 1200. The
                // widening comes before the multiplication so that large meshes do not overflow.
                rangeOffsets_.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(ch.firstIndex) * sizeof(unsigned)));
            }
            end = ch.firstIndex + ch.indexCount;
            drawn += ch.indexCount;
        }
        if (rangeCounts_.empty()) continue;
        glMultiDrawElements(GL_TRIANGLES, rangeCounts_.data(), GL_UNSIGNED_INT, rangeOffsets_.data(),
                            static_cast<GLsizei>(rangeCounts_.size()));
        stats.drawCalls++;
        stats.triangles += drawn / 3;
    }
}

void SceneRenderer::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

// May be called several times per frame, with different targets or with several cameras sharing
// one. On return blending and the scissor test are off and depth writes on, but the framebuffer
// and viewport remain those of this camera.
void SceneRenderer::Draw(Camera& cam, const gl::Target& target, RenderStats& stats) {
    // The camera's rect is in fractions of the target: x = 0.75 on a width of 1280 starts at pixel
    // 960. Width and height are at least one pixel, so the aspect ratio never divides by zero.
    const int vx = static_cast<int>(std::clamp(cam.rect.x, 0.0f, 1.0f) * target.width);
    const int vy = static_cast<int>(std::clamp(cam.rect.y, 0.0f, 1.0f) * target.height);
    const int vw = std::max(1, static_cast<int>(std::clamp(cam.rect.width, 0.0f, 1.0f) * target.width));
    const int vh = std::max(1, static_cast<int>(std::clamp(cam.rect.height, 0.0f, 1.0f) * target.height));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    // A clear ignores the viewport, so without the scissor a camera covering a corner would wipe
    // the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    glm::mat4 proj = cam.projectionMatrix();
    // The quality level's draw distance moves the far plane (culling goes with it) and, in fog,
    // the fog with it, so what is cut has already faded: nothing past the fog's end shows anyway.
    const float reach = QualitySettings::DrawDistanceScale();
    const float fogStart = RenderSettings::fogStartDistance * reach, fogEnd = RenderSettings::fogEndDistance * reach;
    if (!cam.orthographic) {
        const float n = std::max(1e-4f, cam.nearClipPlane);
        // With a far plane of 1000, a fog end of 300 and a scale of 0.7, the far plane becomes
        // min(700, 210) = 210. A fog end at or before the near plane is ignored, and the last step
        // keeps far beyond near. Orthographic cameras keep their own projection.
        float f = cam.farClipPlane * reach;
        if (RenderSettings::fog && fogEnd > n) f = std::min(f, fogEnd);
        f = std::max(n + 1e-3f, f);
        proj = glm::perspectiveLH_NO(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad, aspect, n, f);
    }
    const glm::mat4 view = cam.worldToCameraMatrix();
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 camPos = cam.transform().position();

    gl::StateCache& st = gl::State();
    // The canvas, the post pass or plain GL calls may have changed state since the last Draw, so
    // the cache must not trust what it remembers.
    st.Invalidate();
    // Clearing depth obeys the depth mask; with writes still off the old depth would stay.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            // Colour needs no clear because the sky covers every pixel of the view.
            glClear(GL_DEPTH_BUFFER_BIT);
            st.Enable(GL_DEPTH_TEST, false);
            st.Enable(GL_BLEND, false);
            st.Enable(GL_CULL_FACE, false);
            sky_.Use();
            glm::mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
            auto& h = RenderSettings::skyHorizon;
            auto& z = RenderSettings::skyZenith;
            glUniform3f(skyHorizon_, h.r, h.g, h.b);
            glUniform3f(skyZenith_, z.r, z.g, z.b);
            // One oversized triangle covers the whole square from -1 to 1, and the parts outside
            // are clipped.
            const gl::Vertex sky[] = {V({-1, -1, 0}, Color::white(), 0, 0), V({3, -1, 0}, Color::white(), 0, 0),
                                      V({-1, 3, 0}, Color::white(), 0, 0)};
            stream_.Draw(sky, 3, GL_TRIANGLES);
            stats.drawCalls++;
            break;
        }
        // Keeps the colours already there, so this camera draws on top of the earlier ones.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    st.Enable(GL_DEPTH_TEST, true);
    // At equal depth the later draw wins, so the sort order decides between coplanar surfaces.
    glDepthFunc(GL_LEQUAL);
    // Must come before the uniform calls below, which act on the program in use; after a skybox
    // that is still the sky's.
    mesh_.Use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(u_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    // The light used when the scene has no main light, slanting downwards. It is not of unit
    // length, hence the normalisation further down.
    glm::vec3 lightDir(0.3f, -0.8f, 0.5f);
    Color lightColor{0.8f, 0.8f, 0.8f, 1.0f};
    if (Light* l = Light::main()) {
        lightDir = l->transform().forward();
        lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
    }
    lightDir = glm::normalize(lightDir);
    glUniform3f(u_.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(u_.lightColor, lightColor.r, lightColor.g, lightColor.b);
    auto& amb = RenderSettings::ambientLight;
    glUniform3f(u_.ambient, amb.r, amb.g, amb.b);
    glUniform1i(u_.fog, RenderSettings::fog ? 1 : 0);
    auto& fc = RenderSettings::fogColor;
    glUniform3f(u_.fogColor, fc.r, fc.g, fc.b);
    glUniform2f(u_.fogRange, fogStart, fogEnd);
    glUniform3f(u_.camPos, camPos.x, camPos.y, camPos.z);

    const Frustum frustum(viewProj);
    const float detailReach = kDetailReach * reach;
    // The lists are members so their memory is reused. Their items hold plain pointers into the
    // components, good only during this Draw.
    opaque_.clear();
    transparent_.clear();
    ranks_.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled() || !r->sharedMaterial || !LayerVisible(cam, r->gameObject())) continue;
        MeshFilter* f = r->filter();
        if (!f || !f->sharedMesh) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        const Bounds& b = f->sharedMesh->bounds();
        // The columns of the matrix give the scale along each axis. Taking the largest keeps the
        // bounding sphere big enough under uneven scale: (2, 1, 3) gives 3.
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        glm::vec3 centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
        // Meshes whose bounds were never computed are always drawn.
        bool unbounded = b.extents == glm::vec3(0.0f);
        // Extents of 0.5 on each axis at scale 2 give a radius of about 1.73, so at a draw
        // distance scale of 1 the object is drawn out to about 208 units.
        const float radius = glm::length(b.extents) * scale;
        if (!unbounded && !frustum.Visible(centre, radius)) continue;
        // The quality level's draw distance also drops what has shrunk to a few pixels: a thing
        // is drawn out to a distance in proportion to its size (a pickup ~120 m at Medium, 84 m
        // at Low), the merged city chunks and every orthographic view (the minimap) stay whole.
        if (!unbounded && !cam.orthographic && glm::length(centre - camPos) > radius * detailReach) continue;
        const Material* mat = r->sharedMaterial.get();
        auto& list = mat->transparent ? transparent_ : opaque_;
        // The index is the item's place in its own list, recorded because std::sort does not keep
        // the order of equal items.
        list.push_back({r, mat, &f->sharedMesh, model, glm::length(centre - camPos), scale, MaterialRank(mat),
                        static_cast<int>(list.size())});
    }
    // Opaque draws grouped by material, then mesh, so each switches state as little as it can;
    // ties keep the scene's order, so coplanar surfaces resolve the same way every frame.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.materialRank != b.materialRank) return a.materialRank < b.materialRank;
        // std::less gives a consistent order for pointers to unrelated objects, which a plain <
        // does not promise.
        if (a.mesh->get() != b.mesh->get()) return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
        return a.index < b.index;
    });
    // Farthest first, since each blended surface needs what lies behind it already drawn.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
    });

    st.Enable(GL_BLEND, false);
    DrawItems(opaque_, frustum, stats);
    // Opaque meshes have filled the depth buffer by now, so transparent parts behind them are
    // rejected.
    st.Enable(GL_BLEND, true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(transparent_, frustum, stats);

    // Particles and lines: camera-facing quads, unlit and blended, built on the CPU each frame.
    const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    // The quads are built in world space, so the matrices left by the last mesh must be replaced.
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform1i(u_.unlit, 1);
    st.Enable(GL_CULL_FACE, false);
    // Quads are still tested against depth but do not write it, so overlapping particles do not
    // cut holes in each other.
    st.DepthMask(false);
    auto& verts = verts_;
    verts.clear();
    // Draws the gathered quads in one call and empties the buffer. It runs once per system or
    // line, since each may have its own material; without one the tint is white.
    auto flush = [&](const std::shared_ptr<Material>& mat) {
        if (!verts.empty()) {
            Color c = mat ? mat->color : Color::white();
            glUniform4f(u_.color, c.r, c.g, c.b, c.a);
            st.Texture(textures_.Get(mat ? mat->mainTexture : nullptr));
            stream_.Draw(verts, GL_TRIANGLES);
            stats.drawCalls++;
            stats.triangles += static_cast<int>(verts.size() / 3);
        }
        verts.clear();
    };
    // Splits the corners into the triangles a, b, c and a, c, d. The first colour belongs to the
    // edge a-b and the second to c-d, which gives a line its gradient along the segment.
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color ca, Color cb) {
        verts.insert(verts.end(), {V(a, ca, 0, 0), V(b, ca, 0, 1), V(c, cb, 1, 1), V(a, ca, 0, 0), V(c, cb, 1, 1),
                                   V(d, cb, 1, 0)});
    };
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || !LayerVisible(cam, ps->gameObject())) continue;
        for (auto& p : ps->particles()) {
            // Half the size goes to each side of the centre, along the camera's own axes, so a
            // particle always faces the view.
            glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
            quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, p.color, p.color);
        }
        flush(ps->material);
    }
    for (LineRenderer* lr : Registry<LineRenderer>::All()) {
        if (!lr->isActiveAndEnabled() || !LayerVisible(cam, lr->gameObject())) continue;
        auto pts = lr->WorldPositions();
        const size_t n = pts.size();
        // Written as i + 1 < n because n is unsigned and n - 1 would wrap for an empty line. Fewer
        // than two points draw nothing, so n - 1 is never zero inside. Progress counts points, not
        // length: four points give steps of one third.
        for (size_t i = 0; i + 1 < n; ++i) {
            float t0 = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f, t1 = static_cast<float>(i + 1) / (n - 1);
            glm::vec3 dir = pts[i + 1] - pts[i];
            glm::vec3 toCam = camPos - pts[i];
            // Perpendicular to both the segment and the direction to the camera, which turns the
            // ribbon's flat side to the viewer.
            glm::vec3 side = glm::cross(dir, toCam);
            float len = glm::length(side);
            // The cross product vanishes when two points coincide or the segment points straight
            // at the camera, and could not be normalised.
            if (len < 1e-6f) continue;
            side /= len;
            // Half the width goes to each side: tapering from 1 to 0, the middle of the line gets
            // 0.25.
            float w0 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t0) * 0.5f;
            float w1 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t1) * 0.5f;
            Color c0 = Color::Lerp(lr->startColor, lr->endColor, t0), c1 = Color::Lerp(lr->startColor, lr->endColor, t1);
            quad(pts[i] - side * w0, pts[i] + side * w0, pts[i + 1] + side * w1, pts[i + 1] - side * w1, c0, c1);
        }
        flush(lr->material);
    }
    // These calls bypass the state cache, so it is invalidated afterwards; otherwise it could skip
    // a change that is needed. A scissor left on would confine the canvas and the final blit to
    // this camera's rectangle.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    st.Invalidate();
}

}  // namespace engine
