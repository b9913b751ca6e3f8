// Texture sets, texture images and material tables come from downloaded
// archives: any bytes give a result or a refusal, never a read outside the
// member.
#include "platform/os/pf_process.h"
#include "render/texture.h"
#include "scene/materials.h"
#include "scene/texture_set.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  static bool ready = obInitTextureCache() == 0;
  if (!ready) return 0;
  int32_t h = obAddTextureSet(nullptr, "FUZZ", data, (uint32_t)size);
  if (TextureSet* set = obTextureSetAt(h)) {
    for (int32_t at = 0; at < set->coordBytes; at += 4) obTexCoords(set, at);
    obReleaseTextureSet(h);
  }
  std::vector<uint32_t> image((size + 3) / 4);  // aligned, as the archive reader gives it
  if (size) memcpy(image.data(), data, size);
  int32_t slot = obTextureFromMember((uint8_t*)image.data(), (uint32_t)size);
  if (slot > 0) rnFreeTexture(slot);
  obSetMaterials(data, (uint32_t)size);
  obFreeMaterials();
  return 0;
}
