// Fills gPfGl by name through SDL. A missing function stays null and makes the result 0, but the
// remaining ones are still looked up.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#define PF_GL_FILLING_TABLE
#include "platform/os/pf_gl_functions.h"

PfGlFunctions gPfGl;

int pfGlLoadFunctions() {
  int missing = 0;
#define PF_GL_LOAD(name)                                                    \
  gPfGl.name = reinterpret_cast<decltype(gPfGl.name)>(SDL_GL_GetProcAddress(#name)); \
  missing += gPfGl.name == nullptr;
  PF_GL_FUNCTIONS(PF_GL_LOAD)
#undef PF_GL_LOAD
  return missing == 0;
}
