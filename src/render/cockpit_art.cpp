// The cockpit art file: choosing it by plane and screen width, falling back
// to the F6F5 art, checking every number in it before it is used (art files
// come with downloaded terrains), the images on texture page 1, and the
// module's start and end.
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/console.h"
#include "core/scramble.h"
#include "core/statevar.h"
#include "core/program_vars.h"
#include "core/steplog.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/display_state.h"
#include "render/overlay.h"
#include "render/render_port.h"
#include "render/texture_panel.h"

#include <cctype>
#include <cstring>

// The state of the open art. Its current panel is the blank one from buildEmptyImage whenever no
// section's picture is in use.
CkArt gCkArt;
// Filled by rnSetImports, which must run before ckInit, because that makes the camera's tracker
// through this table.
RenderImports gRenderImports;

namespace {

const char kFallbackArt[] = "F6F5";
enum { DIRECTORY_BYTES = 24, VIEW_TABLE_BYTES = 772, NAME_BLOCK_MAX = 16, MAX_ART_FILE = 32 << 20 };

StateVarGroup* gGroup;
StateVar gViewDistance;

// Puts the bytes together one by one, so neither the alignment of the pointer nor the machine's
// byte order matters.
uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// The digit selects the art drawn for the screen width; a width without its own case, 640 for
// instance, takes '1'.
char widthDigit() {
  switch (gDisplay.width) {
    case 320: return '0';
    case 800: return '2';
    case 1024: return '3';
    default: return '1';
  }
}

// Only plain names make a path: letters, digits, '-' and '_', 1 to 15.
bool plainName(const char* name) {
  // Separators and dots are refused, so a name cannot lead out of the cockpits folder. Fifteen
  // characters plus the width digit just fill the 16 bytes of NAME_BLOCK_MAX.
  size_t n = strlen(name);
  if (n == 0 || n > 15) return false;
  for (size_t i = 0; i < n; i++)
    if (!isalnum((unsigned char)name[i]) && name[i] != '-' && name[i] != '_') return false;
  return true;
}

bool artPath(const char* name, char* path, size_t size) {
  if (!plainName(name)) return false;
  snprintf(path, size, "cockpits\\%s%c.VEW", name, widthDigit());
  // Starts after the nine characters of the folder and its backslash, so only the file name is put
  // in upper case.
  for (char* p = path + 9; *p; p++) *p = (char)toupper((unsigned char)*p);
  return true;
}

// The caller owns the returned file and must close it. A file whose length cannot be told gets
// size 0, which makes every later read of a byte fail the range check.
FILE* openArt(const char* name, int32_t* size) {
  char path[64], real[512];
  if (!artPath(name, path, sizeof path)) return nullptr;
  if (pfResolvePath(path, real, sizeof real) != PF_PATH_FOUND) return nullptr;
  FILE* f = nullptr;
  if (pfOpenInputFile(real, MAX_ART_FILE, &f) != PF_INPUT_OK) return nullptr;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  if (size) *size = (int32_t)(n < 0 ? 0 : n);
  return f;
}

// Each image's pixels point into imageBlock, so the table and the block go together. The pointers
// are cleared to make a second call harmless.
void freeImages() {
  if (!gClient2D) grFreeTexturePage(1);
  utFree(gCkArt.images);
  utFree(gCkArt.imageBlock);
  gCkArt.images = nullptr;
  gCkArt.imageBlock = nullptr;
  gCkArt.imageCount = 0;
}

void closeArt() {
  if (gCkArt.file) fclose(gCkArt.file);
  gCkArt.file = nullptr;
  gCkArt.fileSize = 0;
}

void forgetDecoded() { memset(gCkArt.decoded, 0, sizeof gCkArt.decoded); }

bool contains(const int32_t* values, int32_t count, int32_t value) {
  for (int32_t i = 0; i < count; i++)
    if (values[i] == value) return true;
  return false;
}

bool within(uint32_t offset, uint32_t length) {
  // Subtracts instead of adding, since a sum could wrap: in a file of 1000 bytes, offset 900 with
  // length 4294967295 would add up to 899, but is refused here because only 100 bytes remain.
  return offset <= (uint32_t)gCkArt.fileSize && length <= (uint32_t)gCkArt.fileSize - offset;
}

// Reads and unscrambles a block; false when it does not lie in the file.
bool readBlock(uint32_t offset, uint32_t length, uint8_t* out) {
  if (!within(offset, length) || ckReadAt((int32_t)offset, out, (int32_t)length) != 0) return false;
  utUnscrambleBlock(out, (int32_t)length);
  return true;
}

// The image table and block: false with the reason.
bool loadImages(uint32_t offset, uint32_t length, const char** why) {
  if (length == 0) return true;  // no images
  uint8_t table[8 + 4 * CK_MAX_IMAGES];
  if (length < 8 || length > sizeof table) return *why = "the image table's length is out of range", false;
  if (!readBlock(offset, length, table)) return *why = "the image table lies outside the file", false;
  uint32_t blockLength = le32(table), count = le32(table + 4);
  if (count == 0) return true;
  // The count is limited first, so the multiplication cannot overflow.
  if (count > CK_MAX_IMAGES || 8 + 4 * count > length)
    return *why = "the image table counts more images than it holds", false;
  // The first image's offset is also where the block starts; the other offsets count from the
  // start of the file and are turned into places in the block by subtracting it.
  uint32_t first = le32(table + 8);
  // The block must hold at least one header, or the subtraction in the offset check below would
  // wrap to a huge limit.
  if (!within(first, blockLength) || blockLength < CK_IMAGE_HEADER)
    return *why = "the image block lies outside the file", false;
  gCkArt.imageBlock = (uint8_t*)utAlloc((int32_t)blockLength);
  gCkArt.images = (CkImage*)utAlloc((int32_t)(count * sizeof(CkImage)));
  if (!gCkArt.imageBlock || !gCkArt.images) return *why = "there is no memory for its images", false;
  // Read directly, not through readBlock: unlike the tables, the image block is not unscrambled.
  if (ckReadAt((int32_t)first, gCkArt.imageBlock, (int32_t)blockLength) != 0)
    return *why = "the image block cannot be read", false;
  gCkArt.imageCount = (int32_t)count;
  for (uint32_t i = 0; i < count; i++) {
    uint32_t at = le32(table + 8 + 4 * i);
    if (at < first || at - first > blockLength - CK_IMAGE_HEADER)
      return *why = "an image offset lies outside the image block", false;
    const uint8_t* rec = gCkArt.imageBlock + (at - first);
    CkImage& im = gCkArt.images[i];
    im.pivotX = (int32_t)le32(rec + 4), im.pivotY = (int32_t)le32(rec + 8);
    im.width = (int32_t)le32(rec + 16), im.height = (int32_t)le32(rec + 20);
    im.transparent = (int32_t)le32(rec + 24);
    if (im.width < 1 || im.width > GR_PAGE_SIDE || im.height < 1 || im.height > GR_PAGE_SIDE)
      return *why = "an image's size is out of range", false;
    // The pixels take one byte each and must fit in what remains of the block after this record's
    // start and its header.
    if ((uint32_t)(im.width * im.height) > blockLength - CK_IMAGE_HEADER - (at - first))
      return *why = "an image's pixels run past the image block", false;
    if (im.transparent < 0 || im.transparent > 255 || im.pivotX < 0 || im.pivotX > im.width || im.pivotY < 0 ||
        im.pivotY > im.height)
      return *why = "an image's pivot or transparent index is out of range", false;
    for (int e = 0; e < 256; e++) {
      // The palette starts 32 bytes into the record, six bytes a colour: red, green and blue as
      // 16-bit numbers, low byte first. Entry 255 thus begins at byte 1562.
      const uint8_t* c = rec + 32 + 6 * e;
      im.palette[e] = BmColor{(uint16_t)(c[0] | c[1] << 8), (uint16_t)(c[2] | c[3] << 8), (uint16_t)(c[4] | c[5] << 8)};
    }
    // Not a copy: the pixels stay in imageBlock, which must live as long as the image.
    im.pixels = rec + CK_IMAGE_HEADER;
    im.cacheValid = 0;
  }
  // Reached only when all images passed, so refused art puts nothing on the texture page. The 2D
  // client has no such page and uses the images from memory.
  if (!gClient2D && grNewTexturePage(1))
    for (int32_t i = 0; i < gCkArt.imageCount; i++) {
      const CkImage& im = gCkArt.images[i];
      grAddPageImage(1, i, im.pixels, im.width, im.height, im.transparent, im.palette);
    }
  return true;
}

// Opens the art and reads its tables: 0; -1 when the file does not open
// (after utFatal, which does not return); -2 when a number in it is refused
// (a console line says which; no art is open then).
int32_t openArtFile(const char* name, bool fatalMismatch) {
  ckReleaseInstruments();
  forgetDecoded();
  // Set back to the blank panel so that current is not left on a picture of the art being closed.
  gCkArt.current = gCkArt.empty;
  freeImages();
  closeArt();
  memset(gCkArt.sectionOffset, 0, sizeof gCkArt.sectionOffset);
  memset(gCkArt.listOffset, 0, sizeof gCkArt.listOffset);
  // Starts empty because artPath writes nothing for a name that is not plain, and the message
  // below prints it.
  char path[64] = "";
  artPath(name, path, sizeof path);
  int32_t size = 0;
  gCkArt.file = openArt(name, &size);
  if (!gCkArt.file) {
    char text[128];
    snprintf(text, sizeof text, "Missing Art File %s", path);
    utFatal(text);
  }
  gCkArt.fileSize = size;
  const char* why = nullptr;
  uint8_t header[8], directory[DIRECTORY_BYTES], nameBlock[NAME_BLOCK_MAX], view[VIEW_TABLE_BYTES];
  if (ckReadAt(0, header, 8) != 0 || header[0] != 1 || header[1] != 0) {
    why = "its header is not that of version 1";
  } else if (le32(header + 4) != DIRECTORY_BYTES) {
    why = "its directory is not 24 bytes";
  } else if (!readBlock(8, DIRECTORY_BYTES, directory)) {
    why = "the file ends inside its directory";
  } else {
    // The directory is three pairs of offset and length: the name block at 0, the view table at 8
    // and the image table at 16.
    uint32_t nameAt = le32(directory), nameLength = le32(directory + 4);
    if (nameLength < 1 || nameLength > NAME_BLOCK_MAX) {
      why = "its name block is not 1 to 16 bytes";
    } else if (!readBlock(nameAt, nameLength, nameBlock)) {
      why = "its name block lies outside the file";
    } else {
      // The extra zero byte ends the string even when the block fills all 16 bytes.
      char stored[NAME_BLOCK_MAX + 1] = {};
      memcpy(stored, nameBlock, nameLength);
      size_t n = strlen(stored);
      // A stored "F6F51" becomes "F6F5", to be compared with the name without its digit. The
      // comparison is case sensitive, though the path is put in upper case.
      if (n) stored[n - 1] = 0;  // the width digit
      if (strcmp(stored, name) != 0) {
        closeArt();
        if (fatalMismatch) utFatal("You can not switch art files ");
        why = "its name block names other art";
      } else if (le32(directory + 12) != VIEW_TABLE_BYTES || !readBlock(le32(directory + 8), VIEW_TABLE_BYTES, view)) {
        why = "its view table is damaged";
      } else {
        // Picture offsets fill bytes 4 to 259 of the view table and list offsets bytes 516 to 771,
        // its end. An offset of 0 means that the section has none.
        for (int s = 0; s < CK_SECTIONS; s++) {
          gCkArt.sectionOffset[s] = (int32_t)le32(view + 4 + 4 * s);
          gCkArt.listOffset[s] = (int32_t)le32(view + 516 + 4 * s);
        }
        // The result is not needed: a failure shows in why, which also keeps the section checks
        // from running.
        loadImages(le32(directory + 16), le32(directory + 20), &why);
      }
    }
  }
  // Every section's picture and instruments are checked now, so that damaged
  // art is refused before any of it is shown.
  // Sections often share a picture or a list: one at an offset already
  // checked is not checked again (the few distinct offsets are kept).
  int32_t panels[CK_SECTIONS], lists[CK_SECTIONS], panelCount = 0, listCount = 0;
  // A section adds at most one entry to each array, so CK_SECTIONS entries are enough.
  for (int32_t s = 0; !why && s < CK_SECTIONS; s++) {
    int32_t panel = gCkArt.sectionOffset[s], list = gCkArt.listOffset[s];
    if (panel && !contains(panels, panelCount, panel)) {
      panels[panelCount++] = panel;
      if (ckDecodeSection(s, &why) != 0) break;
    }
    if (list && !contains(lists, listCount, list)) {
      lists[listCount++] = list;
      if (ckCheckList(s, &why) < 0) break;
    }
  }
  forgetDecoded();
  if (!why) return 0;
  apPrint(gConsoleChannel1, "\nArt file %s is damaged: %s", name, why);
  freeImages();
  closeArt();
  // With the offsets zeroed and the file closed, ckHasViewSection answers 0 for every section.
  memset(gCkArt.sectionOffset, 0, sizeof gCkArt.sectionOffset);
  memset(gCkArt.listOffset, 0, sizeof gCkArt.listOffset);
  return -2;
}

void buildEmptyImage() {
  // One range for each full 65536 pixels plus a closing one: 640 by 480 is 307200 pixels, so n is
  // 4 and there are five ranges.
  int32_t n = (gDisplay.width * gDisplay.height) >> 16;
  int32_t size = (int32_t)sizeof(PanelImage) + (n + 1) * 12;
  PanelImage* e = (PanelImage*)utAlloc(size);
  if (!e) utFatal("Could not alloc for the empty panel");
  memset(e, 0, (size_t)size);
  e->file = -1;
  e->rangeCount = n + 1;
  for (int32_t k = 0; k < n; k++) {
    // The first number is one above the second, 65536 against 65535 for k = 0, so taken as a first
    // and last position the range holds nothing. The closing entry follows the same pattern at the
    // top of the 32-bit range.
    e->ranges[k][0] = 65536 * (k + 1);
    e->ranges[k][1] = 65535 + 65536 * k;
  }
  e->ranges[n][0] = 2147483647;
  e->ranges[n][1] = 2147483646;
  gCkArt.empty = e;
}

int viewDistanceChanged(StateVar*, int32_t value) {
  ckViewDistanceChanged(value);
  return 0;
}

}  // namespace

