// The floor the game's memory is measured against: one SDL window with the
// game's kind of OpenGL 3.3 context, drawing one textured quad a frame.
// It prints the wall-clock moment of its first frame, as the game logs it,
// so launch times compare like with like.
//   twinpath_one_quad [WIDTH HEIGHT [FRAMES]]

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The corner positions are already clip coordinates, so no matrix is needed. The same numbers give
// the texture coordinates: -1 becomes 0 and 1 becomes 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }
)";
// uTex is not set from the program: a sampler uniform starts at 0, and texture unit 0 is the one
// active when the texture is bound.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // Width and height count only as a pair; a single argument leaves both at their defaults.
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("one quad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null as well, so the one test below catches both
    // failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    // Two triangles of three x, y corners each, together covering the whole viewport.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0, vbo = 0;
    // A core profile has no default vertex array, so one must be bound before the attribute is set
    // up.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<unsigned char> pixels(256 * 256 * 4);
    // The cast keeps the low eight bits, so the pattern wraps: byte 36 is 252 and byte 37 is 259 -
    // 256 = 3.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter wants mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete and not sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glUseProgram(program);
    // Paced and fenced like the game, so a driver whose swap does not wait
    // cannot queue frames without bound.
    GLsync previous = nullptr;
    for (int n = 0; n < frames; ++n) {
        SDL_Event e;
        // Quit raises n to the frame count: the current frame is still drawn, then the loop ends.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) n = frames;
        int w = 0, h = 0;
        // Asked anew each frame, because the window can be resized and on a high-DPI screen has
        // more pixels than its nominal size.
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        if (n == 0) {
            timespec wall{};
            clock_gettime(CLOCK_REALTIME, &wall);
            // Nanoseconds are cut to microseconds and padded to six digits, so 5,000,000 ns prints
            // as .005000.
            std::printf("First frame presented (wall clock %lld.%06ld s)\n", static_cast<long long>(wall.tv_sec),
                        wall.tv_nsec / 1000);
            std::fflush(stdout);
        }
        if (previous) {
            // Waits for the frame before this one, not the one just swapped, so the GPU may still
            // be working on one frame. The wait gives up after a second and the loop carries on.
            glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(previous);
        }
        previous = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Holds the loop to at most about 62 frames a second (1000 / 16) even where the swap
        // returns at once.
        SDL_Delay(16);
    }
    if (previous) glDeleteSync(previous);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
