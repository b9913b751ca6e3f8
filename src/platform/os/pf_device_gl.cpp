#include "platform/os/pf_device_gl.h"
#include "platform/os/pf_gl_probe.h"

#include "platform/win/pf_surface.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <algorithm>

#include "platform/os/pf_gl_functions.h"
#include <cstdio>
#include <cstring>

namespace {

enum {
  GL_TEXTURE_SLOTS = 512,  // slots 1..511
  GL_STREAM_VERTICES = 4096,
  STATE_TEXTUREHANDLE = 1,
  STATE_TEXTUREADDRESS = 3,
  STATE_TEXTUREMAG = 17,
  STATE_TEXTUREMIN = 18,
  STATE_SRCBLEND = 19,
  STATE_DESTBLEND = 20,
  STATE_TEXTUREMAPBLEND = 21,
  STATE_ALPHABLENDENABLE = 27,
  STATE_FOGENABLE = 28,
  STATE_SPECULARENABLE = 29,
  STATE_FOGCOLOR = 34,
  STATE_TEXTUREADDRESSU = 44,
  STATE_TEXTUREADDRESSV = 45,
  STATES = 96,
};

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;  // sx, sy, sz, rhw
layout(location = 1) in vec4 color;
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 uv;
uniform vec2 targetSize;
out vec4 vColor;
out vec4 vSpecular;
out vec2 vUv;
void main() {
  // Pixel centres lie on whole screen coordinates; the edges are moved a
  // hair up and left so that an edge through a row of centres takes that
  // row on the top and left sides (a fill from y = 0 covers row 0).
  const float centre = 0.5 - 1.0 / 128.0;
  vec2 ndc = vec2((position.x + centre) / targetSize.x * 2.0 - 1.0, 1.0 - (position.y + centre) / targetSize.y * 2.0);
  float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
  gl_Position = vec4(ndc * w, 0.0, w);
  vColor = color;
  vSpecular = specular;
  vUv = uv;
}
)";

// The fragment shader is built in variants, one per combination of the
// states it follows, so no fragment branches on a uniform. BLEND: 1 decal,
// 2 modulate, 3 decal with alpha, 0 modulate with alpha.
const char* kFragmentShader = R"(
in vec4 vColor;
in vec4 vSpecular;
in vec2 vUv;
uniform sampler2D tex;
uniform vec3 fogColor;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#if TEXTURED
  vec4 t = texture(tex, vUv);
#if BLEND == 1
  c = t;
#elif BLEND == 2
  c = vec4(c.rgb * t.rgb, t.a);
#elif BLEND == 3
  c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
#else
  c = c * t;
#endif
#endif
#if SPECULAR
  c.rgb = min(c.rgb + vSpecular.rgb, vec3(1.0));
#endif
#if FOG
  c.rgb = mix(fogColor, c.rgb, vSpecular.a);
#endif
  fragColor = c;
}
)";

enum {
  VARIANT_TEXTURED = 1,
  VARIANT_BLEND_SHIFT = 1,  // two bits: the BLEND above
  VARIANT_SPECULAR = 8,
  VARIANT_FOG = 16,
  VARIANTS = 32,
};

// One compiled variant; made the first time a draw needs it.
struct ShaderVariant {
  GLuint program;
  GLint uFogColor;
  uint32_t fogColor;  // the colour last given to it
};

// What was last sent to GL, so a draw sends only what changed.
struct AppliedState {
  int32_t variant;  // -1: nothing sent yet
  GLuint texture;
  GLint mag, min, wrapS, wrapT;
  int blendOn;
  GLenum src, dst;
};

struct GlDevice {
  SDL_Window* window;
  SDL_GLContext context;
  int32_t width, height;
  GLuint vertexShader, vao, vbo, fbo, colorBuffer, sampler;
  int32_t streamNext;  // the stream buffer's first free vertex
  ShaderVariant variants[VARIANTS];
  AppliedState applied;
  GLuint textures[GL_TEXTURE_SLOTS];
  uint32_t states[STATES];
  bool packInvert;  // the driver turns rows in a read (GL_MESA_pack_invert)
};

