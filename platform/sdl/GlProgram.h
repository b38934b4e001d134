#pragma once

#include <epoxy/gl.h>

#include <string>

namespace twinpath {

// Compiles and links a vertex and fragment shader pair; 0 (and `error`)
// when either fails. The sources use only what OpenGL ES 3.0 also offers.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace twinpath
