// The Colors page: brightness factors, the seven settable colours and the
// sight switch. "color.cfg"; entries 15 to 18 of the colour table and the
// panels' translucency follow at once.
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "render/color.h"
#include "render/color_config.h"
#include "render/screen_rect.h"
#include "ui/console_lines.h"
#include "ui/overlay_dialog.h"
#include "ui/setup_internal.h"

namespace {

enum {
  IDC_FACTOR = 1232,  // 1232..1235: factors 1..4 x 100
  IDC_PANEL = 1237,   // factor 6 x 255
  IDC_SIGHT = 1417, IDC_DEFAULTS = 1020,
};
enum { COLORS = 7, FIRST_ENTRY = 15 };
constexpr double kPanelDefault = 180;
// The position of a button here is the index of its colour in config.colors; the channel tables
// below run from the low byte of a colour upwards.
const int32_t kColorButtons[COLORS] = {1240, 1241, 1242, 1243, 1007, 1008, 1009};
const int32_t kChannelBars[3] = {1396, 1399, 1400};
const int32_t kChannelTexts[3] = {1397, 1398, 1401};
// The base colours of table entries 15 to 18.
const CoDefaultColor kEntryBase[4] = {CO_RED, CO_GREEN, CO_ORANGE, CO_PURPLE};

// The swatches: entries 15 to 18, the panels' grey and the chosen colour.
const int32_t kSwatches[] = {1228, 1229, 1230, 1231, 1236, 1403};
enum { SWATCHES = 6 };

// The page's working copy: the controls edit config, and apply writes it to the file.
struct ColorsPage {
  ColorConfig config;
  int32_t chosen;
  PfGdiObj brushes[SWATCHES];  // the last brush each swatch was painted with
};
ColorsPage gColors;

// Scales the three low bytes separately and leaves the top byte 0. The clamp keeps a bright
// channel from spilling into the next: 200 at factor 2.0 gives 399.5, which becomes 255, and 0
// gives -0.5, which becomes 0.
uint32_t scaled(uint32_t color, double factor) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (uint32_t)suRound((double)((color >> shift) & 0xFF) * factor - 0.5, 0, 255) << shift;
  return out;
}

// Writes the live colour table, always from the base colours and not from the entries themselves,
// so repeated slider moves do not multiply up.
void setEntries() {
  for (int i = 0; i < 4; i++) coSetColor(FIRST_ENTRY + i, scaled(gDefaultColors[kEntryBase[i]], gColors.config.factors[i]));
}

// The index follows kSwatches: 0 to 3 are the scaled entries, 4 the panel grey, 5 the chosen
// colour. The grey runs against its factor: factor 0 gives 255, which is white.
uint32_t swatchColor(int i) {
  if (i < 4) return scaled(gDefaultColors[kEntryBase[i]], gColors.config.factors[i]);
  if (i == 4) {
    uint32_t grey = (uint32_t)(255 - suRound(gColors.config.factors[5] * 255 - 0.5, 0, 255));
    return grey | grey << 8 | grey << 16;
  }
  return gColors.config.colors[gColors.chosen];
}

// Repainting makes the window system ask for the swatch colours again, which other() answers from
// the current config.
void repaintSwatches(PfWindow page) {
  for (int32_t id : kSwatches) pfInvalidateRect(pfGetDlgItem(page, id), nullptr, 1);
}

// The handles are cleared as well, so a second call, as from close and then open, deletes nothing
// twice.
void freeBrushes() {
  for (PfGdiObj& brush : gColors.brushes) {
    if (brush) pfDeleteObject(brush);
    brush = 0;
  }
}

// For the packed colour 0x00204080 the bars show 128, 64 and 32, from the low byte up.
void showChosen(PfWindow page) {
  uint32_t color = gColors.config.colors[gColors.chosen];
  for (int c = 0; c < 3; c++) {
    int32_t value = (int32_t)((color >> (8 * c)) & 0xFF);
    suSetTrackbar(page, kChannelBars[c], 0, 255, value);
    suSetInt(page, kChannelTexts[c], value);
  }
  repaintSwatches(page);
}

// Factors are shown in percent, so the range 0 to 200 stands for 0.0 to 2.0. factors[4] has no
// control on this page; takeFactors leaves it as it was read.
void show(PfWindow page) {
  const ColorConfig& c = gColors.config;
  for (int i = 0; i < 4; i++) suSetTrackbar(page, IDC_FACTOR + i, 0, 200, suRound(c.factors[i] * 100, 0, 200));
  suSetTrackbar(page, IDC_PANEL, 0, 255, suRound(c.factors[5] * 255, 0, 255));
  suCheck(page, IDC_SIGHT, c.sightSwitch);
  suChooseRadio(page, kColorButtons, COLORS, gColors.chosen);
  showChosen(page);
}

