/*
 * Redraws an engine draw list with plain GLES calls, one glDrawElements() per batch. prepare()
 * turns quads into vertex and index arrays and batches into calls; draw() only issues GL commands
 * from them, so prepare() must come first. A GL context must be current from the constructor on,
 * and textures are kept by path from one list to the next.
 */
#include "bench/BareLoop.h"

#include <utility>

namespace dorvane::bench {

using namespace engine;

BareLoop::BareLoop() : program_(glCreateProgram()) {
    // Maps an 800 by 480 screen to clip space: (0, 0) goes to (-1, -1) and (800, 480) to (1, 1).
    const char* vertex =
        "attribute vec2 p, t; attribute vec4 c; varying vec2 uv; varying vec4 tint;"
        "void main() { gl_Position = vec4(p / vec2(400, 240) - 1.0, 0, 1); uv = t; tint = c; }";
    const char* fragment =
        "precision highp float; uniform sampler2D s; varying vec2 uv; varying vec4 tint;"
        "void main() { gl_FragColor = texture2D(s, uv) * tint; }";
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program_, shader);
    }
    // Bound locations take effect only at linking; 0, 1 and 2 are the numbers that draw() uses.
    GLuint location = 0;
    for (const char* name : {"p", "t", "c"}) glBindAttribLocation(program_, location++, name);
    glLinkProgram(program_);
}

GLuint BareLoop::textureFor(const Texture& texture) {
    // A new path enters the map as 0, which GL never generates as a name. Through the reference,
    // glGenTextures() fills in the entry itself.
    GLuint& name = textures_[texture.path()];
    if (name != 0) return name;
    const Image image = Image::decode(texture.path()).value();
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.info.width, image.info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.get());
    return name;
}

void BareLoop::prepare(const DrawList& list) {
    constexpr int kCornersPerQuad = 6;
    vertices_.clear();
    indices_.clear();
    calls_.clear();
    for (const Quad& quad : list.quads()) {
        // Counted before the quad's own vertices are added: the second quad gives 4, 5, 6, 4, 6,
        // 7. Indices are 16 bits, so no vertex number may pass 65535.
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(vertices_.size() + corner);
        vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    }
    for (const Batch& batch : list.batches()) {
        calls_.push_back({textureFor(*batch.texture), batch.blend != Blend::Opaque,
                          static_cast<GLint>(batch.first * kCornersPerQuad),
                          static_cast<GLsizei>(batch.count * kCornersPerQuad)});
    }
}

void BareLoop::draw() const {
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    // With no buffer bound, the pointers below are addresses in this object's own arrays, not
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices_[0].position);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices_[0].uv);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &vertices_[0].color);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Call& call : calls_) {
        (call.blended ? glEnable : glDisable)(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, call.texture);
        glDrawElements(GL_TRIANGLES, call.count, GL_UNSIGNED_SHORT, &indices_[call.first]);
    }
}

}  // namespace dorvane::bench
