/*
 * Draws the UI by walking each root canvas's object tree and collecting images, texts and custom
 * meshes as triangles in one shared batch. Each draw method first calls Flush with the texture it
 * needs, which sends the pending triangles if the texture or shading mode differs, and then
 * appends its own vertices in screen pixels. Tree order is therefore kept while neighbours with
 * the same texture share a draw call. Text goes through Layout, which caches wrapped glyphs per
 * Text and depends on the font's atlas generation. Init must succeed before Draw, and both need a
 * current GL context.
 */
#include "platform/render/CanvasRenderer.h"

#include <cmath>

#include <epoxy/gl.h>

#include "platform/core/GameObject.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshGraphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Positions arrive in pixels from the lower left corner and are mapped to clip space: on an 800
// pixel wide target, x = 0 gives -1, 400 gives 0 and 800 gives 1.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uCoverage set, the texture's red channel only scales the alpha, as the glyph atlas has a
// single channel; otherwise the texture's colour is multiplied by the vertex colour.
const char* kFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = uCoverage != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// One table shared by all renderers, built on first use so that sprites can be registered before
// any renderer exists.
std::map<std::string, std::shared_ptr<Texture>>& Sprites() {
    static std::map<std::string, std::shared_ptr<Texture>> s;
    return s;
}

gl::Vertex V(float x, float y, const Color& c, float u, float v) { return {x, y, 0, 0, 0, 1, c.r, c.g, c.b, c.a, u, v}; }

// One character while lines are being broken. It holds the advance but not the glyph, which is
// fetched after wrapping, and its own px because runs can differ in size.
struct Item {
    uint32_t cp;
    bool bold;
    Color color;
    float advance;
    int px;
};

}  // namespace

void CanvasRenderer::RegisterSprite(const std::string& id, std::shared_ptr<Texture> texture) {
    if (texture)
        Sprites()[id] = std::move(texture);
    else
        Sprites().erase(id);
}

std::shared_ptr<Texture> CanvasRenderer::SpriteTexture(const std::string& id) {
    auto it = Sprites().find(id);
    return it == Sprites().end() ? nullptr : it->second;
}

bool CanvasRenderer::Init() {
    if (!program_.Build("canvas", kVs, kFs)) return false;
    screenLoc_ = program_.U("uScreen");
    texLoc_ = program_.U("uTex");
    coverageLoc_ = program_.U("uCoverage");
    font_ = Font::Load(Font::DefaultRegularPath(), Font::DefaultBoldPath());
    // Without a font Init still succeeds: images and meshes draw, and DrawText returns early.
    if (font_) {
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // The atlas has no mipmaps, and GL's default minifying filter needs them, so the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        measuring_ = TextMeasure::Install();
    }
    return true;
}

CanvasRenderer::~CanvasRenderer() {
    // Only the renderer whose Install succeeded takes the text measuring down again.
    if (measuring_) TextMeasure::Uninstall();
    if (atlas_) glDeleteTextures(1, &atlas_);
}

// Call this before appending vertices: it draws what is pending under the old texture and mode,
// then records the new ones for what follows. With force it draws even if nothing changed.
void CanvasRenderer::Flush(unsigned texture, bool coverage, bool force) {
    if (!batch_.empty() && (force || texture != batchTexture_ || coverage != batchCoverage_)) {
        gl::State().Texture(batchTexture_);
        if (coverageSent_ != static_cast<int>(batchCoverage_)) {
            coverageSent_ = batchCoverage_;
            glUniform1i(coverageLoc_, coverageSent_);
        }
        stream_->Draw(batch_, GL_TRIANGLES);
        stats_->drawCalls++;
        stats_->triangles += static_cast<int>(batch_.size() / 3);
        batch_.clear();
    }
    batchTexture_ = texture;
    batchCoverage_ = coverage;
}

void CanvasRenderer::Draw(int width, int height, gl::TextureCache& textures, gl::StreamBuffer& stream,
                          RenderStats& stats) {
    // These point at the caller's objects for the helpers called below; each Draw sets them
    // afresh.
    textures_ = &textures;
    stream_ = &stream;
    stats_ = &stats;
    auto canvases = Canvas::RootCanvases();
    if (canvases.empty()) return;
    // Must come before the walk, which reads the rectangles of the elements.
    Canvas::ForceUpdateCanvases();
    glViewport(0, 0, width, height);
    gl::State().Invalidate();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: a half transparent element
    // over alpha 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texLoc_, 0);
    // Matches neither mode, so the first Flush that draws sends the uniform.
    coverageSent_ = -1;
    glActiveTexture(GL_TEXTURE0);
    // Layouts are stamped with this count. One last used in draw 500 survives the sweep at draw
    // 600 and goes at draw 1200.
    ++frame_;
    for (Canvas* c : canvases) Walk(c->gameObject(), c->scaleFactor());
    // Draws the last batch, which no later texture change would push out.
    Flush(0, false, true);
    glDisable(GL_BLEND);
    gl::State().Invalidate();
    // Texts gone from the canvas for a while let their layouts go.
    if (frame_ % 600 == 0)
        std::erase_if(layouts_, [this](const auto& kv) { return kv.second.frame + 600 < frame_; });
}

