// The OpenGL functions the device calls, looked up through SDL once a
// context exists, so that the program does not link the GL library: it is
// loaded with the first context (by SDL), not at start. Included once, by
// the device and by the file that fills the table, after the GL headers
// (which give the functions' types).
#pragma once

#define PF_GL_FUNCTIONS(X) \
  X(glActiveTexture) \
  X(glAttachShader) \
  X(glBindBuffer) \
  X(glBindFramebuffer) \
  X(glBindRenderbuffer) \
  X(glBindSampler) \
  X(glBindTexture) \
  X(glBindVertexArray) \
  X(glBlendFunc) \
  X(glBufferData) \
  X(glBufferSubData) \
  X(glCheckFramebufferStatus) \
  X(glClear) \
  X(glClearColor) \
  X(glColorMask) \
  X(glCompileShader) \
  X(glCreateProgram) \
  X(glCreateShader) \
  X(glDeleteBuffers) \
  X(glDeleteFramebuffers) \
  X(glDeleteProgram) \
  X(glDeleteRenderbuffers) \
  X(glDeleteSamplers) \
  X(glDeleteShader) \
  X(glDeleteTextures) \
  X(glDeleteVertexArrays) \
  X(glDisable) \
  X(glDrawArrays) \
  X(glEnable) \
  X(glEnableVertexAttribArray) \
  X(glFlush) \
  X(glFramebufferRenderbuffer) \
  X(glGenBuffers) \
  X(glGenFramebuffers) \
  X(glGenRenderbuffers) \
  X(glGenSamplers) \
  X(glGenTextures) \
  X(glGenVertexArrays) \
  X(glGetError) \
  X(glGetIntegerv) \
  X(glGetProgramiv) \
  X(glGetShaderiv) \
  X(glGetStringi) \
  X(glGetUniformLocation) \
  X(glLinkProgram) \
  X(glPixelStorei) \
  X(glReadPixels) \
  X(glRenderbufferStorage) \
  X(glSamplerParameteri) \
  X(glShaderSource) \
  X(glTexImage2D) \
  X(glTexParameteri) \
  X(glUniform1i) \
  X(glUniform2f) \
  X(glUniform3f) \
  X(glUseProgram) \
  X(glVertexAttribPointer) \
  X(glViewport)

struct PfGlFunctions {
#define PF_GL_MEMBER(name) decltype(&::name) name;
  PF_GL_FUNCTIONS(PF_GL_MEMBER)
#undef PF_GL_MEMBER
};
extern PfGlFunctions gPfGl;

// Looks every function up in the current context: 1, or 0 when one is missing.
int pfGlLoadFunctions();

// From here on the calls go through the table (not in the file that fills it).
#ifndef PF_GL_FILLING_TABLE
#define glActiveTexture gPfGl.glActiveTexture
#define glAttachShader gPfGl.glAttachShader
#define glBindBuffer gPfGl.glBindBuffer
#define glBindFramebuffer gPfGl.glBindFramebuffer
#define glBindRenderbuffer gPfGl.glBindRenderbuffer
#define glBindSampler gPfGl.glBindSampler
#define glBindTexture gPfGl.glBindTexture
#define glBindVertexArray gPfGl.glBindVertexArray
#define glBlendFunc gPfGl.glBlendFunc
#define glBufferData gPfGl.glBufferData
#define glBufferSubData gPfGl.glBufferSubData
#define glCheckFramebufferStatus gPfGl.glCheckFramebufferStatus
#define glClear gPfGl.glClear
#define glClearColor gPfGl.glClearColor
#define glColorMask gPfGl.glColorMask
#define glCompileShader gPfGl.glCompileShader
#define glCreateProgram gPfGl.glCreateProgram
#define glCreateShader gPfGl.glCreateShader
#define glDeleteBuffers gPfGl.glDeleteBuffers
#define glDeleteFramebuffers gPfGl.glDeleteFramebuffers
#define glDeleteProgram gPfGl.glDeleteProgram
#define glDeleteRenderbuffers gPfGl.glDeleteRenderbuffers
#define glDeleteSamplers gPfGl.glDeleteSamplers
#define glDeleteShader gPfGl.glDeleteShader
#define glDeleteTextures gPfGl.glDeleteTextures
#define glDeleteVertexArrays gPfGl.glDeleteVertexArrays
#define glDisable gPfGl.glDisable
#define glDrawArrays gPfGl.glDrawArrays
#define glEnable gPfGl.glEnable
#define glEnableVertexAttribArray gPfGl.glEnableVertexAttribArray
#define glFlush gPfGl.glFlush
#define glFramebufferRenderbuffer gPfGl.glFramebufferRenderbuffer
#define glGenBuffers gPfGl.glGenBuffers
#define glGenFramebuffers gPfGl.glGenFramebuffers
#define glGenRenderbuffers gPfGl.glGenRenderbuffers
#define glGenSamplers gPfGl.glGenSamplers
#define glGenTextures gPfGl.glGenTextures
#define glGenVertexArrays gPfGl.glGenVertexArrays
#define glGetError gPfGl.glGetError
#define glGetIntegerv gPfGl.glGetIntegerv
#define glGetProgramiv gPfGl.glGetProgramiv
#define glGetShaderiv gPfGl.glGetShaderiv
#define glGetStringi gPfGl.glGetStringi
#define glGetUniformLocation gPfGl.glGetUniformLocation
#define glLinkProgram gPfGl.glLinkProgram
#define glPixelStorei gPfGl.glPixelStorei
#define glReadPixels gPfGl.glReadPixels
#define glRenderbufferStorage gPfGl.glRenderbufferStorage
#define glSamplerParameteri gPfGl.glSamplerParameteri
#define glShaderSource gPfGl.glShaderSource
#define glTexImage2D gPfGl.glTexImage2D
#define glTexParameteri gPfGl.glTexParameteri
#define glUniform1i gPfGl.glUniform1i
#define glUniform2f gPfGl.glUniform2f
#define glUniform3f gPfGl.glUniform3f
#define glUseProgram gPfGl.glUseProgram
#define glVertexAttribPointer gPfGl.glVertexAttribPointer
#define glViewport gPfGl.glViewport
#endif
