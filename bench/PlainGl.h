// The limit our renderer is measured against: a bare OpenGL ES 2.0 program that draws
// textured, coloured triangles in the design units of a frame, with nothing of the engine.
#pragma once

#include <GLES2/gl2.h>

namespace bench {

/// Builds the program for a frame of `width` x `height` design units (a unit to a pixel);
/// attributes 0, 1 and 2 are position, texture coordinate and colour.
inline GLuint plainTexturedProgram(int width, int height) {
    static constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_unitsToClip;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_unitsToClip - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";
    static constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";
    auto compile = [](GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "u_unitsToClip"), 2.0f / static_cast<float>(width),
                2.0f / static_cast<float>(height));
    return program;
}

}  // namespace bench
