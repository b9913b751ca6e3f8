#include "render/render_stub.h"

// No display is ever started yet, so there is nothing to release.
int grShutdown() { return 0; }
void rnFreeUiTextures() {}