// An inactive object hides its whole subtree, while a disabled component skips only itself.
// Parents are drawn before their children, so children appear on top.
void CanvasRenderer::Walk(GameObject* go, float scale) {
    if (!go->activeSelf()) return;
    for (auto& comp : go->components()) {
        if (!comp->IsAlive() || !comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get()))
            DrawImage(*img, scale);
        else if (auto* txt = dynamic_cast<Text*>(comp.get()))
            DrawText(*txt, scale);
        else if (auto* mg = dynamic_cast<MeshGraphic*>(comp.get()))
            DrawMeshGraphic(*mg, scale);
    }
    for (GameObject* ch : go->children()) Walk(ch, scale);
}

void CanvasRenderer::DrawImage(Image& image, float scale) {
    auto* rt = image.rectTransform();
    if (!rt) return;
    Rect r = rt->CanvasRect();
    Color c = image.color;
    c.a = image.EffectiveAlpha();
    if (c.a <= 0.0f) return;
    float x0 = r.x * scale, y0 = r.y * scale, x1 = r.xMax() * scale, y1 = r.yMax() * scale;
    float u1 = 1.0f;
    if (image.type == Image::Type::Filled) {
        // Filled images grow from the left edge.
        x1 = x0 + (x1 - x0) * image.fillAmount();
        // The picture is cut off rather than squeezed: from x 100 to 300 with a fill of 0.25, the
        // quad ends at 150 and shows the left quarter of the texture.
        u1 = image.fillAmount();
    }
    auto tex = image.sprite().valid() ? SpriteTexture(image.sprite().id) : nullptr;
    Flush(textures_->Get(tex), false);
    batch_.insert(batch_.end(), {V(x0, y0, c, 0, 0), V(x0, y1, c, 0, 1), V(x1, y1, c, u1, 1), V(x0, y0, c, 0, 0),
                                 V(x1, y1, c, u1, 1), V(x1, y0, c, u1, 0)});
}

void CanvasRenderer::DrawMeshGraphic(MeshGraphic& graphic, float scale) {
    const float alpha = graphic.EffectiveAlpha();
    if (alpha <= 0.0f) return;
    meshScratch_.clear();
    graphic.PopulateMesh(meshScratch_);
    if (meshScratch_.size() < 3) return;
    Flush(textures_->Get(graphic.DrawnTexture()), false);
    // Drops an unfinished last triangle, which would shift every later triangle in the shared
    // batch: 8 vertices become 6.
    const size_t n = meshScratch_.size() - meshScratch_.size() % 3;
    for (size_t i = 0; i < n; ++i) {
        const UIVertex& v = meshScratch_[i];
        Color c = v.color;
        c.r *= graphic.color.r;
        c.g *= graphic.color.g;
        c.b *= graphic.color.b;
        c.a *= alpha;
        batch_.push_back(V(v.position.x * scale, v.position.y * scale, c, v.uv.x, v.uv.y));
    }
}

void CanvasRenderer::DrawText(Text& text, float scale) {
    auto* rt = text.rectTransform();
    if (!rt || !font_) return;
    const float groupAlpha = CanvasGroup::GroupAlpha(text.gameObject());
    if (groupAlpha * text.color.a <= 0.0f) return;
    Rect r = rt->CanvasRect();
    const float x0 = r.x * scale, y0 = r.y * scale, w = r.width * scale, h = r.height * scale;
    // Glyphs are rasterised at their final size on screen, so their metrics below are already in
    // pixels and aren't scaled again. A font size of 14 at scale 1.5 gives 21.
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize() * scale * rt->CanvasScale().y)));

    const TextLayout& layout = Layout(text, px, w);
    const float lineH = font_->LineHeight(px);
    const float total = lineH * static_cast<float>(layout.lines.size());
    const int a = static_cast<int>(text.alignment);
    // The alignment counts row by row: 5 gives column 2 and row 1, which is right and middle.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The upper edge of the text block, with y pointing up. In a rectangle 100 high, 40 of centred
    // text starts at y0 + 70 and ends at y0 + 30.
    float top = row == 0 ? y0 + h : row == 1 ? y0 + (h + total) * 0.5f : y0 + total;
    Flush(atlas_, true);
    const float inv = 1.0f / Font::kAtlasSize;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLayout::Line& line = layout.lines[li];
        float pen = col == 0 ? x0 : col == 1 ? x0 + (w - line.width) * 0.5f : x0 + w - line.width;
        // Starts the line on a whole pixel, since linear filtering would blur glyphs placed
        // between pixels.
        pen = std::round(pen);
        float baseline = std::round(top - lineH * static_cast<float>(li) - font_->Ascent(px));
        for (size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = layout.glyphs[k].glyph;
            // A glyph without pixels, such as a space, draws nothing but still moves the pen.
            if (g.width > 0 && g.height > 0) {
                Color c = layout.glyphs[k].color;
                c.a *= groupAlpha;
                float gx0 = pen + g.bearingX, gy1 = baseline + g.bearingY;
                float gx1 = gx0 + g.width, gy0 = gy1 - g.height;
                float u0 = g.atlasX * inv, v0 = g.atlasY * inv, u1 = (g.atlasX + g.width) * inv,
                      v1 = (g.atlasY + g.height) * inv;
                // The atlas stores glyphs top row first, so the upper edge gy1 takes the smaller
                // v0.
                batch_.insert(batch_.end(), {V(gx0, gy0, c, u0, v1), V(gx0, gy1, c, u0, v0), V(gx1, gy1, c, u1, v0),
                                             V(gx0, gy0, c, u0, v1), V(gx1, gy1, c, u1, v0), V(gx1, gy0, c, u1, v1)});
            }
            pen += g.advance;
        }
    }
    // The quads just queued are drawn by a later Flush, so new glyphs uploaded here are in the
    // texture by then.
    if (font_->atlasDirty()) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // Rows are tightly packed single bytes, while GL assumes 4 byte alignment by default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->atlas().data());
        font_->MarkClean();
    }
}

