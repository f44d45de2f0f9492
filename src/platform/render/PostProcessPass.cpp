/*
 * Redraws the finished frame through one shader that applies the resolved settings. The frame's
 * colour is first copied to a scratch target, because a texture cannot be reliably sampled while
 * it is being drawn into. Init has to build the program before Apply can draw with it; the scratch
 * target is fitted to the frame in Apply and released by the destructor.
 */
#include "platform/render/PostProcessPass.h"

#include <cmath>

#include <epoxy/gl.h>

#include "platform/render/PostProcessing.h"

namespace engine {
namespace {

// Texture coordinates follow from the position: -1 maps to 0 and 1 maps to 1, so the visible part
// of the triangle covers the picture exactly.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
out vec2 vUV;
void main() {
    vUV = aPos.xy * 0.5 + 0.5;
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
}
)";

// The order matters, as each step works on the last one's result, and only the end clamps to 0..1.
// Exposure counts in stops, so 1 doubles the light. Contrast scales the distance from 0.5: at 50,
// a value of 0.7 becomes 0.8. Hue turns the colour about the grey axis, whose unit vector has
// components of 0.57735, so greys keep their value. Saturation -100 leaves only luma. The vignette
// measures from vUV rather than the distorted uv, so the lens does not bend it.
const char* kFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSrc;
uniform float uAspect;
uniform float uLens;
uniform float uLensScale;
uniform float uChroma;
uniform float uExposure;
uniform float uContrast;
uniform vec3 uFilter;
uniform float uHue;
uniform float uSaturation;
uniform vec3 uVigColor;
uniform vec2 uVigCenter;
uniform float uVigIntensity;
uniform float uVigSmooth;
out vec4 fragColor;

vec2 Distort(vec2 uv) {
    vec2 d = uv - 0.5;
    float k = -uLens * 0.5;
    // Zoomed so the frame's corners stay on screen whichever way it bends.
    float fit = 1.0 + max(k, 0.0) * 0.5;
    return 0.5 + d * (1.0 + k * dot(d, d) * 2.0) / (fit * uLensScale);
}

vec3 HueShift(vec3 c, float degrees) {
    float a = radians(degrees);
    const vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

void main() {
    vec2 uv = Distort(vUV);
    vec3 c;
    if (uChroma > 0.0) {
        vec2 shift = (uv - 0.5) * uChroma * 0.03;
        c = vec3(texture(uSrc, uv + shift).r, texture(uSrc, uv).g, texture(uSrc, uv - shift).b);
    } else {
        c = texture(uSrc, uv).rgb;
    }
    c *= exp2(uExposure);
    c = (c - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
    c *= uFilter;
    if (uHue != 0.0) c = HueShift(c, uHue);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, 1.0 + uSaturation / 100.0);
    if (uVigIntensity > 0.0) {
        vec2 d = (vUV - uVigCenter) * vec2(uAspect, 1.0) * uVigIntensity * 1.5;
        float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), mix(0.5, 5.0, uVigSmooth));
        c = mix(uVigColor, c, v);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Only the position matters here, as the vertex shader reads nothing but location 0.
gl::Vertex P(float x, float y) { return {x, y, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}; }

}  // namespace

bool PostProcessPass::Init() { return program_.Build("post", kVs, kFs); }

PostProcessPass::~PostProcessPass() { scratch_.Release(); }

void PostProcessPass::Apply(gl::Target& frame, gl::StreamBuffer& stream, RenderStats& stats) {
    const PostProcessSettings s = PostProcessSettings::Resolve();
    // Checked before the scratch target is sized, so neutral settings cost neither memory nor a
    // copy.
    if (!s.AnyEffect()) return;
    if (!scratch_.Resize(frame.width, frame.height)) return;
    // This pass sets GL itself; the cache must not trust what it remembers.
    gl::State().Invalidate();
    // Both rectangles have the same size, so pixels are copied one to one and nearest filtering
    // loses nothing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.fbo);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, frame.width, frame.height);
    // State left by earlier drawing could reject, blend or clip the triangle, while this pass has
    // to replace every pixel.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch_.color);
    glUniform1i(program_.U("uSrc"), 0);
    // Stretches horizontal distances so that the vignette is round on screen; 1920 x 1080 gives
    // about 1.78.
    glUniform1f(program_.U("uAspect"), static_cast<float>(frame.width) / static_cast<float>(frame.height));
    glUniform1f(program_.U("uLens"), s.lensIntensity);
    glUniform1f(program_.U("uLensScale"), s.lensScale);
    glUniform1f(program_.U("uChroma"), s.chromatic);
    glUniform1f(program_.U("uExposure"), s.exposure);
    glUniform1f(program_.U("uContrast"), s.contrast);
    glUniform3f(program_.U("uFilter"), s.colorFilter.r, s.colorFilter.g, s.colorFilter.b);
    glUniform1f(program_.U("uHue"), s.hueShift);
    glUniform1f(program_.U("uSaturation"), s.saturation);
    glUniform3f(program_.U("uVigColor"), s.vignetteColor.r, s.vignetteColor.g, s.vignetteColor.b);
    glUniform2f(program_.U("uVigCenter"), s.vignetteCenter.x, s.vignetteCenter.y);
    glUniform1f(program_.U("uVigIntensity"), s.vignetteIntensity);
    glUniform1f(program_.U("uVigSmooth"), s.vignetteSmoothness);
    // One triangle reaching out to 3 covers the whole -1..1 square, without the diagonal seam that
    // two triangles would have.
    stream.Draw({P(-1, -1), P(3, -1), P(-1, 3)}, GL_TRIANGLES);
    stats.drawCalls++;
    // Turned back on because the mask also governs depth clears, not just draws.
    glDepthMask(GL_TRUE);
    // The calls above went past the state cache, so what it remembers is dropped once more before
    // others draw.
    gl::State().Invalidate();
}

}  // namespace engine
