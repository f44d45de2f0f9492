#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Registry.h"

namespace engine {
namespace {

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

struct Frustum {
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
    bool Visible(const glm::vec3& c, float radius) const {
        for (auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius * glm::length(glm::vec3(p))) return false;
        return true;
    }
};

bool LayerVisible(const Camera& cam, const GameObject* go) {
    int layer = go->layer();
    return layer < 0 || layer > 31 || (cam.cullingMask & (1 << layer)) != 0;
}

gl::Vertex V(const glm::vec3& p, const Color& c, float u, float v) {
    return {p.x, p.y, p.z, 0, 1, 0, c.r, c.g, c.b, c.a, u, v};
}

struct DrawItem {
    MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model;
    float distance;
};

}  // namespace

bool SceneRenderer::Init() {
    return mesh_.Build("mesh", kMeshVs, kMeshFs) && sky_.Build("sky", kSkyVs, kSkyFs);
}

void SceneRenderer::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

void SceneRenderer::Draw(Camera& cam, const gl::Target& target, RenderStats& stats) {
    const int vx = static_cast<int>(std::clamp(cam.rect.x, 0.0f, 1.0f) * target.width);
    const int vy = static_cast<int>(std::clamp(cam.rect.y, 0.0f, 1.0f) * target.height);
    const int vw = std::max(1, static_cast<int>(std::clamp(cam.rect.width, 0.0f, 1.0f) * target.width));
    const int vh = std::max(1, static_cast<int>(std::clamp(cam.rect.height, 0.0f, 1.0f) * target.height));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    glm::mat4 proj = cam.projectionMatrix();
    // The camera's own aspect follows the screen; use the viewport actually drawn.
    if (!cam.orthographic) proj[0][0] = proj[1][1] / aspect;
    const glm::mat4 view = cam.worldToCameraMatrix();
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 camPos = cam.transform().position();

    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            sky_.Use();
            glm::mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
            auto& h = RenderSettings::skyHorizon;
            auto& z = RenderSettings::skyZenith;
            glUniform3f(sky_.U("uHorizon"), h.r, h.g, h.b);
            glUniform3f(sky_.U("uZenith"), z.r, z.g, z.b);
            stream_.Draw({V({-1, -1, 0}, Color::white(), 0, 0), V({3, -1, 0}, Color::white(), 0, 0),
                          V({-1, 3, 0}, Color::white(), 0, 0)},
                         GL_TRIANGLES);
            stats.drawCalls++;
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    mesh_.Use();
    glUniformMatrix4fv(mesh_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(mesh_.U("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glm::vec3 lightDir(0.3f, -0.8f, 0.5f);
    Color lightColor{0.8f, 0.8f, 0.8f, 1.0f};
    if (Light* l = Light::main()) {
        lightDir = l->transform().forward();
        lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
    }
    lightDir = glm::normalize(lightDir);
    glUniform3f(mesh_.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(mesh_.U("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    auto& amb = RenderSettings::ambientLight;
    glUniform3f(mesh_.U("uAmbient"), amb.r, amb.g, amb.b);
    glUniform1i(mesh_.U("uFog"), RenderSettings::fog ? 1 : 0);
    auto& fc = RenderSettings::fogColor;
    glUniform3f(mesh_.U("uFogColor"), fc.r, fc.g, fc.b);
    glUniform2f(mesh_.U("uFogRange"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    glUniform3f(mesh_.U("uCamPos"), camPos.x, camPos.y, camPos.z);

    const Frustum frustum(viewProj);
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled() || !r->sharedMaterial || !LayerVisible(cam, r->gameObject())) continue;
        MeshFilter* f = r->filter();
        if (!f || !f->sharedMesh) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        const Bounds& b = f->sharedMesh->bounds();
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        glm::vec3 centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
        // Meshes whose bounds were never computed are always drawn.
        bool unbounded = b.extents == glm::vec3(0.0f);
        if (!unbounded && !frustum.Visible(centre, glm::length(b.extents) * scale)) continue;
        DrawItem item{r, f->sharedMesh, model, glm::length(centre - camPos)};
        (r->sharedMaterial->transparent ? transparent : opaque).push_back(std::move(item));
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    auto drawItem = [&](const DrawItem& it) {
        const Material& m = *it.renderer->sharedMaterial;
        int count = 0;
        if (!meshes_.Bind(it.mesh, count)) return;
        if (m.doubleSided) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
        glDepthMask(m.depthWrite && !m.transparent ? GL_TRUE : GL_FALSE);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture));
        const glm::mat3 linear(it.model);
        // A mirroring transform reverses the winding on screen; front faces (culling and the
        // lit side) stay the mesh's own.
        glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
        glm::mat3 normalMat = glm::inverseTranspose(linear);
        glUniformMatrix4fv(mesh_.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        glUniformMatrix3fv(mesh_.U("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        const Color c = it.renderer->drawnColor();
        glUniform4f(mesh_.U("uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(mesh_.U("uUnlit"), m.unlit ? 1 : 0);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        stats.drawCalls++;
        stats.triangles += count / 3;
    };

    glDisable(GL_BLEND);
    for (auto& it : opaque) drawItem(it);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& it : transparent) drawItem(it);

    // Particles and lines: camera-facing quads, unlit and blended, built on the CPU each frame.
    const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(mesh_.U("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(mesh_.U("uNormalMat"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform1i(mesh_.U("uUnlit"), 1);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    std::vector<gl::Vertex> verts;
    auto flush = [&](const std::shared_ptr<Material>& mat) {
        Color c = mat ? mat->color : Color::white();
        glUniform4f(mesh_.U("uColor"), c.r, c.g, c.b, c.a);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(mat ? mat->mainTexture : nullptr));
        if (!verts.empty()) {
            stream_.Draw(verts, GL_TRIANGLES);
            stats.drawCalls++;
            stats.triangles += static_cast<int>(verts.size() / 3);
        }
        verts.clear();
    };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color ca, Color cb) {
        verts.insert(verts.end(), {V(a, ca, 0, 0), V(b, ca, 0, 1), V(c, cb, 1, 1), V(a, ca, 0, 0), V(c, cb, 1, 1),
                                   V(d, cb, 1, 0)});
    };
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || !LayerVisible(cam, ps->gameObject())) continue;
        for (auto& p : ps->particles()) {
            glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
            quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, p.color, p.color);
        }
        flush(ps->material);
    }
    for (LineRenderer* lr : Registry<LineRenderer>::All()) {
        if (!lr->isActiveAndEnabled() || !LayerVisible(cam, lr->gameObject())) continue;
        auto pts = lr->WorldPositions();
        const size_t n = pts.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            float t0 = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f, t1 = static_cast<float>(i + 1) / (n - 1);
            glm::vec3 dir = pts[i + 1] - pts[i];
            glm::vec3 toCam = camPos - pts[i];
            glm::vec3 side = glm::cross(dir, toCam);
            float len = glm::length(side);
            if (len < 1e-6f) continue;
            side /= len;
            float w0 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t0) * 0.5f;
            float w1 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t1) * 0.5f;
            Color c0 = Color::Lerp(lr->startColor, lr->endColor, t0), c1 = Color::Lerp(lr->startColor, lr->endColor, t1);
            quad(pts[i] - side * w0, pts[i] + side * w0, pts[i + 1] + side * w1, pts[i + 1] - side * w1, c0, c1);
        }
        flush(lr->material);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
