/*
 * Turns a pair of shader bodies into a linked program for whichever GL is current. BuildProgram
 * compiles each body behind the prefix for its stage, links the two and frees whatever was made if
 * a step fails. A context must be current, since even the prefix depends on it.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

namespace twinpath {

const char* ShaderPrefix(GLenum kind) {
    if (GlIsDesktop()) return "#version 330 core\n";
    // ES 3.0 guarantees highp in fragment shaders. Lower precisions blur
    // the glyphs of a large atlas on phones and round faces and blends
    // apart from the desktop picture; array samplers have no default there.
    if (kind == GL_FRAGMENT_SHADER)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DArray;\n";
    return "#version 300 es\n";
}

namespace {
GLuint Compile(GLenum kind, const char* body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // The GL joins the two strings in order; the prefix goes first because a version line must
    // precede all other code.
    const char* sources[] = {ShaderPrefix(kind), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte ends the text even when the driver reports a log length of 0.
        std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        error = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader has already compiled and has no program to own it yet, so it is freed
        // here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; the GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A link log longer than this buffer is cut short, unlike the compile log, which gets its
        // full length.
        char text[1024] = {0};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        error = text;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace twinpath
