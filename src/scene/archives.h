// The scene's two archives, open for the session: the model archive (also
// the current archive, which holds the math tables and fonts) and the texture
// archive (texture sets, texture images and the material table).
#pragma once
#include <cstdint>

struct PackFile;

// Opens the model archive and makes it current, then the texture archive
// (none for a null name: the 2D client draws without textures): 1, or 0 when
// either fails (a failed texture archive leaves the model archive open).
int obOpenArchives(const char* models, const char* textures);
// Closes both (committing changed members) and forgets them.
void obCloseArchives();
PackFile* obGetModelArchive();
PackFile* obGetTextureArchive();
// The size of a member of the current archive, 0 when absent.
uint32_t obMemberSize(const char* name);