const CanvasRenderer::TextLayout& CanvasRenderer::Layout(Text& text, int px, float w) {
    TextLayout& l = layouts_[&text];
    // Stamped before the cache check, so that reusing a layout also keeps it from the sweep in
    // Draw.
    l.frame = frame_;
    // Neither owner ordering before the other means both share one owner. The generation must
    // match too, because cached glyphs hold atlas positions that a restarted atlas no longer
    // honours.
    const bool same = !l.owner.owner_before(text.Token()) && !text.Token().owner_before(l.owner) &&
                      l.text == text.text() && l.richText == text.richText && l.color == text.color && l.px == px &&
                      l.width == w && l.fontGeneration == font_->generation();
    if (same) return l;
    l.owner = text.Token();
    l.text = text.text();
    l.richText = text.richText;
    l.color = text.color;
    l.px = px;
    l.width = w;
    // Laying out may fill the atlas and start it again, moving the glyphs already taken: then
    // once more on the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        l.fontGeneration = font_->generation();
        // Lines of styled glyphs, wrapped at spaces to the rectangle's width.
        std::vector<std::vector<Item>> lines(1);
        std::vector<float> widths(1, 0.0f);
        for (const TextRun& run : text.Runs()) {
            // A <size=N> run scales with the text, as the text's own size does.
            const int runPx = run.size > 0 && text.fontSize() > 0
                                  ? std::max(1, static_cast<int>(std::lround(static_cast<float>(px) * run.size / text.fontSize())))
                                  : px;
            for (size_t i = 0; i < run.text.size();) {
                // NextCodePoint moves i past the character; the loop itself doesn't advance it.
                uint32_t cp = Font::NextCodePoint(run.text, i);
                if (cp == '\n') {
                    lines.emplace_back();
                    widths.push_back(0.0f);
                    continue;
                }
                float adv = font_->Get(cp, runPx, run.bold).advance;
                lines.back().push_back({cp, run.bold, run.color, adv, runPx});
                widths.back() += adv;
                // Spaces may hang over the edge, so only a visible character triggers a wrap. With
                // advances of 10 and a width of 50, "aaa bb" reaches 60 and splits into "aaa" (30)
                // and "bb" (20).
                if (widths.back() > w && cp != ' ') {
                    auto& line = lines.back();
                    // The line's size stands for no space found; a single word wider than the
                    // rectangle then stays whole and overflows.
                    size_t space = line.size();
                    // Stops before index 0, as breaking at a leading space would leave an empty
                    // line.
                    for (size_t k = line.size(); k-- > 1;)
                        if (line[k].cp == ' ') {
                            space = k;
                            break;
                        }
                    if (space < line.size()) {
                        // The space at the break is dropped, belonging to neither line.
                        std::vector<Item> rest(line.begin() + static_cast<long>(space) + 1, line.end());
                        line.resize(space);
                        float lw = 0.0f;
                        for (auto& it : line) lw += it.advance;
                        widths.back() = lw;
                        float rw = 0.0f;
                        for (auto& it : rest) rw += it.advance;
                        lines.push_back(std::move(rest));
                        widths.push_back(rw);
                    }
                }
            }
        }
        l.glyphs.clear();
        l.lines.clear();
        for (size_t li = 0; li < lines.size(); ++li) {
            const size_t begin = l.glyphs.size();
            for (const Item& it : lines[li]) l.glyphs.push_back({font_->Get(it.cp, it.px, it.bold), it.color});
            l.lines.push_back({begin, l.glyphs.size(), widths[li]});
        }
        // An unchanged generation means all stored glyphs come from the same atlas. If it changed,
        // the stored number no longer matches and the cache check fails next time.
        if (l.fontGeneration == font_->generation()) break;
    }
    return l;
}

}  // namespace engine
