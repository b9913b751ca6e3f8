// The gunsight: the sight picture of the loaded art read from its .gst file
// (or DEFGST, or a plain cross without either), the range marker and the
// pitch ladder that turns with the aircraft's roll, drawn into the main
// view's port after the 3D scene.
#include "core/alloc.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/color_config.h"
#include "render/display_state.h"
#include "render/render_port.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Keeps what set-up and drawing of the sight share in one global. ckSetupGunsight takes colours
// from the settings and sizes from the display, then reads the sight's line segments unless they
// are already loaded. ckDrawGunsight works from these values, so set-up has to come first: the
// range scale it divides by is filled there. ckFreeSight drops the segments, and the next set-up
// reads a sight file again.
CkSight gCkSight;

namespace {

// More segments than any sight needs; it also keeps 4 + 16 x count far from
// overflowing.
enum { MAX_SIGHT_SEGMENTS = 4096, MAX_SIGHT_FILE = 256 * 1024 };

char widthDigit() {
  switch (gDisplay.width) {
    case 320: return '0';
    case 800: return '2';
    case 1024: return '3';
    default: return '1';
  }
}

bool readSightFile(const char* stem, std::string* text, char* name, size_t nameSize) {
  // At a width of 800 the stem DEFGST gives DEFGST2.gst: the loop below puts the stem in capitals
  // and stops at the dot.
  snprintf(name, nameSize, "%s%c.gst", stem, widthDigit());
  for (char* p = name; *p && *p != '.'; p++) *p = (char)toupper((unsigned char)*p);
  char real[512];
  if (pfResolvePath(name, real, sizeof real) != PF_PATH_FOUND) return false;
  return pfReadInputFile(real, MAX_SIGHT_FILE, text) == PF_INPUT_OK;
}

// One whole number at p, skipping blanks before it: false when there is none.
bool number(const char** p, int32_t* out) {
  while (**p == ' ' || **p == '\t') (*p)++;
  char* end = nullptr;
  long v = strtol(*p, &end, 10);
  // On failure p stays at the text that was no number. The bounds also make the cast to int32_t
  // lossless.
  if (end == *p || v < -1000000 || v > 1000000) return false;
  *out = (int32_t)v;
  *p = end;
  return true;
}

void loadSight() {
  std::string text;
  char name[64];
  // DEFGST is tried when the art's own file can't be read, not when its contents are bad: that
  // ends in the plain cross.
  if (!readSightFile(gCkArt.loaded, &text, name, sizeof name) && !readSightFile("DEFGST", &text, name, sizeof name))
    return;
  const char* p = text.c_str();
  int32_t count = 0;
  if (!number(&p, &count) || count < 0 || count > MAX_SIGHT_SEGMENTS) {
    apPrint(gConsoleChannel2, "\nError int gunsight file %s", name);
    return;
  }
  // The 4 extra bytes keep the request above zero for a count of 0; the largest is 4 + 16 x 4096 =
  // 65540 bytes.
  int32_t (*segments)[4] = (int32_t(*)[4])utAlloc(4 + 16 * count);
  if (!segments) {
    apPrint(gConsoleChannel2, "\nCould not allocate memory for gun sight");
    return;
  }
  for (int32_t i = 0; i < count; i++) {
    const char* next = strchr(p, '\n');
    // Anything left on the previous line is skipped. At the end of the text p rests on the closing
    // zero, so a file with too few lines fails in number.
    p = next ? next + 1 : p + strlen(p);
    bool ok = true;
    for (int k = 0; k < 4 && ok; k++) {
      ok = number(&p, &segments[i][k]);
      if (ok && k < 3) ok = *p++ == ',';
    }
    if (!ok) {
      apPrint(gConsoleChannel2, "\nError in gun sight file line %d", i + 1);
      utFree(segments);
      return;
    }
  }
  // The global is filled after the last line was read, so an error above leaves the sight
  // unloaded.
  gCkSight.segments = segments;
  gCkSight.count = count;
  gCkSight.loaded = 1;
}

}  // namespace

void ckFreeSight() {
  utFree(gCkSight.segments);
  gCkSight.segments = nullptr;
  gCkSight.count = 0;
  gCkSight.loaded = 0;
}

void ckSetGunsightOff(int32_t on) {
  ssLogStep("ckSetGunsightOff");
  // Nonzero hides the range marker and the ladder; the sight picture is still drawn.
  gCkSight.reticleOff = on;
}