GlDevice g;
// How long the copy of the program that answers the probe may take (the
// driver's first load on a busy machine is the slow part).
constexpr int32_t kProbeTimeoutMs = 20000;
// The GL driver stays loaded from the first start to the end of the process:
// unloading it between sessions orphans the driver's own allocations.
bool gDriverKept;

// Called with a context made: from then on the driver stays loaded.
void keepDriver() {
  if (!gDriverKept && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    gDriverKept = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!gDriverKept) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool hasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; i++) {
    const char* e = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
    if (e && strcmp(e, name) == 0) return true;
  }
  return false;
}

// The variant's program, compiled and linked on first use: null when GL
// refuses it.
const ShaderVariant* variantFor(int32_t key) {
  ShaderVariant& v = g.variants[key];
  if (v.program) return &v;
  char source[2048];
  snprintf(source, sizeof source, "#version 330 core\n#define TEXTURED %d\n#define BLEND %d\n#define SPECULAR %d\n#define FOG %d\n%s",
           key & VARIANT_TEXTURED ? 1 : 0, key >> VARIANT_BLEND_SHIFT & 3, key & VARIANT_SPECULAR ? 1 : 0,
           key & VARIANT_FOG ? 1 : 0, kFragmentShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, source);
  if (!fs) return nullptr;
  GLuint program = glCreateProgram();
  glAttachShader(program, g.vertexShader);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return nullptr;
  }
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "targetSize"), (float)g.width, (float)g.height);
  glUniform1i(glGetUniformLocation(program, "tex"), 0);
  v = ShaderVariant{program, glGetUniformLocation(program, "fogColor"), 0};
  glUniform3f(v.uFogColor, 0, 0, 0);
  g.applied.variant = -1;  // the variant in use changed behind the cache
  return &v;
}

// The vertex shader all variants share, and the variant of the default
// states (so a start fails at once where GL cannot build the shaders).
bool makeProgram() {
  g.vertexShader = compile(GL_VERTEX_SHADER, kVertexShader);
  return g.vertexShader && variantFor(0);
}

void makeStream() {
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GL_STREAM_VERTICES * sizeof(PfTlVertex), nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(PfTlVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PfTlVertex, sx));
  glEnableVertexAttribArray(1);  // 0xAARRGGBB words are B, G, R, A bytes
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(PfTlVertex, color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(PfTlVertex, specular));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PfTlVertex, tu));
  glGenSamplers(1, &g.sampler);
  glBindSampler(0, g.sampler);
}

