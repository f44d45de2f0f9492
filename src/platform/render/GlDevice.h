#pragma once
// GPU resources of the renderer: shader programs and caches that upload meshes, textures and
// render targets on first use and again when their version changes. Needs a current context.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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
    // The uniform's location, read once after linking (-1 when the program has none of it).
    int U(const char* uniform) const;
    ~Program();

private:
    unsigned id_ = 0;
    std::vector<std::pair<std::string, int>> uniforms_;
};

// The bindings and switches the passes change per draw, remembered so that a draw changing
// nothing sends nothing. A pass starts with Invalidate(), as code outside may have changed GL
// behind it; the ...Now calls bind whatever is remembered (for code that may run outside one).
class StateCache {
public:
    void Invalidate();
    void Enable(unsigned cap, bool on);  // GL_CULL_FACE, GL_BLEND, GL_DEPTH_TEST
    void DepthMask(bool on);
    void FrontFace(unsigned mode);
    void Texture(unsigned id);  // on unit 0
    void TextureNow(unsigned id);
    void VertexArray(unsigned vao);
    void VertexArrayNow(unsigned vao);

private:
    int cull_ = -1, blend_ = -1, depthTest_ = -1, depthMask_ = -1;
    unsigned frontFace_ = 0, texture_ = ~0u, vao_ = ~0u;
};
// The one context's cache.
StateCache& State();

// A run of a large static mesh's triangles that lie close together, in the mesh's own space,
// so a camera can skip the runs it cannot see.
struct MeshChunk {
    int firstIndex = 0, indexCount = 0;
    float centre[3] = {0, 0, 0};
    float radius = 0.0f;
};

// Sorts a triangle list (three indices each) into a grid of cells over its box, by triangle
// centre and keeping their order within a cell, and lists each cell's run. Nothing is listed
// for a flat point or non-finite positions.
void ChunkTriangles(const std::vector<Vertex>& vertices, std::vector<unsigned>& indices,
                    std::vector<MeshChunk>& chunks);

class MeshCache {
public:
    // Binds the mesh's vertex array; false (nothing bound) when the mesh has nothing to draw.
    bool Bind(const std::shared_ptr<Mesh>& mesh, int& indexCount);
    // The chunks of the mesh bound last, in index order; empty when it is drawn whole.
    const std::vector<MeshChunk>& boundChunks() const { return *boundChunks_; }
    // Frees the buffers of meshes nobody holds any more.
    void Sweep();
    ~MeshCache();

    // Static meshes of at least this many triangles are stored in chunks.
    static constexpr size_t kChunkedTriangles = 2048;

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0, rangeVersion = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        // Every index was kept as given (none dropped), so the buffer's offsets are the mesh's.
        bool indicesAsGiven = false;
        std::vector<MeshChunk> chunks;
    };
    const std::vector<MeshChunk>* boundChunks_ = &noChunks_;
    std::vector<MeshChunk> noChunks_;

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<Vertex> vertexScratch_;
    std::vector<unsigned> indexScratch_;
};

// Per-frame geometry (particles, lines, the canvas) streamed through one ring buffer: each draw
// writes past the last one, and a full buffer is orphaned, so the CPU never waits for a draw
// still reading what it would overwrite.
class StreamBuffer {
public:
    // With a threaded driver the vertices are queued as a copy (mapping would wait for the
    // driver's thread); otherwise they are written through an unsynchronised map.
    static void SetThreadedDriver(bool threaded);
    void Draw(const std::vector<Vertex>& vertices, unsigned mode);
    void Draw(const Vertex* vertices, size_t count, unsigned mode);
    ~StreamBuffer();

private:
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  // vertices
    size_t used_ = 0;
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
