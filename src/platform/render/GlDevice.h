#pragma once
// GPU resources of the renderer: shader programs and caches that upload meshes, textures and
// render targets on first use and again when their version changes. Needs a current context.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine::gl {

// One interleaved vertex: position, normal, colour, uv.
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;
    float u, v;
};

class Program {
public:
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Use() const;
    int U(const char* uniform);
    ~Program();

private:
    unsigned id_ = 0;
    std::map<std::string, int> uniforms_;
};

class MeshCache {
public:
    // Binds the mesh's vertex array; false (nothing bound) when the mesh has nothing to draw.
    bool Bind(const std::shared_ptr<Mesh>& mesh, int& indexCount);
    // Frees the buffers of meshes nobody holds any more.
    void Sweep();
    ~MeshCache();

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        size_t vboBytes = 0, iboBytes = 0;
    };
    std::map<const Mesh*, Entry> entries_;
};

// Per-frame geometry (particles, lines, the canvas) streamed through one buffer.
class StreamBuffer {
public:
    void Draw(const std::vector<Vertex>& vertices, unsigned mode);
    ~StreamBuffer();

private:
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

class TextureCache {
public:
    // The texture's GL name, uploading it when new or changed; the white texture for null.
    unsigned Get(const std::shared_ptr<Texture>& texture);
    unsigned White();
    void Sweep();
    ~TextureCache();

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        unsigned id = 0;
    };
    std::map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
};

// A colour texture with a depth buffer to draw into.
struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool Resize(int w, int h);
    void Release();
    // RGBA rows, bottom row first.
    bool Read(std::vector<uint8_t>& rgba) const;
};

class TargetCache {
public:
    Target* Get(const std::shared_ptr<RenderTexture>& rt);
    Target* Find(const RenderTexture* rt);
    // Frees a target's GPU memory now rather than at the next sweep.
    void Release(const RenderTexture* rt);
    void Sweep();
    ~TargetCache();

private:
    struct Entry {
        std::weak_ptr<RenderTexture> owner;
        Target target;
    };
    std::map<const RenderTexture*, Entry> entries_;
};

void AttribLayout();

}  // namespace engine::gl
