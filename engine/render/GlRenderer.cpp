#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(
    attribute vec2 a_position;
    attribute vec2 a_uv;
    attribute vec4 a_color;
    uniform vec2 u_screen;
    varying vec2 v_uv;
    varying vec4 v_color;
    void main() {
        gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
        v_uv = a_uv;
        v_color = a_color;
    })";

// Medium precision cannot tell the pixels of a 4096-wide atlas apart.
constexpr const char* kFragmentShader = R"(
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D u_texture;
    varying vec2 v_uv;
    varying vec4 v_color;
    void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; })";

struct Attribute {
    const char* name;
    GLint size;
    GLenum type;
    std::size_t offset;
};

constexpr std::array kAttributes{
    Attribute{"a_position", 2, GL_FLOAT, offsetof(Vertex, position)},
    Attribute{"a_uv", 2, GL_FLOAT, offsetof(Vertex, uv)},
    Attribute{"a_color", 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)},
};

// As many as 16-bit indices can reach.
constexpr std::size_t kMaxQuadsPerCall = 65536 / 4;
constexpr std::array<GLushort, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

// A texture may die on any call, with or without a current context, so its GL name waits here for the next
// frame. There is one such list for each context, and a name is good only while its list lives.
using SpentTextures = std::vector<GLuint>;

struct GlTexture final : Texture::RendererData {
    GLuint name = 0;  // 0 when the picture could not be decoded
    std::weak_ptr<SpentTextures> context;

    ~GlTexture() override {
        if (const auto spent = context.lock()) spent->push_back(name);
    }
};

void attachShader(GLuint program, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GLuint buildProgram() {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, kVertexShader);
    attachShader(program, GL_FRAGMENT_SHADER, kFragmentShader);
    for (GLuint i = 0; i < kAttributes.size(); ++i) glBindAttribLocation(program, i, kAttributes[i].name);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::array<char, 512> reason{};
        glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
        log(LogLevel::Error, format("the sprite shader does not build: %s", reason.data()));
    }
    return program;
}

GLuint buildIndexBuffer() {
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuadsPerCall * kQuadIndices.size());
    for (std::size_t quad = 0; quad < kMaxQuadsPerCall; ++quad) {
        for (const GLushort corner : kQuadIndices) indices.push_back(quad * 4 + corner);
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    return buffer;
}

// So that the next error is the next call's. Errors are set flags, of which there are a few at most.
void forgetErrors() {
    for (int flag = 0; flag < 8 && glGetError() != GL_NO_ERROR; ++flag) {
    }
}

// How a texture is sampled: its filters and its wrap, each way.
using TextureSettings = std::array<std::pair<GLenum, GLint>, 4>;

constexpr TextureSettings kPictureSettings{
    std::pair{GL_TEXTURE_MIN_FILTER, GL_LINEAR}, std::pair{GL_TEXTURE_MAG_FILTER, GL_LINEAR},
    std::pair{GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}, std::pair{GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};

// Settings that no picture of ours has, for the marker below.
constexpr TextureSettings kMarkerSettings{
    std::pair{GL_TEXTURE_MIN_FILTER, GL_NEAREST}, std::pair{GL_TEXTURE_MAG_FILTER, GL_NEAREST},
    std::pair{GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT}, std::pair{GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT}};

// A new texture with no pixels yet, left bound.
GLuint makeTexture(const TextureSettings& settings) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (const auto& [parameter, value] : settings) glTexParameteri(GL_TEXTURE_2D, parameter, value);
    return name;
}

GLuint upload(Texture& texture) {
    const auto image = texture.takePixels();
    if (!image) {
        reportMissing("picture", texture.path());
        return 0;
    }
    forgetErrors();
    const GLuint name = makeTexture(kPictureSettings);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->info.width, image->info.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->pixels.get());
    // A device takes pictures up to a size of its own, and one that it refuses would show black.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        log(LogLevel::Error,
            format("the device refuses the picture %s of %d x %d (GL error 0x%x; it takes %d a side)",
                   texture.path().c_str(), image->info.width, image->info.height, error, largest));
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

// A texture that no picture of ours has: it has no pixels, and its wrap and filters are all unusual. Another
// context may have a texture of the same name, but not one like this.
GLuint makeMarker() {
    return makeTexture(kMarkerSettings);
}

bool isMarker(GLuint name) {
    if (name == 0 || glIsTexture(name) == GL_FALSE) return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    const bool marked = std::ranges::all_of(kMarkerSettings, [](const auto& mark) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, mark.first, &value);
        return value == mark.second;
    });
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return marked;
}

void setBlend(Blend blend) {
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
}

void drawQuads(std::size_t first, std::size_t count) {
    for (GLuint i = 0; i < kAttributes.size(); ++i) {
        const Attribute& attribute = kAttributes[i];
        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the buffer as a pointer.
        const auto* offset = reinterpret_cast<const void*>(first * sizeof(Quad) + attribute.offset);
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attribute.size, attribute.type, GL_TRUE, sizeof(Vertex), offset);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kQuadIndices.size()), GL_UNSIGNED_SHORT,
                   nullptr);
}

// Its GL objects are never deleted one by one: they go with the context.
class GlRenderer final : public Renderer {
public:
    void draw(const DrawList& list, const Rect& viewport) override {
        if (!spent_) setUp();
        glDeleteTextures(static_cast<GLsizei>(spent_->size()), spent_->data());
        spent_->clear();

        beginFrame(list, viewport);
        for (const Batch& batch : list.batches()) {
            if (!bind(*batch.texture)) continue;
            setBlend(batch.blend);
            for (std::size_t done = 0; done < batch.count; done += kMaxQuadsPerCall) {
                drawQuads(batch.first + done, std::min(batch.count - done, kMaxQuadsPerCall));
            }
        }
    }

    bool holdsCurrentContext() const override { return !spent_ || isMarker(marker_); }
    void contextRecreated() override { spent_.reset(); }

private:
    void setUp() {
        spent_ = std::make_shared<SpentTextures>();
        marker_ = makeMarker();
        program_ = buildProgram();
        screenUniform_ = glGetUniformLocation(program_, "u_screen");
        indices_ = buildIndexBuffer();
        glGenBuffers(1, &vertices_);
    }

    void beginFrame(const DrawList& list, const Rect& viewport) const {
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                   static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glUniform2f(screenUniform_, list.screen().width, list.screen().height);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.quads().size_bytes()), list.quads().data(),
                     GL_STREAM_DRAW);
    }

    bool bind(Texture& texture) const {
        const auto* resident = static_cast<const GlTexture*>(texture.rendererData.get());
        if (!resident || resident->context.lock() != spent_) {
            auto fresh = std::make_unique<GlTexture>();
            fresh->name = upload(texture);
            fresh->context = spent_;
            resident = fresh.get();
            texture.rendererData = std::move(fresh);
        }
        glBindTexture(GL_TEXTURE_2D, resident->name);
        return resident->name != 0;
    }

    std::shared_ptr<SpentTextures> spent_;
    GLuint marker_ = 0;
    GLuint program_ = 0;
    GLint screenUniform_ = 0;
    GLuint indices_ = 0;
    GLuint vertices_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> makeGlRenderer() {
    return std::make_unique<GlRenderer>();
}

}  // namespace engine
