/*
 * Keeps the handles of the two open archives for the scene code; the first is also the pack
 * module's main archive.
 */
#include "scene/archives.h"

#include "core/pack.h"

namespace {

PackFile* gModelArchive;
PackFile* gTextureArchive;

}  // namespace

int obOpenArchives(const char* models, const char* textures) {
  if (!pkOpenMain(models, 0)) return 0;
  gModelArchive = pkGetMain();
  if (!textures) return 1;
  gTextureArchive = pkOpen(textures, 0);
  return gTextureArchive != nullptr;
}

void obCloseArchives() {
  pkClose(gModelArchive);
  pkClose(gTextureArchive);
  // Cleared so that the getters return null after closing.
  gModelArchive = gTextureArchive = nullptr;
}

PackFile* obGetModelArchive() { return gModelArchive; }
PackFile* obGetTextureArchive() { return gTextureArchive; }

uint32_t obMemberSize(const char* name) { return pkMainMemberSize(name); }
