/*
 * Turns the bytes of a big-endian material table into the global array. obLoadMaterials fetches
 * the member and hands it to obSetMaterials, which checks and converts the whole table before it
 * replaces the old one.
 */
#include "scene/materials.h"

#include "scene/archives.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"
#include "core/console.h"

#include <cstring>

Material* gMaterials;
int32_t gMaterialCount;

namespace {

enum { FILE_RECORD = 76 };

float beFloat(const uint8_t* p) {
  uint32_t raw;
  memcpy(&raw, p, 4);
  return utSwapFloat(raw);
}

}  // namespace

int obLoadMaterials(const char* name) {
  PackFile* archive = obGetTextureArchive();
  if (!archive) return 0;
  uint32_t size = pkMemberSize(archive, name);
  uint8_t* data = (uint8_t*)pkLoadMember(archive, name);
  if (!data) return 0;
  int ok = obSetMaterials(data, size);
  utFree(data);
  return ok;
}

int obSetMaterials(const uint8_t* data, uint32_t size) {
  int32_t count = size >= 2 ? utGetBE16(data) : -1;
  Material* table = nullptr;
  // The length is checked in 64 bits before any record is read: 3 records need 2 + 3 * 76 = 230
  // bytes.
  if (count < 0 || 2 + (int64_t)FILE_RECORD * count > size) {
    apPrint(gConsoleChannel1, "\nMaterial table refused: cut short");
  } else if (count > 0 && !(table = (Material*)utAlloc(count * (int32_t)sizeof(Material)))) {
    apPrint(gConsoleChannel1, "\nMaterial table: out of memory");
  }
  // An empty table is valid and leaves gMaterials null with a count of 0.
  bool ok = count == 0 || table;
  for (int32_t i = 0; table && i < count; i++) {
    const uint8_t* r = data + 2 + FILE_RECORD * i;
    Material& m = table[i];
    float* colours[4] = {m.ambient, m.diffuse, m.specular, m.emissive};
    m.shininess = beFloat(r + 64);
    m.alpha = beFloat(r + 68);
    m.value = (int32_t)utGetBE32(r + 72);
    for (int c = 0; c < 4; c++) {
      for (int k = 0; k < 3; k++) colours[c][k] = beFloat(r + 16 * c + 4 * k);
      // The fourth float of each colour in the file is skipped; alpha comes from offset 68.
      colours[c][3] = m.alpha;
    }
  }
  if (!ok) return 0;
  obFreeMaterials();
  gMaterials = table;
  gMaterialCount = count;
  return 1;
}

void obFreeMaterials() {
  utFree(gMaterials);
  gMaterials = nullptr;
  gMaterialCount = 0;
}
