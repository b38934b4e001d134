#pragma once

#include <string>

#include "platform/sdl/Gl.h"

namespace twinpath {

// What goes before a shader body on the current context: the version line,
// and on OpenGL ES the precision statements ES wants in fragment shaders.
// The bodies themselves use only what both OpenGL 3.3 core and ES 3.0 offer.
const char* ShaderPrefix(GLenum kind);

// Compiles and links a vertex and fragment shader pair, each body behind
// the current context's prefix; 0 (and `error`) when either fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace twinpath
