// The 3D device drawing a frame of 2,000 textured fans (quads with a
// filtered texture) at 1024 x 768, beside a minimal OpenGL 3.3 program that
// draws the same vertices with the same texture: one buffer upload and one
// draw a frame. Each frame ends with a one-pixel read, so the frame is drawn
// before the next begins. Compare the two in the same run (real time and the
// process's CPU time). Runs under SDL's off-screen driver unless
// SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>

// Must stand before the GL headers: glext.h declares functions such as glCreateShader only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_surface.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kFans = 2000, kTexture = 64;

// The frame's quads, the same every run: 24 x 24 pixels anywhere on the target.
const std::vector<PfTlVertex>& quads() {
  // Built on the first call and kept, so both benchmarks read the same vertices and the building
  // stays outside their loops.
  static std::vector<PfTlVertex> all = [] {
    std::vector<PfTlVertex> v;
    uint32_t x = 7;
    // A linear congruential generator whose 32-bit unsigned overflow is intended. The low 8 bits
    // are dropped because they repeat soonest. From the seed 7 the first x is 3429651764, shifted
    // 13397077, and modulo 1000 the first left edge is 77. The range must not be zero.
    auto next = [&x](uint32_t range) {
      x = x * 1103515245u + 12345u;
      return (float)((x >> 8) % range);
    };
    for (int i = 0; i < kFans; i++) {
      // The ranges are 1000 and 744, so a quad's far edges reach at most 1023 and 767 and it stays
      // on the target.
      float left = next(kWidth - 24), top = next(kHeight - 24);
      // Values below 2^24 are exact in a float, so the trip through next() loses no colour bits;
      // the top byte makes alpha full.
      uint32_t color = 0xFF000000u | ((uint32_t)next(0xFFFFFF) & 0xFFFFFF);
      // Each row is an x and y offset, then u and v. The corners run round the square, as a fan
      // needs, and quad i starts at vertex i * 4.
      const float corners[4][4] = {{0, 0, 0, 0}, {24, 0, 1, 0}, {24, 24, 1, 1}, {0, 24, 0, 1}};
      for (const auto& c : corners)
        v.push_back(PfTlVertex{left + c[0], top + c[1], 0.5f, 1.0f, color, 0xFF000000u, c[2], c[3]});
    }
    return v;
  }();
  return all;
}

// A 64 x 64 5:6:5 checker.
const std::vector<uint16_t>& texels() {
  static std::vector<uint16_t> all = [] {
    std::vector<uint16_t> t((size_t)kTexture * kTexture);
    // Squares of 8 texels: (8, 0) sums to 1 and is red, (8, 8) sums to 2 and is cyan.
    for (int y = 0; y < kTexture; y++)
      for (int x = 0; x < kTexture; x++) t[(size_t)(y * kTexture + x)] = (x / 8 + y / 8) % 2 ? 0xF800 : 0x07FF;
    return t;
  }();
  return all;
}

void offscreen() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

void BM_DeviceFans(benchmark::State& state) {
  offscreen();
  const PfDeviceBackend* device = pfGlDevice();
  if (device->start(PF_DEVICE_HARDWARE, kWidth, kHeight) != PF_SURFACE_OK) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  // Texture 1 is the one TEXTUREHANDLE selects below; a row is 64 * 2 = 128 bytes.
  device->uploadTexture(1, kTexture, kTexture, PF_TEXELS_565, texels().data(), kTexture * 2);
  enum { TEXTUREHANDLE = 1, TEXTUREMAG = 17, TEXTUREMIN = 18, TEXTUREMAPBLEND = 21 };
  device->setState(TEXTUREHANDLE, 1);
  device->setState(TEXTUREMAG, 2);  // linear
  device->setState(TEXTUREMIN, 2);
  device->setState(TEXTUREMAPBLEND, 2);  // modulate
  const std::vector<PfTlVertex>& v = quads();
  uint32_t pixel;
  for (auto _ : state) {
    device->beginScene();
    // One call for each fan, 2,000 a frame, where the reference makes a single draw; that per-call
    // cost is part of what is compared.
    for (int i = 0; i < kFans; i++) device->draw(PF_TRIANGLE_FAN, &v[(size_t)i * 4], 4);
    device->endScene();
    pfGlReadPixels(0, 0, 1, 1, &pixel);
    benchmark::DoNotOptimize(pixel);
  }
  device->stop();
}