// Checks the range itself, so callers may pass offsets straight from the file. After a failure the
// output may be partly filled and must not be used.
int32_t ckReadAt(int32_t offset, void* out, int32_t size) {
  if (!gCkArt.file || offset < 0 || size < 0 || !within((uint32_t)offset, (uint32_t)size)) return -1;
  if (fseek(gCkArt.file, offset, SEEK_SET) != 0) return -1;
  return fread(out, 1, (size_t)size, gCkArt.file) == (size_t)size ? 0 : -1;
}

// Copies the whole table, so the caller's need not outlive the call; later changes to it have no
// effect here.
void rnSetImports(const RenderImports* imports) { gRenderImports = *imports; }

int32_t ckArtFileExists(const char* plane) {
  FILE* f = openArt(plane, nullptr);
  if (!f) return 0;
  fclose(f);
  return 1;
}

const char* ckLoadedArt() { return gCkArt.loaded; }

// Settles on a name, opens that art and shows the current section with it. The answer is 0 even
// when the fallback was taken, so a caller learns the art in use from ckLoadedArt.
int32_t ckLoadArt(const char* plane) {
  const char* name = plane;
  if (!ckArtFileExists(name)) {
    apPrint(gConsoleChannel1, "\nYou have not yet downloaded the art file %s", plane);
    apPrint(gConsoleChannel1, "\nUsing the F6F-5 art instead");
    name = kFallbackArt;
  }
  FILE* f = openArt(name, nullptr);
  // Starts as 0, so a file too short to hold a version counts as out of date.
  uint8_t version[2] = {0, 0};
  bool current = f && fread(version, 1, 2, f) == 2 && version[0] == 1 && version[1] == 0;
  if (f) fclose(f);
  if (!current) {
    apPrint(gConsoleChannel1, "\nArt file %s is out of date, please download latest version", plane);
    apPrint(gConsoleChannel1, "\nUsing the F6F-5 art instead");
    name = kFallbackArt;
  }
  // loaded holds the name actually used, so asking again for missing art ends here once the
  // fallback is in.
  if (strcmp(name, gCkArt.loaded) == 0) return 0;
  snprintf(gCkArt.loaded, sizeof gCkArt.loaded, "%s", name);
  ckFreeSight();
  // Damaged art gets one more try with the fallback. If that is refused too, the name is emptied,
  // so the next call opens the art again instead of returning early.
  if (openArtFile(name, true) != 0) {
    if (strcmp(name, kFallbackArt) != 0) {
      apPrint(gConsoleChannel1, "\nUsing the F6F-5 art instead");
      snprintf(gCkArt.loaded, sizeof gCkArt.loaded, "%s", kFallbackArt);
      if (openArtFile(kFallbackArt, true) != 0) gCkArt.loaded[0] = 0;
    } else {
      gCkArt.loaded[0] = 0;
    }
  }
  ckReleaseInstruments();
  // With the panel hidden, no picture or instruments are loaded; only the blank panel is put in
  // place.
  if (gCkArt.panelHidden) {
    gCkArt.current = gCkArt.empty;
  } else {
    forgetDecoded();
    ckLoadPanelImage(gCkArt.section);
    ckLoadInstruments(gCkArt.section);
    ckSetUpInstruments();
  }
  ckRefreshPanel();
  return 0;
}

