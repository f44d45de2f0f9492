/*
 * Puts meshes, textures, per-frame vertices and off-screen targets on the GPU through OpenGL, and
 * remembers enough to avoid sending or binding the same thing twice. The caches are keyed by the
 * address of the engine object and hold a weak reference to it; a lookup creates or refreshes the
 * GL side when the version or size differs, and Sweep frees what belongs to objects that are gone.
 * Vertex array and texture binds of the mesh, stream and texture code go through the shared
 * State() cache, which skips repeats. The code needs a current GL context, in the destructors as
 * well.
 */
#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Log.h"

namespace engine::gl {
namespace {

// Returns 0 on failure, which is never the name of a real shader, so Build can test the result
// directly. The shader object is deleted here when it does not compile; otherwise the caller owns
// it.
unsigned CompileStage(GLenum type, const char* src, const char* name) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: shader '") + name + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds one interleaved vertex from the mesh's separate arrays; i must be a valid vertex index.
// The other arrays may be shorter than the vertices: a missing normal becomes (0, 1, 0), a missing
// colour white and a missing uv (0, 0), the last from the zeroed v.
Vertex ToVertex(const Mesh& m, size_t i) {
    Vertex v{};
    const auto& p = m.vertices()[i];
    v.px = p.x, v.py = p.y, v.pz = p.z;
    if (i < m.normals().size()) {
        const auto& n = m.normals()[i];
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    } else {
        v.ny = 1.0f;
    }
    Color c = i < m.colors().size() ? m.colors()[i] : Color::white();
    v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
    if (i < m.uv().size()) v.u = m.uv()[i].x, v.v = m.uv()[i].y;
    return v;
}

}  // namespace

// Records the Vertex layout into the vertex array that is bound, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Locations 0 to 3 must agree with the names bound
// in Program::Build, and the component counts with Vertex's float fields.
void AttribLayout() {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
}

bool Program::Build(const char* name, const char* vs, const char* fs) {
    // Both stages are compiled before either result is looked at, so one build reports the errors
    // of both.
    unsigned v = CompileStage(GL_VERTEX_SHADER, vs, name), f = CompileStage(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    // Locations only take effect at link time, so these calls have to come before glLinkProgram.
    // They let one AttribLayout serve any program built here.
    glBindAttribLocation(id_, 0, "aPos");
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aColor");
    glBindAttribLocation(id_, 3, "aUV");
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes away with the program, so nothing
    // has to keep v and f after this.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Debug::LogError(std::string("Renderer: shader '") + name + "' does not link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    // The uniform locations are read once after linking, so that U() answers from uniforms_
    // without asking the driver.
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    uniforms_.clear();
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        uniforms_.emplace_back(std::string(name, static_cast<size_t>(len)), glGetUniformLocation(id_, name));
    }
    return true;
}

void Program::Use() const { glUseProgram(id_); }

// Linear search by name. A uniform that the shader lacks, or that the linker dropped as unused,
// gives -1, which the glUniform calls silently ignore.
int Program::U(const char* uniform) const {
    for (const auto& [name, loc] : uniforms_)
        if (name == uniform) return loc;
    return -1;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// ---- state -----------------------------------------------------------------------------

StateCache& State() {
    static StateCache cache;
    return cache;
}

// Takes on the state of a fresh cache. The setters below skip a call when the remembered value
// matches, so this is the way to drop what they remember once GL state has been changed behind
// their back.
void StateCache::Invalidate() { *this = StateCache(); }

// Handles three capabilities only: whatever is neither GL_CULL_FACE nor GL_BLEND is remembered as
// the depth test, so another capability would share that slot and could be skipped wrongly.
void StateCache::Enable(unsigned cap, bool on) {
    int& known = cap == GL_CULL_FACE ? cull_ : cap == GL_BLEND ? blend_ : depthTest_;
    if (known == static_cast<int>(on)) return;
    known = on;
    if (on) glEnable(cap);
    else glDisable(cap);
}

void StateCache::DepthMask(bool on) {
    if (depthMask_ == static_cast<int>(on)) return;
    depthMask_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void StateCache::FrontFace(unsigned mode) {
    if (frontFace_ == mode) return;
    frontFace_ = mode;
    glFrontFace(mode);
}

void StateCache::Texture(unsigned id) {
    if (texture_ == id) return;
    texture_ = id;
    glBindTexture(GL_TEXTURE_2D, id);
}

// Binds even when the cache already holds this id. GL may hand out the name of a deleted texture
// again, and the cache could still remember that name as bound although the new texture is not.
void StateCache::TextureNow(unsigned id) {
    texture_ = id;
    glBindTexture(GL_TEXTURE_2D, id);
}

void StateCache::VertexArray(unsigned vao) {
    if (vao_ == vao) return;
    vao_ = vao;
    glBindVertexArray(vao);
}

// The same unconditional bind for vertex arrays, used where the name is new or the binding must be
// certain.
void StateCache::VertexArrayNow(unsigned vao) {
    vao_ = vao;
    glBindVertexArray(vao);
}

// ---- meshes ----------------------------------------------------------------------------

bool MeshCache::Bind(const std::shared_ptr<Mesh>& mesh, int& indexCount) {
    // Reset first, so that a failed bind leaves an empty chunk list and not the chunks of the mesh
    // bound before.
    boundChunks_ = &noChunks_;
    if (!mesh || mesh->vertices().empty() || mesh->triangles().empty()) return false;
    Entry& e = entries_[mesh.get()];
    // A new mesh at a freed mesh's address starts over.
    if (e.owner.owner_before(mesh) || mesh.owner_before(e.owner)) {
        e.owner = mesh;
        e.version = 0;
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        // The element buffer binding is part of the vertex array's state, so the vertex array is
        // bound before e.ibo. Later binds of e.vao bring the index buffer back with it, whereas
        // GL_ARRAY_BUFFER is not part of that state and is bound again before each upload.
        State().VertexArrayNow(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        AttribLayout();
    }
    State().VertexArray(e.vao);
    if (e.version == mesh->version() && e.rangeVersion != mesh->rangeVersion()) {
        // Rewritten in place: send just that range, when the buffer's layout is the mesh's.
        e.rangeVersion = mesh->rangeVersion();
        const Mesh::Range r = mesh->TakeChangedRange();
        const size_t n = mesh->vertices().size();
        const auto& t = mesh->triangles();
        // Offsets in the mesh match offsets in the buffer only if no triangle was dropped and none
        // was reordered into chunks at the last whole upload. The range must also still lie inside
        // the arrays.
        bool inPlace = e.indicesAsGiven && e.chunks.empty() && r.vertexEnd <= n && r.indexEnd <= t.size();
        // A bad index in the range rules out the partial path, because only the whole upload
        // filters out such triangles.
        for (size_t i = r.indexBegin; inPlace && i < r.indexEnd; ++i)
            inPlace = t[i] >= 0 && static_cast<size_t>(t[i]) < n;
        if (inPlace) {
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            if (r.vertexEnd > r.vertexBegin) {
                auto& verts = vertexScratch_;
                verts.resize(r.vertexEnd - r.vertexBegin);
                for (size_t i = 0; i < verts.size(); ++i) verts[i] = ToVertex(*mesh, r.vertexBegin + i);
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.vertexBegin * sizeof(Vertex)),
                                static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data());
            }
            if (r.indexEnd > r.indexBegin) {
                auto& idx = indexScratch_;
                idx.assign(t.begin() + static_cast<std::ptrdiff_t>(r.indexBegin),
                           t.begin() + static_cast<std::ptrdiff_t>(r.indexEnd));
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(r.indexBegin * sizeof(unsigned)),
                                static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data());
            }
        } else {
            e.version = 0;  // send it whole below
        }
    }
    if (e.version != mesh->version()) {
        // The whole upload covers any pending range, so the range is taken and dropped; otherwise
        // it would be sent again at the next bind.
        e.rangeVersion = mesh->rangeVersion();
        (void)mesh->TakeChangedRange();
        auto& verts = vertexScratch_;
        verts.resize(mesh->vertices().size());
        for (size_t i = 0; i < verts.size(); ++i) verts[i] = ToVertex(*mesh, i);
        auto& idx = indexScratch_;
        idx.clear();
        const int n = static_cast<int>(verts.size());
        const auto& t = mesh->triangles();
        // Triangles with an index outside the vertices are skipped, as are one or two leftover
        // indices. With 8 indices, i takes the values 0 and 3, six indices are copied and the last
        // two are ignored.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || t[i] >= n || t[i + 1] >= n || t[i + 2] >= n) continue;
            idx.insert(idx.end(), {static_cast<unsigned>(t[i]), static_cast<unsigned>(t[i + 1]),
                                   static_cast<unsigned>(t[i + 2])});
        }
        e.count = static_cast<int>(idx.size());
        // Equal sizes mean that nothing was skipped. In the example of 8 indices, 6 differs from
        // 8, and later range changes go through the whole upload.
        e.indicesAsGiven = idx.size() == t.size();
        e.version = mesh->version();
        e.chunks.clear();
        // Chunking reorders idx, so it has to happen before the buffer is filled. Dynamic meshes
        // are left in order, which keeps the partial update open to them.
        if (!mesh->isDynamic() && idx.size() / 3 >= kChunkedTriangles) ChunkTriangles(verts, idx, e.chunks);
        // Whole new storage each time (a dynamic mesh's old buffer is orphaned, not waited on).
        const GLenum usage = mesh->isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
                     usage);
    }
    boundChunks_ = &e.chunks;
    indexCount = e.count;
    return e.count > 0;
}

