#pragma once
// The canvas pass: every active root canvas (lowest sorting order first), its images and texts
// drawn in tree order over the cameras' picture. Sprites draw their registered picture, or a
// flat rectangle of their colour when none is registered.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/MeshGraphic.h"

namespace engine {

class GameObject;
class Image;
class Text;

class CanvasRenderer {
public:
    bool Init();
    // Draws into the bound framebuffer of the given pixel size.
    void Draw(int width, int height, gl::TextureCache& textures, gl::StreamBuffer& stream, RenderStats& stats);
    ~CanvasRenderer();

    // A picture for a sprite id (generated icons); null removes it.
    static void RegisterSprite(const std::string& spriteId, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> SpriteTexture(const std::string& spriteId);
    Font* font() { return font_.get(); }

private:
    void Walk(GameObject* go, float scale);
    void DrawImage(Image& image, float scale);
    void DrawText(Text& text, float scale);
    void DrawMeshGraphic(MeshGraphic& graphic, float scale);
    void Flush(unsigned texture, bool coverage, bool force = false);

    gl::Program program_;
    std::unique_ptr<Font> font_;
    unsigned atlas_ = 0;
    bool measuring_ = false;
    std::vector<gl::Vertex> batch_;
    std::vector<UIVertex> meshScratch_;
    unsigned batchTexture_ = 0;
    bool batchCoverage_ = false;
    gl::TextureCache* textures_ = nullptr;
    gl::StreamBuffer* stream_ = nullptr;
    RenderStats* stats_ = nullptr;

    // A text's lines, laid out again only when its text, style, size or width changes.
    struct LaidGlyph {
        Glyph glyph;
        Color color;
    };
    struct TextLayout {
        std::weak_ptr<void> owner;  // a new text at a freed one's address lays out anew
        std::string text;
        bool richText = true;
        Color color;
        int px = 0;
        float width = 0.0f;
        uint64_t fontGeneration = 0;
        uint64_t frame = 0;
        std::vector<LaidGlyph> glyphs;
        struct Line {
            size_t begin, end;
            float width;
        };
        std::vector<Line> lines;
    };
    const TextLayout& Layout(Text& text, int px, float width);
    std::unordered_map<const Text*, TextLayout> layouts_;
    uint64_t frame_ = 0;
    int screenLoc_ = -1, texLoc_ = -1, coverageLoc_ = -1;
    int coverageSent_ = -1;
};

}  // namespace engine