int32_t ckHasViewSection(int32_t section) {
  if (section < 0 || section >= CK_SECTIONS || !gCkArt.file) return 0;
  return gCkArt.sectionOffset[section] != 0;
}

int32_t ckHasPanelImage() { return gCkArt.current && gCkArt.current != gCkArt.empty; }

// Builds the 256 screen colours once and keeps them until cacheValid is cleared. Shade is looked
// at only while building, so ckSetShade does not alter colours already cached.
int32_t ckBuildImagePixels(CkImage* im) {
  if (im->cacheValid) return 0;
  for (int e = 0; e < 256; e++) {
    // Keeps the high byte of each 16-bit component, red lowest: red 0xFFFF, green 0x8000 and blue
    // 0 pack to 0x0080FF.
    uint32_t packed = (uint32_t)(im->palette[e].red >> 8) | (uint32_t)(im->palette[e].green >> 8) << 8 |
                      (uint32_t)(im->palette[e].blue >> 8) << 16;
    im->cache[e] = gCkArt.shade ? coRgbToPixel(packed) : coRgbToPixelDirect(packed);
  }
  im->cacheValid = 1;
  return 0;
}

// The 2D client's main view is drawn whole around the new panel at its next
// frame: what the old panel covered is the view's again.
static void redrawView() {
  if (!gClient2D) return;
  if (RenderPort* port = gRenderImports.viewport(0)) rnResetPortSpans(port, 0);
}