// Cells along the longest side of a chunked mesh.
constexpr int kCells = 8;

// Groups triangles by the grid cell of their centroid with a counting sort, so that each non-empty
// cell becomes one contiguous index range with a bounding sphere. The indices must already be
// valid for verts. Within a cell the triangles keep their order.
void ChunkTriangles(const std::vector<Vertex>& verts, std::vector<unsigned>& idx, std::vector<MeshChunk>& chunks) {
    chunks.clear();
    const size_t tris = idx.size() / 3;
    auto pos = [&](unsigned i) { return glm::vec3(verts[i].px, verts[i].py, verts[i].pz); };
    // The bounds start inside out, so the first point sets both. With no triangles they stay that
    // way, the size is negative and the check below returns.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < tris * 3; ++i) {
        lo = glm::min(lo, pos(idx[i]));
        hi = glm::max(hi, pos(idx[i]));
    }
    const glm::vec3 size = hi - lo;
    const float longest = std::max({size.x, size.y, size.z});
    // Written as a negation so that NaN is refused too. On this return idx is untouched and chunks
    // is empty, which Bind treats as an unchunked mesh.
    if (!(longest > 0.0f) || !std::isfinite(longest)) return;
    // Square cells, kCells along the longest side, one across where the mesh is flat.
    const float cell = longest / static_cast<float>(kCells);
    int n[3];
    // For a mesh of 16 x 4 x 0 units, cell is 2 and n becomes 8, 2, 1: the flat axis gives 0 and
    // is raised to 1.
    for (int a = 0; a < 3; ++a) n[a] = std::clamp(static_cast<int>(std::ceil(size[a] / cell)), 1, kCells);
    std::vector<int> cellOf(tris);
    std::vector<size_t> start(static_cast<size_t>(n[0] * n[1] * n[2]) + 1, 0);
    for (size_t t = 0; t < tris; ++t) {
        const glm::vec3 c = (pos(idx[t * 3]) + pos(idx[t * 3 + 1]) + pos(idx[t * 3 + 2])) / 3.0f;
        int k[3];
        // A centroid on the upper face would land one cell past the end, so it is clamped into the
        // last one. In the 16 x 4 x 0 mesh, an offset of (5, 3, 0) from lo gives k = (2, 1, 0) and
        // cell (0 * 2 + 1) * 8 + 2 = 10.
        for (int a = 0; a < 3; ++a) k[a] = std::clamp(static_cast<int>((c[a] - lo[a]) / cell), 0, n[a] - 1);
        cellOf[t] = (k[2] * n[1] + k[1]) * n[0] + k[0];
        // Counts are stored one place up, so the running sum below turns start[c] into the first
        // triangle of cell c and start[c + 1] into its end. Counts of 2, 0 and 3 become 0, 2, 2,
        // 5.
        ++start[static_cast<size_t>(cellOf[t]) + 1];
    }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<unsigned> sorted(tris * 3);
    // A moving copy of the starts: next advances as triangles are placed, while start stays intact
    // for cutting the chunks.
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t t = 0; t < tris; ++t) {
        const size_t at = next[static_cast<size_t>(cellOf[t])]++ * 3;
        for (size_t j = 0; j < 3; ++j) sorted[at + j] = idx[t * 3 + j];
    }
    idx.swap(sorted);
    for (size_t c = 0; c + 1 < start.size(); ++c) {
        // An empty cell gets no chunk. With starts 0, 2, 2, 5 the chunks are indices 0 to 5 and 6
        // to 14.
        if (start[c] == start[c + 1]) continue;
        MeshChunk chunk;
        chunk.firstIndex = static_cast<int>(start[c] * 3);
        chunk.indexCount = static_cast<int>((start[c + 1] - start[c]) * 3);
        glm::vec3 clo(std::numeric_limits<float>::max()), chi(-std::numeric_limits<float>::max());
        for (int i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
            clo = glm::min(clo, pos(idx[static_cast<size_t>(i)]));
            chi = glm::max(chi, pos(idx[static_cast<size_t>(i)]));
        }
        const glm::vec3 centre = (clo + chi) * 0.5f;
        chunk.centre[0] = centre.x, chunk.centre[1] = centre.y, chunk.centre[2] = centre.z;
        // Half the diagonal of the chunk's own box, so the sphere around the box's centre encloses
        // its triangles, including parts that reach outside the grid cell.
        chunk.radius = glm::length(chi - clo) * 0.5f;
        chunks.push_back(chunk);
    }
}