// The reverse of show: position 150 becomes factor 1.5. The sight switch is taken along with the
// sliders.
void takeFactors(PfWindow page) {
  for (int i = 0; i < 4; i++) gColors.config.factors[i] = suTrackbar(page, IDC_FACTOR + i) / 100.0;
  gColors.config.factors[5] = suTrackbar(page, IDC_PANEL) / 255.0;
  gColors.config.sightSwitch = suChecked(page, IDC_SIGHT);
}

void open(PfWindow page) {
  // The brushes must go before the struct is cleared, or their handles would be lost.
  freeBrushes();
  gColors = ColorsPage{};
  cfReadColor(&gColors.config);
  show(page);
  suShowOverlayNotes(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  for (int i = 0; i < COLORS; i++)
    if (id == kColorButtons[i] && code == BN_CLICKED) {
      gColors.chosen = i;
      showChosen(page);
    }
  for (int c = 0; c < 3; c++)
    if (id == kChannelBars[c]) {
      int32_t value = suTrackbar(page, id);
      uint32_t& color = gColors.config.colors[gColors.chosen];
      // Replaces one byte and keeps the others: with c = 1 and value 0x80, 0x00112233 becomes
      // 0x00118033.
      color = (color & ~(0xFFu << (8 * c))) | (uint32_t)value << (8 * c);
      suSetInt(page, kChannelTexts[c], value);
      repaintSwatches(page);
    }
  // A slider move reaches the colour table at once, without waiting for apply.
  if ((id >= IDC_FACTOR && id < IDC_FACTOR + 4) || id == IDC_PANEL) {
    takeFactors(page);
    setEntries();
    repaintSwatches(page);
  }
  if (id == IDC_DEFAULTS && code == BN_CLICKED) {
    ColorConfig& c = gColors.config;
    // This loop also resets factors[4], which no slider reaches; the panel factor then gets its
    // own default, which puts its slider at 180.
    for (double& f : c.factors) f = 1.0;
    c.factors[5] = kPanelDefault / 255.0;
    const uint32_t defaults[COLORS] = {gDefaultColors[CO_YELLOW], gDefaultColors[CO_RED], gDefaultColors[CO_YELLOW],
                                       gDefaultColors[CO_RED],    gDefaultColors[CO_RED], gColorBlack,
                                       gDefaultColors[CO_GREEN]};
    for (int i = 0; i < COLORS; i++) c.colors[i] = defaults[i];
    c.sightSwitch = 0;
    show(page);
  }
}

int apply(PfWindow page) {
  // The seven colours are already in config, kept there by control; the sliders and the switch are
  // read here.
  takeFactors(page);
  cfWriteColor(&gColors.config);
  apSetPanelAlpha(suRound(gColors.config.factors[5] * 255 - 0.5, 0, 255));
  setEntries();
  return PSNRET_NOERROR;
}

// The swatches are painted in their colours: by the window system through
// their brushes, and over the 3D view by the page itself, before its
// controls (an empty static draws nothing there).
int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult* result) {
  if (message == UIM_PAINT) {
    for (int i = 0; i < SWATCHES; i++) {
      PfRect r;
      PfWindow swatch = pfGetDlgItem(page, kSwatches[i]);
      // The page paints these rectangles itself, so a hidden swatch has to be skipped here.
      if (!pfIsWindowVisible(swatch) || !pfGetWindowRect(swatch, &r)) continue;
      RnRect face{r.left, r.top, r.right, r.bottom};
      rnFillRect(&face, swatchColor(i));
    }
    return 0;
  }
  if (message == UIM_STATICCOLORS && lParam) {
    for (int i = 0; i < SWATCHES; i++)
      if ((int32_t)wParam == kSwatches[i]) ((ColorQuery*)lParam)->back = swatchColor(i);
    return 0;
  }
  if (message != WM_CTLCOLORSTATIC || !lParam) return 0;
  // For this message lParam is the window of the static control, and its id tells which swatch is
  // asking.
  int32_t id = (int32_t)pfGetWindowLong((PfWindow)lParam, GWL_ID);
  for (int i = 0; i < SWATCHES; i++) {
    if (id != kSwatches[i]) continue;
    // The window system paints with the brush after this returns, so it cannot be freed here. It
    // is kept until the same swatch asks again or freeBrushes runs.
    if (gColors.brushes[i]) pfDeleteObject(gColors.brushes[i]);
    gColors.brushes[i] = pfCreateSolidBrush(suWindowColor(swatchColor(i)));
    *result = (PfResult)gColors.brushes[i];
    return 1;
  }
  return 0;
}

void close(PfWindow) { freeBrushes(); }

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult suColorsPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
