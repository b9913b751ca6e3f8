// Stand-ins for the display calls the shell makes before the display layer
// exists. The display layer replaces this file.
#pragma once

int grShutdown();
void rnFreeUiTextures();