bool makeTarget() {
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glGenRenderbuffers(1, &g.colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, g.colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, g.width, g.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  glViewport(0, 0, g.width, g.height);
  return true;
}

// Fans wait in a batch of triangles while the render states stay as they
// are, and go to the device in one draw: a state change, a texture upload or
// release, a clear, a read-back, the end of a scene or a full batch sends
// them first. Points and lines are drawn at once, after the batch.
void applyStatesFor();

struct TriangleBatch {
  PfTlVertex vertices[GL_STREAM_VERTICES];
  int32_t count;
};
TriangleBatch gBatch;

void streamDraw(GLenum mode, const PfTlVertex* vertices, int32_t count) {
  applyStatesFor();
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  if (count > GL_STREAM_VERTICES - g.streamNext) {
    glBufferData(GL_ARRAY_BUFFER, GL_STREAM_VERTICES * sizeof(PfTlVertex), nullptr, GL_STREAM_DRAW);
    g.streamNext = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, g.streamNext * sizeof(PfTlVertex), count * sizeof(PfTlVertex), vertices);
  glDrawArrays(mode, g.streamNext, count);
  g.streamNext += count;
}

void flushBatch() {
  if (!gBatch.count || !g.context) {
    gBatch.count = 0;
    return;
  }
  int32_t count = gBatch.count;
  gBatch.count = 0;
  streamDraw(GL_TRIANGLES, gBatch.vertices, count);
}

void devStop() {
  gBatch.count = 0;
  if (!g.context) return;
  for (GLuint& t : g.textures)
    if (t) glDeleteTextures(1, &t), t = 0;
  if (g.sampler) glDeleteSamplers(1, &g.sampler);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  for (ShaderVariant& v : g.variants)
    if (v.program) glDeleteProgram(v.program);
  if (g.vertexShader) glDeleteShader(g.vertexShader);
  if (g.colorBuffer) glDeleteRenderbuffers(1, &g.colorBuffer);
  if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
  SDL_GL_DeleteContext(g.context);
  SDL_DestroyWindow(g.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g = GlDevice{};
}

int devStart(PfDeviceKind, int32_t width, int32_t height) {
  if (g.context || width <= 0 || height <= 0 || pfTakeDisplayFault(PF_FAULT_DEVICE)) return PF_DISPLAY_FAILED;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return PF_DISPLAY_FAILED;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  g.window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  g.context = g.window ? SDL_GL_CreateContext(g.window) : nullptr;
  if (!g.context) {
    if (g.window) SDL_DestroyWindow(g.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g = GlDevice{};
    return PF_DISPLAY_FAILED;
  }
  keepDriver();
  if (!pfGlLoadFunctions()) {
    SDL_GL_DeleteContext(g.context);
    SDL_DestroyWindow(g.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g = GlDevice{};
    return PF_DISPLAY_FAILED;
  }
  g.width = width, g.height = height;
  for (uint32_t& s : g.states) s = 0;
  if (!makeProgram() || !makeTarget()) {
    devStop();
    return PF_DISPLAY_FAILED;
  }
  makeStream();
  // GL's own starting binding, and no value for the rest: the first draw sends them.
  g.applied = AppliedState{-1, 0, -1, -1, -1, -1, 0, GL_NONE, GL_NONE};
  g.packInvert = hasExtension("GL_MESA_pack_invert");
  // Alpha is cleared to 0 once and never written again (the shown frame has
  // no alpha, as a 5:6:5 page has none), so the read-back needs no pass to
  // clear it. Blending reads the source's alpha only.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  return PF_SURFACE_OK;
}

uint32_t devCaps() { return 0; }

void devSetViewport(int32_t, int32_t, int32_t, int32_t) {}
void devBeginScene() {}
void devEndScene() {
  flushBatch();
  if (g.context) glFlush();
}

void devSetState(uint32_t state, uint32_t value) {
  if (state >= STATES || g.states[state] == value) return;
  flushBatch();
  g.states[state] = value;
}

// The destination's alpha is that of a page without alpha, 1: the
// framebuffer's own alpha stays 0 and is never read.
GLenum blendFactor(uint32_t d3d) {
  static const GLenum kFactors[] = {GL_ONE,  GL_ZERO,      GL_ONE,        GL_SRC_COLOR,
                                    GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                    GL_ONE,                 GL_ZERO,      GL_DST_COLOR,
                                    GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
  return d3d < sizeof kFactors / sizeof kFactors[0] ? kFactors[d3d] : GL_ONE;
}

GLint wrapMode(uint32_t d3d) {
  return d3d == 2 ? GL_MIRRORED_REPEAT : d3d == 3 || d3d == 4 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// The render states as they stand, applied before a draw: only what differs
// from what GL was last given is sent.
void applyStatesFor() {
  AppliedState& a = g.applied;
  uint32_t slot = g.states[STATE_TEXTUREHANDLE];
  GLuint texture = slot > 0 && slot < GL_TEXTURE_SLOTS ? g.textures[slot] : 0;
  uint32_t blend = g.states[STATE_TEXTUREMAPBLEND];
  int32_t key = (texture ? VARIANT_TEXTURED : 0) | (int32_t)(blend <= 3 ? blend : 0) << VARIANT_BLEND_SHIFT |
                (g.states[STATE_SPECULARENABLE] ? VARIANT_SPECULAR : 0) | (g.states[STATE_FOGENABLE] ? VARIANT_FOG : 0);
  if (!texture) key &= ~(3 << VARIANT_BLEND_SHIFT);  // the blend does not matter untextured
  ShaderVariant* variant = (ShaderVariant*)variantFor(key);
  if (!variant) variant = &g.variants[0];
  int32_t used = (int32_t)(variant - g.variants);
  if (a.variant != used) {
    glUseProgram(variant->program);
    a.variant = used;
  }
  uint32_t fog = g.states[STATE_FOGCOLOR] & 0xFFFFFF;
  if ((key & VARIANT_FOG) && variant->fogColor != fog) {
    glUniform3f(variant->uFogColor, (float)(fog >> 16 & 0xFF) / 255.0f, (float)(fog >> 8 & 0xFF) / 255.0f,
                (float)(fog & 0xFF) / 255.0f);
    variant->fogColor = fog;
  }
  if (a.texture != texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    a.texture = texture;
  }
  GLint mag = g.states[STATE_TEXTUREMAG] == 1 ? GL_NEAREST : GL_LINEAR;
  GLint min = g.states[STATE_TEXTUREMIN] == 1 ? GL_NEAREST : GL_LINEAR;
  GLint wrapS = wrapMode(g.states[STATE_TEXTUREADDRESSU]), wrapT = wrapMode(g.states[STATE_TEXTUREADDRESSV]);
  if (a.mag != mag) glSamplerParameteri(g.sampler, GL_TEXTURE_MAG_FILTER, a.mag = mag);
  if (a.min != min) glSamplerParameteri(g.sampler, GL_TEXTURE_MIN_FILTER, a.min = min);
  if (a.wrapS != wrapS) glSamplerParameteri(g.sampler, GL_TEXTURE_WRAP_S, a.wrapS = wrapS);
  if (a.wrapT != wrapT) glSamplerParameteri(g.sampler, GL_TEXTURE_WRAP_T, a.wrapT = wrapT);
  int blendOn = g.states[STATE_ALPHABLENDENABLE] ? 1 : 2;
  if (a.blendOn != blendOn) {
    if (blendOn == 1) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    a.blendOn = blendOn;
  }
  if (blendOn == 1) {
    GLenum src = blendFactor(g.states[STATE_SRCBLEND]), dst = blendFactor(g.states[STATE_DESTBLEND]);
    if (a.src != src || a.dst != dst) glBlendFunc(a.src = src, a.dst = dst);
  }
}

// Each draw's vertices go after the previous draw's in the stream buffer;
// when they no longer fit, the buffer is orphaned and filled from the start.
void devDraw(PfPrimitive type, const PfTlVertex* vertices, int32_t count) {
  if (!g.context || !vertices || count <= 0 || count > GL_STREAM_VERTICES) return;
  if (type == PF_TRIANGLE_FAN) {
    if (count < 3) return;
    int32_t needed = 3 * (count - 2);
    if (needed > GL_STREAM_VERTICES) {
      flushBatch();
      streamDraw(GL_TRIANGLE_FAN, vertices, count);
      return;
    }
    if (needed > GL_STREAM_VERTICES - gBatch.count) flushBatch();
    for (int32_t i = 1; i + 1 < count; i++) {
      gBatch.vertices[gBatch.count++] = vertices[0];
      gBatch.vertices[gBatch.count++] = vertices[i];
      gBatch.vertices[gBatch.count++] = vertices[i + 1];
    }
    return;
  }
  GLenum mode;
  switch (type) {
    case PF_POINT_LIST: mode = GL_POINTS; break;
    case PF_LINE_STRIP: mode = GL_LINE_STRIP; break;
    default: return;
  }
  flushBatch();
  streamDraw(mode, vertices, count);
}

int devUpload(int32_t slot, int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels,
             int32_t pitch) {
  flushBatch();
  if (!g.context || slot <= 0 || slot >= GL_TEXTURE_SLOTS || width <= 0 || height <= 0 || !texels ||
      pitch < width * 2 || pitch % 2)
    return -1;
  GLenum layout, type;
  switch (format) {
    case PF_TEXELS_565: layout = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; break;
    case PF_TEXELS_1555: layout = GL_BGRA, type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case PF_TEXELS_4444: layout = GL_BGRA, type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    default: return -1;
  }
  if (!g.textures[slot]) glGenTextures(1, &g.textures[slot]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.textures[slot]);
  g.applied.texture = g.textures[slot];
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 2);
  glTexImage2D(GL_TEXTURE_2D, 0, format == PF_TEXELS_565 ? GL_RGB8 : GL_RGBA8, width, height, 0, layout, type,
               texels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return glGetError() == GL_NO_ERROR ? 0 : -1;
}

void devFreeTexture(int32_t slot) {
  flushBatch();
  if (!g.context || slot <= 0 || slot >= GL_TEXTURE_SLOTS || !g.textures[slot]) return;
  if (g.applied.texture == g.textures[slot]) g.applied.texture = 0;  // GL unbinds a deleted texture
  glDeleteTextures(1, &g.textures[slot]);
  g.textures[slot] = 0;
}

int devReadFrame(uint32_t* out);

const PfDeviceBackend kGl = {
    "opengl", devStart, devStop, devCaps, devSetViewport, devBeginScene, devEndScene, devSetState, devUpload, devFreeTexture,
    devDraw, devReadFrame,
};

int readRows(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out);

// The frame as 0x00RRGGBB words (the framebuffer's alpha is never written
// and stays 0): the driver's read-back, and a pass over the pixels only where
// the driver cannot turn the rows itself.
int devReadFrame(uint32_t* out) { return readRows(0, 0, g.width, g.height, out); }

// Reads a rectangle top-down. The framebuffer's rows run bottom-up: where
// the driver can turn them in the read, it does; otherwise one pass turns
// them.
int readRows(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) {
  flushBatch();
  if (!g.context || x < 0 || y < 0 || width <= 0 || height <= 0 || x > g.width - width || y > g.height - height)
    return -1;
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (g.packInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
  glReadPixels(x, g.height - (y + height), width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  if (g.packInvert) {
    glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    return 0;
  }
  for (int32_t top = 0, bottom = height - 1; top < bottom; top++, bottom--)
    std::swap_ranges(out + (size_t)top * (size_t)width, out + (size_t)(top + 1) * (size_t)width,
                     out + (size_t)bottom * (size_t)width);
  return 0;
}

}  // namespace

const PfDeviceBackend* pfGlDevice() { return &kGl; }

// Asked of a copy of the program (see pf_gl_probe.h), so that this process
// does not load the driver before a device is started.
int pfGlDeviceAvailable() {
  if (g.context || pfTakeDisplayFault(PF_FAULT_DEVICE)) return 0;
  return pfGlProbeAnswer(kProbeTimeoutMs);
}

void pfGlDeviceAskAhead() { pfGlProbeStart(); }

int pfGlDevicePoll() {
  if (!pfGlProbeAsked()) return -1;
  int answer = pfGlProbePoll(kProbeTimeoutMs);
  if (answer < 0) return -1;
  return answer && !g.context && !pfTakeDisplayFault(PF_FAULT_DEVICE);
}

void pfGlDeviceForgetQuestion() { pfGlProbeCancel(); }

int pfGlReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) {
  return readRows(x, y, width, height, out);
}

void pfGlClear(uint32_t color) {
  flushBatch();
  if (!g.context) return;
  glClearColor((float)(color >> 16 & 0xFF) / 255.0f, (float)(color >> 8 & 0xFF) / 255.0f,
               (float)(color & 0xFF) / 255.0f, (float)(color >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}