// Frees the GL objects of meshes that no longer exist. The chunk pointer is reset first because it
// may point into an entry erased here, so chunks from an earlier Bind must not be used after a
// sweep.
void MeshCache::Sweep() {
    boundChunks_ = &noChunks_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

MeshCache::~MeshCache() {
    for (auto& [k, e] : entries_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
}

namespace {
// One setting for every StreamBuffer; it selects how Draw copies its vertices.
bool g_threadedDriver = false;
}

void StreamBuffer::SetThreadedDriver(bool threaded) { g_threadedDriver = threaded; }

void StreamBuffer::Draw(const std::vector<Vertex>& vertices, unsigned mode) {
    Draw(vertices.data(), vertices.size(), mode);
}

// Appends the vertices to a buffer used front to back and draws them from there. Earlier draws may
// still be reading their part, so written space is not touched again until the storage is
// replaced.
void StreamBuffer::Draw(const Vertex* vertices, size_t count, unsigned mode) {
    if (count == 0) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        State().VertexArrayNow(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        AttribLayout();
    }
    State().VertexArrayNow(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (count > capacity_) {
        // Grows to twice the request, with a floor: a first draw of 100 vertices reserves 16384,
        // and a later one of 20000 reserves 40000. The buffer keeps its name, so the vertex
        // array's layout stays valid.
        capacity_ = std::max<size_t>(count * 2, 16384);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
        used_ = 0;
    } else if (used_ + count > capacity_) {
        // No room left at the end: with 16000 of 16384 used, a draw of 500 lands here. New storage
        // of the same size lets the GPU finish with the old one while writing restarts at 0.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
        used_ = 0;
    }
    const auto offset = static_cast<GLintptr>(used_ * sizeof(Vertex));
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(Vertex));
    if (g_threadedDriver) {
        // The driver copies the data during this call, while mapping has to return a pointer and
        // can make a threaded driver wait for its worker.
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices);
    } else {
        // Unsynchronised: this range has not been written since the buffer was last orphaned.
        void* dst = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                     GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (!dst) return;
        std::memcpy(dst, vertices, count * sizeof(Vertex));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    // The attribute pointers start at the beginning of the buffer, so the position of this batch
    // is given as the first vertex, in vertices and not bytes.
    glDrawArrays(mode, static_cast<GLint>(used_), static_cast<GLsizei>(count));
    used_ += count;
}

StreamBuffer::~StreamBuffer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// A single white pixel that stands in for a null texture, so callers always have something to
// bind. It is made on first use and kept until the cache is destroyed.
unsigned TextureCache::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        State().TextureNow(white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Returns the GL name with the pixels up to date, but binds only when it uploads, so the caller
// still has to bind the result.
unsigned TextureCache::Get(const std::shared_ptr<Texture>& t) {
    if (!t) return White();
    Entry& e = entries_[t.get()];
    // Neither pointer orders before the other only when both share one control block. The weak
    // reference keeps its block allocated, so a new texture at a freed one's address is told apart
    // even though the old owner has expired.
    if (e.owner.owner_before(t) || t.owner_before(e.owner)) {
        e.owner = t;
        e.version = 0;
    }
    if (!e.id) glGenTextures(1, &e.id);
    if (e.version != t->version()) {
        State().TextureNow(e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        // Filter and wrap are sent only together with the pixels, so a change to them takes effect
        // at the next change of version. Neither filter uses mipmaps; GL's default minifying
        // filter does, and without mip levels the texture would be incomplete.
        GLint f = t->filterMode == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        e.version = t->version();
    }
    return e.id;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Keeps the existing objects when the size is unchanged; otherwise it makes new ones and the old
// picture is lost. Success after a change of size leaves the new framebuffer bound, while the
// early return binds nothing.
bool Target::Resize(int w, int h) {
    if (fbo && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        Debug::LogError("Renderer: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " render target");
        // Release sets fbo back to 0, so the next Resize tries again even at the same size.
        Release();
    }
    return ok;
}

void Target::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

// Reads four bytes a pixel, bottom row first as GL stores them. Without a framebuffer it returns
// false and leaves rgba as it was; otherwise it leaves this target bound for reading.
bool Target::Read(std::vector<uint8_t>& rgba) const {
    if (!fbo) return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

Target* TargetCache::Get(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return nullptr;
    Entry& e = entries_[rt.get()];
    // When another texture now lives at this address only the owner is replaced; the GL objects
    // are reused if the size matches and rebuilt by Resize if not.
    if (e.owner.lock() != rt) e.owner = rt;
    if (!e.target.Resize(rt->width(), rt->height())) return nullptr;
    return &e.target;
}

// Looks up without creating or resizing. An entry whose last Resize failed has no framebuffer and
// counts as absent.
Target* TargetCache::Find(const RenderTexture* rt) {
    auto it = entries_.find(rt);
    return it == entries_.end() || !it->second.target.fbo ? nullptr : &it->second.target;
}

// Frees the target at once, without waiting for the texture to expire. Pointers from Get or Find
// for this texture are invalid afterwards, and a later Get starts a new entry.
void TargetCache::Release(const RenderTexture* rt) {
    auto it = entries_.find(rt);
    if (it == entries_.end()) return;
    it->second.target.Release();
    entries_.erase(it);
}

void TargetCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            it->second.target.Release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TargetCache::~TargetCache() {
    for (auto& [k, e] : entries_) e.target.Release();
}

}  // namespace engine::gl