void ckSetupGunsight(InstrumentRecord* r) {
  ColorConfig colors;
  cfReadColor(&colors);
  gCkSight.colorSwitch = colors.sightSwitch;
  gCkSight.customColor = colors.colors[5];
  gCkSight.reticleColor = colors.colors[6];
  r->w[CK_W_STATE] = CK_STATE_FRESH;
  // Without a source the record is passed over by ckUpdate and drawn by ckDrawFixedInstruments.
  r->w[CK_W_SOURCE] = CK_NO_SOURCE;
  gCkSight.w100 = gDisplay.width / 100;
  gCkSight.h70 = gDisplay.height / 70;
  gCkSight.w10 = gDisplay.width / 10;
  gCkSight.xi = r->w[CK_W_X0] - gDisplay.width / 2;
  gCkSight.xo = gCkSight.xi + gCkSight.w100;
  gCkSight.rangeScale = 200;
  if (gCkSight.loaded) return;
  loadSight();
}

// Draws one rung, a units from the centre along the rolled vertical. s and c are sine and cosine
// times 16384, which is why m shifts by 14. With a roll of 0 the rung is two dashes at height a,
// from xi to xo and from -xi to -xo.
void ckDrawReticle(int32_t k, int32_t a, int32_t s, int32_t c, uint16_t pixel) {
  RenderPort* port = gRenderImports.viewport(0);
  if (!port) return;
  auto m = [](int64_t x) { return (int32_t)(x >> 14); };
  int64_t as = (int64_t)a * s, ac = (int64_t)a * c;
  // k counts steps of ten degrees, so 9, 27 and -9 are straight up or down; a small cross marks
  // them in place of the dashes.
  if (k == 9 || k == 27 || k == -9) {
    rnPortLine(port, m(3 * c - as), m(ac + 3 * s), m(-as - 3 * c), m(ac - 3 * s), pixel);
    rnPortLine(port, m(-(int64_t)(a + 3) * s), m((int64_t)(a + 3) * c), m(-(int64_t)(a - 3) * s),
               m((int64_t)(a - 3) * c), pixel);
    return;
  }
  int32_t xi = gCkSight.xi, xo = gCkSight.xo;
  rnPortLine(port, m((int64_t)c * xi - as), m(ac + (int64_t)s * xi), m((int64_t)c * xo - as), m(ac + (int64_t)s * xo),
             pixel);
  rnPortLine(port, m(-(as + (int64_t)c * xi)), m(ac - (int64_t)s * xi), m(-(as + (int64_t)c * xo)),
             m(ac - (int64_t)s * xo), pixel);
}

void ckDrawGunsight(InstrumentRecord* r) {
  RenderPort* port = gRenderImports.viewport(0);
  if (!port) return;
  int32_t country = gOwnCountry < 0 || gOwnCountry >= CO_COUNTRIES ? 0 : gOwnCountry;
  uint16_t sight = gCkSight.colorSwitch ? coRgbToPixel(gCkSight.customColor) : coGetPixel(gCountryColor[country]);
  uint16_t reticle = coRgbToPixel(gCkSight.reticleColor);
  if (r->w[CK_W_LOOK + 1]) {
    if (gCkSight.loaded) {
      for (int32_t i = 0; i < gCkSight.count; i++) {
        const int32_t* s = gCkSight.segments[i];
        rnPortLine(port, s[0], s[1], s[2], s[3], sight);
      }
    } else {
      int32_t w = gCkSight.w100, h = gCkSight.h70;
      rnPortLine(port, 0, h, 0, 3 * h, sight);
      rnPortLine(port, 0, -h, 0, -3 * h, sight);
      rnPortLine(port, w, 0, 3 * w, 0, sight);
      rnPortLine(port, -w, 0, -3 * w, 0, sight);
    }
  }
  if (gCkSight.reticleOff || !r->w[CK_W_LOOK]) return;
  // At a range of 200 the marker stands w10 from the centre, at 100 half as far.
  int32_t x = (int32_t)((int64_t)gCkSight.w10 * gRenderImports.gaugeValues[CK_GAUGE_RANGE] / gCkSight.rangeScale);
  rnPortLine(port, x, 3 * gCkSight.h70, x, 4 * gCkSight.h70, reticle);
  int32_t roll = 0, pitch = 0;
  gRenderImports.planeAngles(&roll, &pitch);
  int32_t s = maSin(roll), c = maCos(roll);
  // 1820 is about 65536 / 36, ten degrees of pitch, and rungs lie a ninth of the height apart. At
  // height 600, h9 is 66; a pitch of 910 gives t = 0 and u = 66 x 926 / 1820 = 33, so rungs 1, 0
  // and -1 lie at 99, 33 and -33.
  int32_t t = pitch / 1820, h9 = gDisplay.height / 9;
  int32_t u = h9 * ((65536 - pitch) % 1820) / 1820;
  ckDrawReticle(t + 1, h9 + u, s, c, reticle);
  ckDrawReticle(t, u, s, c, reticle);
  ckDrawReticle(t - 1, u - h9, s, c, reticle);
}