// The reference: what any OpenGL 3.3 program does for these quads.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 targetSize;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = vec4(position.x / targetSize.x * 2.0 - 1.0, 1.0 - position.y / targetSize.y * 2.0, 0.0, 1.0);
  vColor = color;
  vUv = uv;
}
)";
// The texture is stored without alpha, so t.a samples as 1 and the output is opaque.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D tex;
out vec4 fragColor;
void main() {
  vec4 t = texture(tex, vUv);
  fragColor = vec4(vColor.rgb * t.rgb, t.a);
}
)";

// The null length means the source is zero-terminated. The caller owns the returned shader and
// deletes it.
GLuint shader(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

void BM_MinimalGlFans(benchmark::State& state) {
  offscreen();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  // SDL reads these attributes when the window and context are made, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // The hidden 1 x 1 window only carries the context; drawing goes to the framebuffer object
  // below, which has the full size.
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // Without a window the context is null too, so one test covers both failures.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  GLuint fbo, color, program = glCreateProgram(), vao, vbo, texture;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glViewport(0, 0, kWidth, kHeight);
  GLuint vs = shader(GL_VERTEX_SHADER, kVertex), fs = shader(GL_FRAGMENT_SHADER, kFragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glUseProgram(program);
  // glUniform acts on the program in use, hence after glUseProgram. With this size the vertex
  // shader maps x = 256 to 256 / 1024 * 2 - 1 = -0.5, and y = 192 to 0.5, the top row being +1.
  glUniform2f(glGetUniformLocation(program, "targetSize"), (float)kWidth, (float)kHeight);
  glUniform1i(glGetUniformLocation(program, "tex"), 0);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A row of 128 bytes is a multiple of GL's default 4-byte row alignment, so the packed texels
  // need no other unpack setting.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTexture, kTexture, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenVertexArrays(1, &vao);
  // A core profile has no default vertex array, so one must be bound before the attributes are
  // set.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  // Bound before the pointer calls, as each of them records the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(PfTlVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PfTlVertex, sx));
  glEnableVertexAttribArray(1);
  // The colour is a 0xAARRGGBB word, which lies in little-endian memory as B, G, R, A. GL_BGRA
  // puts the channels back in order, and it requires normalised values, so 255 becomes 1.0.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(PfTlVertex, color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PfTlVertex, tu));
  // Quads as two triangles each: the same vertices the fans give.
  std::vector<PfTlVertex> triangles;
  const std::vector<PfTlVertex>& v = quads();
  // Quad 1 gives vertices 4, 5, 6, 4, 6, 7; all quads together give 12,000.
  for (int i = 0; i < kFans; i++)
    for (int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(v[(size_t)(i * 4 + k)]);
  GLsizeiptr bytes = (GLsizeiptr)(triangles.size() * sizeof(PfTlVertex));
  uint32_t pixel;
  for (auto _ : state) {
    // Null data asks for new storage, so the driver need not wait for a draw still using the last
    // frame's buffer.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, triangles.data());
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)triangles.size());
    glFlush();
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    benchmark::DoNotOptimize(pixel);
  }
  // GL objects are deleted while their context is still current, then the context goes before its
  // window and the window before the video subsystem.
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glDeleteRenderbuffers(1, &color);
  glDeleteFramebuffers(1, &fbo);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The CPU time covers every thread of the process, including a driver's workers; real time decides
// how many iterations run.
BENCHMARK(BM_DeviceFans)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_MinimalGlFans)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
