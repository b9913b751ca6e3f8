// The readers of files and archive members around the fuzzed decoders. The
// first byte picks the reader, the rest is the file's bytes (put in the
// memory folder): 0, a loose BMP file; 1, a PCX file; 2, a screen font
// member of the current archive; 3, a texture set member of an archive, with
// the textures it names; 4, the registry file, with a few look-ups.
#include "platform/os/pf_process.h"
#include "platform/win/pf_gdi.h"
#include "platform/os/pf_path.h"
#include "platform/res/pf_registry.h"
#include "render/image.h"
#include "render/stroke_font.h"
#include "scene/texture_set.h"
#include "core/alloc.h"
#include "core/pack.h"
#include "support/archive_bytes.h"
#include "support/fuzz_dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An archive holding one member of the given name and bytes.
std::string archiveOf(const char* name, const std::vector<uint8_t>& bytes) {
  return archive_bytes::archive({{name, std::string(bytes.begin(), bytes.end())}});
}

void bitmapFile(const std::vector<uint8_t>& bytes) {
  if (fuzzDeclaredPixels(bytes.data(), bytes.size()) > 512 * 512) return;
  if (pfPutMemoryFile("fuzz.bmp", bytes.data(), bytes.size()) != 0) abort();
  if (PfBitmap b = pfLoadBitmapFile("fuzz.bmp")) {
    int32_t width = 0, height = 0, bits = 0;
    if (!pfGetBitmapInfo(b, &width, &height, &bits) || width <= 0 || height <= 0) abort();
    pfDeleteBitmap(b);
  }
}

void pcxFile(const std::vector<uint8_t>& bytes) {
  if (pfPutMemoryFile("fuzz.pcx", bytes.data(), bytes.size()) != 0) abort();
  BmColor palette[BM_PALETTE_COLORS];
  int32_t width = 0, height = 0;
  if (uint8_t* pixels = bmReadPcxFile("fuzz.pcx", palette, &width, &height)) {
    volatile uint8_t last = pixels[(size_t)width * height - 1];
    (void)last;
    utFree(pixels);
  }
}

void screenFont(const std::vector<uint8_t>& bytes) {
  std::string archive = archiveOf("FONT098", bytes);
  if (pfPutMemoryFile("fuzz-font.trn", archive.data(), archive.size()) != 0 || !pkOpenMain("fuzz-font.trn", 0))
    abort();
  if (ScreenFont* font = rnLoadScreenFont("FONT098")) {
    for (int32_t code = 0; code < RN_SCREEN_FONT_CHARS; code++)
      for (int32_t i = 0; i < rnScreenGlyphStrokes(font, code); i++) rnScreenStroke(font, code, i);
    utFree(font);
  }
  pkCloseMain();
}

void textureSet(const std::vector<uint8_t>& bytes) {
  static bool ready = obInitTextureCache() == 0;
  if (!ready) abort();
  std::string archive = archiveOf("FUZZ.txf", bytes);
  if (pfPutMemoryFile("fuzz-tex.trn", archive.data(), archive.size()) != 0) abort();
  PackFile* pack = pkOpen("fuzz-tex.trn", 0);
  if (!pack) abort();
  int32_t h = obLoadTextureSet(pack, "FUZZ");
  if (TextureSet* set = obTextureSetAt(h)) {
    for (int32_t at = 0; at < set->coordBytes; at += 4) obTexCoords(set, at);
    obReleaseTextureSet(h);
  }
  pkClose(pack);
}

void registryFile(const std::vector<uint8_t>& bytes) {
  if (pfPutMemoryFile("fuzz.reg", bytes.data(), bytes.size()) != 0) abort();
  pfRegSetFile("fuzz.reg");
  PfKey key;
  for (const char* path : {"Software", "Software\\O-Strel\\OSOnline", ""}) {
    if (pfRegOpenKey(HKEY_CURRENT_USER, path, &key) != PF_REG_OK) continue;
    char text[64];
    uint32_t type = 0, size = sizeof text;
    pfRegQueryValue(key, "exe", &type, text, &size);
    size = sizeof text;
    pfRegQueryValue(key, nullptr, &type, text, &size);
    pfRegCloseKey(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  if (size == 0) return 0;
  // The decoders have targets of their own; here a file of a few KB takes
  // every path of the readers around them (a screen font is 20 KB), and
  // larger ones only cost more.
  static const size_t kLargest[5] = {8 << 10, 8 << 10, 32 << 10, 8 << 10, 512};
  int reader = data[0] % 5;
  if (size - 1 > kLargest[reader]) size = kLargest[reader] + 1;
  std::vector<uint8_t> bytes(data + 1, data + size);  // exactly the file, on the heap
  switch (reader) {
    case 0: bitmapFile(bytes); break;
    case 1: pcxFile(bytes); break;
    case 2: screenFont(bytes); break;
    case 3: textureSet(bytes); break;
    default: registryFile(bytes); break;
  }
  return 0;
}
