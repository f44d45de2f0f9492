#include "platform/render/GlDevice.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace engine::gl {
namespace {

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
    unsigned v = CompileStage(GL_VERTEX_SHADER, vs, name), f = CompileStage(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glBindAttribLocation(id_, 0, "aPos");
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aColor");
    glBindAttribLocation(id_, 3, "aUV");
    glLinkProgram(id_);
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
    return true;
}

void Program::Use() const { glUseProgram(id_); }

int Program::U(const char* uniform) {
    auto it = uniforms_.find(uniform);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(id_, uniform);
    uniforms_.emplace(uniform, loc);
    return loc;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool MeshCache::Bind(const std::shared_ptr<Mesh>& mesh, int& indexCount) {
    if (!mesh || mesh->vertices().empty() || mesh->triangles().empty()) return false;
    Entry& e = entries_[mesh.get()];
    if (e.owner.lock() != mesh) {
        e.owner = mesh;
        e.version = 0;
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        AttribLayout();
    }
    glBindVertexArray(e.vao);
    if (e.version != mesh->version()) {
        std::vector<Vertex> verts(mesh->vertices().size());
        for (size_t i = 0; i < verts.size(); ++i) verts[i] = ToVertex(*mesh, i);
        std::vector<unsigned> idx;
        idx.reserve(mesh->triangles().size());
        const int n = static_cast<int>(verts.size());
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || t[i] >= n || t[i + 1] >= n || t[i + 2] >= n) continue;
            idx.insert(idx.end(), {static_cast<unsigned>(t[i]), static_cast<unsigned>(t[i + 1]),
                                   static_cast<unsigned>(t[i + 2])});
        }
        const GLenum usage = mesh->isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        size_t vb = verts.size() * sizeof(Vertex), ib = idx.size() * sizeof(unsigned);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        if (vb > e.vboBytes || !mesh->isDynamic()) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), usage);
            e.vboBytes = vb;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
        }
        if (ib > e.iboBytes || !mesh->isDynamic()) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
            e.iboBytes = ib;
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
        }
        e.count = static_cast<int>(idx.size());
        e.version = mesh->version();
    }
    indexCount = e.count;
    return e.count > 0;
}

void MeshCache::Sweep() {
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

void StreamBuffer::Draw(const std::vector<Vertex>& vertices, unsigned mode) {
    if (vertices.empty()) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        AttribLayout();
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

StreamBuffer::~StreamBuffer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

unsigned TextureCache::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

unsigned TextureCache::Get(const std::shared_ptr<Texture>& t) {
    if (!t) return White();
    Entry& e = entries_[t.get()];
    if (e.owner.lock() != t) {
        e.owner = t;
        e.version = 0;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    if (e.version != t->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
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
    if (e.owner.lock() != rt) e.owner = rt;
    if (!e.target.Resize(rt->width(), rt->height())) return nullptr;
    return &e.target;
}

Target* TargetCache::Find(const RenderTexture* rt) {
    auto it = entries_.find(rt);
    return it == entries_.end() || !it->second.target.fbo ? nullptr : &it->second.target;
}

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