void ckRefreshPanel() {
  // A display width of 0 means there is no screen yet to put the panel on.
  if (gCkArt.panelHidden || !gDisplay.width) {
    redrawView();
    return;
  }
  // The blank panel is left out, since its zeroed palette would replace the real colours.
  if (ckHasPanelImage()) {
    gCkArt.paletteLoaded = 1;
    rnLoadPanelPalette(gCkArt.current->palette);
    coUpdateRamps();
    ckRefreshViewArt();
    ckUploadPanel();
    if (gClient2D) ckMarkInstruments();
  }
  redrawView();
}

void ckRepaint(int32_t) {
  ssLogStep("ckRepaint");
  // Every instrument is marked fresh before the panel goes up, because the new panel covers what
  // they had drawn.
  for (int32_t i = 0; i < gCkInst.count; i++) gCkInst.records[i].w[CK_W_STATE] = CK_STATE_FRESH;
  ckRefreshPanel();
}

void ckClearView() {
  // The file, images and section offsets stay, so a section can be loaded again without opening
  // the art anew.
  ckReleaseInstruments();
  forgetDecoded();
  gCkArt.current = gCkArt.empty;
}

int32_t ckSetShade(int32_t on) {
  ssLogStep("ckSetShade");
  gCkArt.shade = on;
  return 0;
}

