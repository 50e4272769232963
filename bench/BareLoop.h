// The least GL that can draw a list of quads: the yardstick for the engine's frame.
#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace dorvane::bench {

class BareLoop {
public:
    BareLoop();

    // Whatever is not drawing: loads the textures and lists the corners of the triangles.
    void prepare(const engine::DrawList& list);
    void draw() const;

private:
    struct Call {
        GLuint texture;
        bool blended;
        GLint first;
        GLsizei count;
    };

    GLuint textureFor(const engine::Texture& texture);

    GLuint program_;
    std::map<std::string, GLuint> textures_;
    std::vector<engine::Vertex> vertices_;
    std::vector<GLushort> indices_;
    std::vector<Call> calls_;
};

}  // namespace dorvane::bench