void ckSetArtDimFlag(int32_t level) { gCkArt.dim = level > 128; }

// May be called again without a shutdown: the tracker, blank panel and group are made only when
// missing, while the group's values are reset each time. The display size must be set before, as
// the blank panel is measured by it.
void ckInit() {
  ssLogStep("ckInit");
  if (!gCkCamera.tracker) gCkCamera.tracker = gRenderImports.newTracker("CPVIEW");
  if (!gCkArt.empty) buildEmptyImage();
  gCkArt.current = gCkArt.empty;
  if (!gGroup) {
    gGroup = svNewGroup("Cockpit");
    svSetRange(&gViewDistance, 10, 10, 100);
    svSetOnChange(&gViewDistance, viewDistanceChanged);
    svAddToGroup(gGroup, &gViewDistance);
  }
  svResetGroup(gGroup);
  gCkInst.thirdHand = 1;
}

void ckShutdown() {
  ssLogStep("ckShutdown");
  if (gGroup) svFreeGroup(gGroup);
  gGroup = nullptr;
  // Cleared only after the group that refers to it is freed; ckInit then sets its range and
  // callback again.
  gViewDistance = StateVar{};
  gCkArt.paletteLoaded = 0;
  ckReleaseInstruments();
  forgetDecoded();
  // The 2D client has no texture pages; page 1 is left to freeImages, which makes the same
  // distinction.
  if (!gClient2D) {
    grFreeTexturePage(0);
    rnFreePanel();
  }
  freeImages();
  closeArt();
  gCkArt.loaded[0] = 0;
  // The tracker goes back through the import table, which must therefore still be in place at
  // shutdown.
  if (gCkCamera.tracker) gRenderImports.freeTracker(gCkCamera.tracker);
  gCkCamera.tracker = nullptr;
  utFree(gCkArt.empty);
  gCkArt.empty = nullptr;
  utFree(gCkArt.screen);
  gCkArt.screen = nullptr;
  gCkArt.screenWidth = gCkArt.screenHeight = 0;
  ckFreeSight();
  gCkArt.current = nullptr;
  gCkArt.section = 0;
  gCkArt.panelHidden = 0;
  memset(gCkArt.sectionOffset, 0, sizeof gCkArt.sectionOffset);
  memset(gCkArt.listOffset, 0, sizeof gCkArt.listOffset);
  ckResetCamera();
}

StateVar* ckViewDistanceVar() { return &gViewDistance; }

// Opens art without the fallback and without loading a section. The tables are still checked, but
// a name block for other art gives -2 instead of ending the program. With -1 the art already open
// is untouched; with -2 it is gone.
int32_t ckOpenArtUnchecked(const char* name) {
  if (!ckArtFileExists(name)) return -1;
  snprintf(gCkArt.loaded, sizeof gCkArt.loaded, "%s", name);
  if (openArtFile(name, false) != 0) {
    gCkArt.loaded[0] = 0;
    return -2;
  }
  return 0;
}
