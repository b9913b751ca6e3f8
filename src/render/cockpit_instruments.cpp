// The cockpit instruments: the current section's instrument table, the
// mapping of a gauge value onto a needle angle, strip offset or step, and
// the set-up and drawing of each instrument type. The 3D client draws the
// whole frame anew every frame, so every instrument with a value source
// draws every frame and nothing is erased. The 2D client's screen keeps what
// was drawn on it: an instrument draws only when its value changed or it was
// marked (after the panel was put on the screen again), and first puts back
// what its last drawing covered.
#include "core/console.h"
#include "core/matab.h"
#include "core/program_vars.h"
#include "core/steplog.h"
#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/display_state.h"
#include "render/overlay.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/texture_font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a section's records into drawn instruments in three stages that must run in order.
// ckLoadInstruments reads the records, ckSetUpInstruments replaces and derives words in them
// (spans, origins, needle lengths), and the draw functions work from those words. ckUpdate fetches
// gauge values for records with a source, while ckDrawFixedInstruments draws those without one,
// which read what they need themselves. The state word ties the stages together: fresh means that
// nothing of the instrument is on the panel, drawn means that the save buffers match the screen.
// ckReleaseInstruments ends the cycle, and a new load starts by calling it.
CkInstruments gCkInst;
namespace {
// Shown by text instruments while the CK_GAUGE_TEXT gauge is nonzero.
char gGaugeText[128];

// The 2D client's record of each hand (needle, bar) of an instrument: what
// it covered and where it was drawn, so that it can be put back.
enum { kHands = 3 };
// While drawn is set, save holds the pixels under the drawing that the other fields describe, so
// erasing must use these fields and not the new position. For an image hand x, y is the pivot, for
// a line its start; the slider keeps the two corners of its bar in x, y and ex, ey.
struct Hand {
  GrSaveBuffer* save;
  int32_t drawn;
  int32_t look, x, y, angle, ex, ey;
};
// Indexed by the record's place in gCkInst.records. Three hands are enough for the altimeter,
// which has the most.
Hand gHands[CK_MAX_INSTRUMENTS][kHands];
// Box instruments (numbers, text, lamps, image sets): the panel under the box.
GrSaveBuffer* gBoxes[CK_MAX_INSTRUMENTS];
}  // namespace

namespace {

using Record = InstrumentRecord;

// Builds the word byte by byte, so the result doesn't depend on the machine's byte order.
uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// An appearance word with 1 in its top byte names an image by its low 24 bits: 0x01000003 is image
// 3. With 0 there it is a colour, red in the highest of the three bytes, and a word of 0 draws
// nothing.
bool isImage(int32_t look) { return (look >> 24) == 1 && (look & 0xFFFFFF) < gCkArt.imageCount; }
CkImage* imageOf(int32_t look) { return isImage(look) ? &gCkArt.images[look & 0xFFFFFF] : nullptr; }

// An index outside the table reads as 0.
int32_t gauge(int32_t index) { return index >= 0 && index < CK_GAUGES ? gRenderImports.gaugeValues[index] : 0; }

// Whole-number root of the box diagonal, found by counting up and limited to 4096. Corners 2 apart
// in x and 3 in y count as 3 by 4 and give 5.
int32_t isqrtDiagonal(const Record& r) {
  int64_t dx = (int64_t)r.w[CK_W_X1] - r.w[CK_W_X0] + 1, dy = (int64_t)r.w[CK_W_Y1] - r.w[CK_W_Y0] + 1;
  int64_t n = dx * dx + dy * dy, s = 0;
  while ((s + 1) * (s + 1) <= n && s < 4096) s++;
  return (int32_t)s;
}

// A scale may run backwards, with its output minimum above its maximum, so the limits are sorted
// once here for clampOut.
void setClamp(Record& r) {
  int32_t lo = r.w[CK_W_OUT_MIN], hi = r.w[CK_W_OUT_MAX];
  r.w[CK_W_CLAMP_LO] = lo < hi ? lo : hi;
  r.w[CK_W_CLAMP_HI] = lo < hi ? hi : lo;
}

void setSpans(Record& r, int32_t extra) {
  r.w[CK_W_OUT_SPAN] = r.w[CK_W_OUT_MAX] - r.w[CK_W_OUT_MIN] + extra;
  r.w[CK_W_IN_SPAN] = r.w[CK_W_IN_MAX] - r.w[CK_W_IN_MIN] + extra;
  setClamp(r);
}

// (v - input minimum) x output span / input span + output minimum; an input
// span of 0 keeps the output at its minimum.
int32_t mapValue(const Record& r, int32_t v) {
  if (r.w[CK_W_IN_SPAN] == 0) return r.w[CK_W_OUT_MIN];
  // With inputs 0 to 400 and outputs 30 to 330, a value of 100 gives 100 x 300 / 400 + 30 = 105.
  // The product needs 64 bits, since ckUpdateValueRanges can leave the largest int32_t in the
  // value word.
  int64_t o = ((int64_t)v - r.w[CK_W_IN_MIN]) * r.w[CK_W_OUT_SPAN] / r.w[CK_W_IN_SPAN] + r.w[CK_W_OUT_MIN];
  if (o > INT32_MAX) o = INT32_MAX;
  if (o < INT32_MIN) o = INT32_MIN;
  return (int32_t)o;
}

int32_t clampOut(const Record& r, int32_t o) {
  if (o < r.w[CK_W_CLAMP_LO]) return r.w[CK_W_CLAMP_LO];
  if (o > r.w[CK_W_CLAMP_HI]) return r.w[CK_W_CLAMP_HI];
  return o;
}

// The length comes in negative: angle 0 then points up the screen, where y grows downwards, and
// growing angles turn anticlockwise. A full turn is 65536, and sine and cosine are scaled by
// 16384.
void needleEnd(int32_t x, int32_t y, int32_t angle, int32_t negLength, int32_t* ex, int32_t* ey) {
  *ex = x + (int32_t)(((int64_t)maSin(angle) * negLength) >> 14);
  *ey = y + (int32_t)(((int64_t)maCos(angle) * negLength) >> 14);
}

void drawHand(int32_t look, int32_t x, int32_t y, int32_t angle, int32_t negLength, GrSaveBuffer* save = nullptr) {
  if (CkImage* im = imageOf(look)) {
    // Hand images lie along their width, so a quarter turn is added to bring them to the same zero
    // as the lines.
    grDrawRotatedImage(im->pivotX, im->pivotY, im->width, im->height, (angle + 0x4000) & 0xFFFF, x, y, im->pixels,
                       save, im->transparent, 1, im->cache, im->palette, 0);
  } else if (look) {
    int32_t ex, ey;
    needleEnd(x, y, angle, negLength, &ex, &ey);
    grDrawLine(x, y, ex, ey, ckLookPixel(look), save);
  }
}

// What a hand looks like and where it points this time.
struct HandDraw {
  // negLength and from are both negative, as needleEnd expects; image hands take their length from
  // the image.
  int32_t look, x, y, angle, negLength;
  int32_t from;  // a line from this much of the length (a pointer at the rim), else 0
};

// Works by address, so r must be the element in gCkInst.records and not a copy of it.
int32_t indexOf(const InstrumentRecord& r) { return (int32_t)(&r - gCkInst.records); }

// Repeats the recorded drawing with the same geometry; the final 1, where drawing passes 0, puts
// the saved pixels back.
void eraseHand(Hand& h) {
  if (!h.drawn) return;
  if (CkImage* im = imageOf(h.look))
    grDrawRotatedImage(im->pivotX, im->pivotY, im->width, im->height, (h.angle + 0x4000) & 0xFFFF, h.x, h.y,
                       im->pixels, h.save, im->transparent, 1, im->cache, im->palette, 1);
  else
    grRestoreLine(h.x, h.y, h.ex, h.ey, h.save);
  h.drawn = 0;
}

// The hands of one instrument. The 3D client draws them; the 2D client
// draws them only when one moved or the instrument is fresh, first putting
// back what all of them covered (last drawn first, so overlapping hands
// leave nothing behind).
void drawHands(InstrumentRecord& r, const HandDraw* hands, int32_t n) {
  if (!gClient2D) {
    for (int32_t k = 0; k < n; k++) {
      const HandDraw& d = hands[k];
      if (d.from) {
        int32_t sx, sy, ex, ey;
        needleEnd(d.x, d.y, d.angle, d.from, &sx, &sy);
        needleEnd(d.x, d.y, d.angle, d.negLength, &ex, &ey);
        if (d.look) grDrawLine(sx, sy, ex, ey, ckLookPixel(d.look), nullptr);
      } else {
        drawHand(d.look, d.x, d.y, d.angle, d.negLength);
      }
    }
    return;
  }
  Hand* saved = gHands[indexOf(r)];
  int32_t start[kHands][2], end[kHands][2];
  // A fresh instrument counts as moved even when its hands point where they did before.
  bool moved = r.w[CK_W_STATE] != CK_STATE_DRAWN;
  for (int32_t k = 0; k < n; k++) {
    const HandDraw& d = hands[k];
    // With a from of 0 the start is the pivot itself.
    needleEnd(d.x, d.y, d.angle, d.from ? d.from : 0, &start[k][0], &start[k][1]);
    needleEnd(d.x, d.y, d.angle, d.negLength, &end[k][0], &end[k][1]);
    const Hand& h = saved[k];
    moved = moved || !h.drawn || h.angle != d.angle || h.ex != end[k][0] || h.ey != end[k][1] || h.x != start[k][0] ||
            h.y != start[k][1] || h.look != d.look;
  }
  if (!moved) return;
  // A fresh instrument stands on a new panel: its old drawings are gone.
  for (int32_t k = n - 1; k >= 0; k--)
    if (r.w[CK_W_STATE] == CK_STATE_DRAWN) eraseHand(saved[k]);
    else saved[k].drawn = 0;
  // Drawing begins after the last erase: otherwise putting back one hand could wipe out another
  // that was just drawn.
  for (int32_t k = 0; k < n; k++) {
    const HandDraw& d = hands[k];
    Hand& h = saved[k];
    h.look = d.look, h.angle = d.angle;
    h.x = start[k][0], h.y = start[k][1], h.ex = end[k][0], h.ey = end[k][1];
    if (CkImage* im = imageOf(d.look)) {
      h.x = d.x, h.y = d.y;
      grDrawRotatedImage(im->pivotX, im->pivotY, im->width, im->height, (d.angle + 0x4000) & 0xFFFF, d.x, d.y,
                         im->pixels, h.save, im->transparent, 1, im->cache, im->palette, 0);
      h.drawn = 1;
    } else if (d.look) {
      grDrawLine(h.x, h.y, h.ex, h.ey, ckLookPixel(d.look), h.save);
      h.drawn = 1;
    }
  }
}

// Swaps the outer bytes, so that red ends in the lowest one: 0xFF8000 becomes 0x0080FF. The colour
// ramp is applied when the art is shaded.
uint32_t lookPacked(int32_t look) {
  uint32_t rgb = (uint32_t)look & 0xFFFFFF;
  uint32_t packed = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  return gCkArt.shade ? coApplyRamp(packed) : packed;
}

// ---- set-up ----

void setupNeedleLength(Record& r, int32_t look) {
  CkImage* im = imageOf(look);
  // Stored negative for needleEnd. An image reaches from its pivot to its right edge; a line is as
  // long as the diagonal between the record's two points.
  r.w[CK_W_LENGTH] = -(im ? im->width - im->pivotX : isqrtDiagonal(r));
}

void setupDial(Record& r) {
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  setupNeedleLength(r, r.w[CK_W_LOOK]);
  r.w[CK_W_ORIGIN_X] = r.w[CK_W_X0], r.w[CK_W_ORIGIN_Y] = r.w[CK_W_Y0];
  setSpans(r, 0);
}

// Sorts the corners so that X0 is left and Y0 is the bottom, the larger y. Code that needs the top
// edge of the box therefore passes Y1.
void setupBox(Record& r) {
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  if (r.w[CK_W_X0] > r.w[CK_W_X1]) std::swap(r.w[CK_W_X0], r.w[CK_W_X1]);
  if (r.w[CK_W_Y0] < r.w[CK_W_Y1]) std::swap(r.w[CK_W_Y0], r.w[CK_W_Y1]);
  r.w[CK_W_ORIGIN_X] = r.w[CK_W_X0], r.w[CK_W_ORIGIN_Y] = r.w[CK_W_Y0];
  r.w[CK_W_LAST_X] = r.w[CK_W_X1], r.w[CK_W_LAST_Y] = r.w[CK_W_Y1];
}

void setupStepped(Record& r) {
  setupBox(r);
  // The extra 1 counts steps and not distances. Inputs 0 to 100 on outputs 0 to 4 give spans of
  // 101 and 5, so the top value lands on 100 x 5 / 101 = 4 and the steps get nearly equal shares.
  setSpans(r, 1);
}

void setupSlider(Record& r) {
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  // Just the x values are sorted: the order of Y0 and Y1 is the slider's direction, with Y0 the
  // place of the input minimum.
  if (r.w[CK_W_X0] > r.w[CK_W_X1]) std::swap(r.w[CK_W_X0], r.w[CK_W_X1]);
  r.w[CK_W_ORIGIN_X] = r.w[CK_W_X0], r.w[CK_W_LAST_X] = r.w[CK_W_X1];
  r.w[CK_W_IN_SPAN] = r.w[CK_W_IN_MAX] - r.w[CK_W_IN_MIN];
  r.w[CK_W_OUT_SPAN] = r.w[CK_W_Y1] - r.w[CK_W_Y0] + 1;
}

void setupTwin(Record& r) {
  // Twin needles read their gauges in drawTwin, so the record gives up its source and is drawn
  // with the fixed instruments.
  r.w[CK_W_SOURCE] = CK_NO_SOURCE;
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  r.w[CK_W_LENGTH] = -isqrtDiagonal(r);
  r.w[CK_W_ORIGIN_X] = r.w[CK_W_X0], r.w[CK_W_ORIGIN_Y] = r.w[CK_W_Y0];
  r.w[CK_W_OUT_SPAN] = r.w[CK_W_OUT_MAX] - r.w[CK_W_OUT_MIN];
}

void setupStrip(Record& r) {
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  r.w[CK_W_ORIGIN_X] = r.w[CK_W_X0], r.w[CK_W_ORIGIN_Y] = r.w[CK_W_Y0];
  setSpans(r, 0);
  r.w[CK_W_VALUE] = r.w[CK_W_OUT_MIN];
}

// Changes the box from screen coordinates to the port's, which have their origin in the middle and
// y upwards. At 640 x 480, x from 100 to 200 becomes -220 to -120: centre -170, half width 50. The
// length word holds the half height and LAST_X the half width.
void setupHorizon(Record& r) {
  r.w[CK_W_SOURCE] = CK_NO_SOURCE;
  r.w[CK_W_STATE] = CK_STATE_FRESH;
  r.w[CK_W_LENGTH] = abs(r.w[CK_W_Y1] - r.w[CK_W_Y0]) / 2;
  int32_t halfW = gDisplay.width / 2, halfH = gDisplay.height / 2;
  int32_t x0 = r.w[CK_W_X0] - halfW, x1 = r.w[CK_W_X1] - halfW;
  int32_t y0 = halfH - r.w[CK_W_Y0] + 1, y1 = halfH - r.w[CK_W_Y1] + 1;
  r.w[CK_W_ORIGIN_X] = (x0 + x1) / 2, r.w[CK_W_ORIGIN_Y] = (y0 + y1) / 2;
  r.w[CK_W_LAST_X] = abs(x0 - x1) / 2;  // half width
}

// These records keep the second hand's gauge in the first appearance word. It is moved out and the
// two looks shift down, so that hand k finds its look at LOOK + k. A second run on the same record
// would take a look for the gauge; the setUp flag prevents that.
void setupTwoHand(int32_t index) {
  Record& r = gCkInst.records[index];
  gCkInst.source2[index] = r.w[CK_W_LOOK];
  r.w[CK_W_LOOK] = r.w[CK_W_LOOK + 1];
  r.w[CK_W_LOOK + 1] = r.w[CK_W_LOOK + 2];
  r.w[CK_W_LOOK + 2] = gCkInst.source2[index];
  setupDial(r);
}

// The 2D client's save buffers of an instrument, by its type: one a hand,
// or the panel under its box.
void allocateSaves(int32_t i) {
  Record& r = gCkInst.records[i];
  const int32_t type = r.w[CK_W_TYPE];
  // An image hand needs room for its picture at any angle, a line for the box between the record's
  // points.
  auto handBytes = [&](int32_t look) {
    if (CkImage* im = imageOf(look)) return grRotatedSaveSize(im->width, im->height);
    return 2 * grRotatedImageSize(r.w[CK_W_X0], r.w[CK_W_Y0], r.w[CK_W_X1], r.w[CK_W_Y1]);
  };
  int32_t hands = 0;
  switch (type) {
    case CK_T_DIAL: hands = 1; break;
    case CK_T_ALTIMETER: hands = 3; break;
    case CK_T_TWIN_12: case CK_T_TWIN_34: case CK_T_TWO_HAND: hands = 2; break;
    case CK_T_SLIDER: {
      CkImage* im = imageOf(r.w[CK_W_LOOK]);
      gHands[i][0].save = grNewSaveBuffer(im ? 4 * im->width * im->height
                                             : 4 * grRotatedImageSize(r.w[CK_W_X0], r.w[CK_W_Y0], r.w[CK_W_X1], r.w[CK_W_Y1]));
      break;
    }
    case CK_T_NUMBER: case CK_T_TEXT: case CK_T_LAMP: case CK_T_IMAGE_SET:
      gBoxes[i] = grNewSaveBuffer(2 * grLineBoxSize(r.w[CK_W_X0], r.w[CK_W_Y0], r.w[CK_W_X1], r.w[CK_W_Y1]));
      break;
    default: break;
  }
  // Zero times round for the slider and the boxes, which got their buffer in the switch.
  for (int32_t k = 0; k < hands; k++) gHands[i][k].save = grNewSaveBuffer(handBytes(r.w[CK_W_LOOK + k]));
}

// Clearing the whole hand also resets drawn, so the next section's record at this index doesn't
// try to erase something that isn't its own.
void freeSaves(int32_t i) {
  for (Hand& h : gHands[i]) {
    grFreeSaveBuffer(h.save);
    h = Hand{};
  }
  grFreeSaveBuffer(gBoxes[i]);
  gBoxes[i] = nullptr;
}

void setupOne(int32_t i) {
  Record& r = gCkInst.records[i];
  switch (r.w[CK_W_TYPE]) {
    case CK_T_DIAL: setupDial(r); break;
    case CK_T_SLIDER: setupSlider(r); break;
    case CK_T_NUMBER: case CK_T_TEXT: setupBox(r); break;
    case CK_T_LAMP: case CK_T_IMAGE_SET: setupStepped(r); break;
    case CK_T_ALTIMETER: setupDial(r); break;
    case CK_T_GUNSIGHT: ckSetupGunsight(&r); break;
    case CK_T_TWIN_12: case CK_T_TWIN_34: setupTwin(r); break;
    case CK_T_STRIP: setupStrip(r); break;
    case CK_T_HORIZON: setupHorizon(r); break;
    case CK_T_TWO_HAND: setupTwoHand(i); break;
    default: break;  // 1, 4, 12: nothing to show
  }
  // The instruments' font of the 2D display for numbers and text.
  if (r.w[CK_W_TYPE] == CK_T_NUMBER || r.w[CK_W_TYPE] == CK_T_TEXT) r.w[CK_W_LOOK + 1] = 1;
  // Comes after the type's set-up, because that may swap the corners and shift the look words the
  // sizes are taken from.
  if (gClient2D) allocateSaves(i);
}

// ---- drawing ----

void drawDial(Record& r) {
  int32_t o = mapValue(r, r.w[CK_W_VALUE]);
  // Sources 0 to 3, the gauges drawTwin also reads, may carry the needle past the ends of its
  // scale; the others stop there.
  if (r.w[CK_W_SOURCE] > 3) o = clampOut(r, o);
  // Degrees become 65536ths of a turn, subtracted so that larger values turn clockwise. An output
  // of 90 gives 131072 - 16384, masked to 49152, and the needle points right.
  int32_t angle = (int32_t)((0x20000 - (int64_t)o * 32768 / 180) & 0xFFFF);
  int32_t ex, ey;
  needleEnd(r.w[CK_W_ORIGIN_X], r.w[CK_W_ORIGIN_Y], angle, r.w[CK_W_LENGTH], &ex, &ey);
  r.w[CK_W_LAST_X] = ex, r.w[CK_W_LAST_Y] = ey;
  const HandDraw hand = {r.w[CK_W_LOOK], r.w[CK_W_ORIGIN_X], r.w[CK_W_ORIGIN_Y], angle, r.w[CK_W_LENGTH], 0};
  drawHands(r, &hand, 1);
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawSlider(Record& r) {
  int32_t y = r.w[CK_W_Y0];
  if (r.w[CK_W_IN_SPAN])
    y += (int32_t)(((int64_t)r.w[CK_W_VALUE] - r.w[CK_W_IN_MIN]) * r.w[CK_W_OUT_SPAN] / r.w[CK_W_IN_SPAN]);
  int32_t lo = std::min(r.w[CK_W_Y0], r.w[CK_W_Y1]), hi = std::max(r.w[CK_W_Y0], r.w[CK_W_Y1]);
  // The bar stays between the two ends whatever the value; with an input span of 0 it rests at Y0.
  y = std::max(lo, std::min(hi, y));
  int32_t look = r.w[CK_W_LOOK];
  CkImage* im = imageOf(look);
  if (gClient2D) {
    // The bar is put back where it was before it moves.
    if (y == r.w[CK_W_LAST_Y] && r.w[CK_W_STATE] == CK_STATE_DRAWN) return;
    Hand& h = gHands[indexOf(r)][0];
    // The old bar goes before the new background is saved, or an overlap would store part of the
    // old bar as panel. On a fresh panel there is nothing to put back.
    if (r.w[CK_W_STATE] == CK_STATE_DRAWN && h.drawn) {
      if (im) grRestoreBackground(h.x, h.y, h.ex, h.ey, h.save);
      else grRestoreLine(h.x, h.y, h.ex, h.ey, h.save);
    }
    h.drawn = im || look;
    h.x = r.w[CK_W_X0], h.y = y, h.ex = im ? r.w[CK_W_X0] + im->width - 1 : r.w[CK_W_X1],
    h.ey = im ? y + im->height - 1 : y;
    // Done here for an image; a line's pixels are saved by grDrawLine as it draws.
    if (im) grSaveBackground(h.x, h.y, h.ex, h.ey, h.save);
  }
  r.w[CK_W_LAST_Y] = y;
  if (im) {
    grDrawImage(r.w[CK_W_X0], y, r.w[CK_W_X0] + im->width - 1, y + im->height - 1, im->pixels, im->palette,
                im->cacheValid ? im->cache : nullptr, im->transparent);
  } else if (look) {
    grDrawLine(r.w[CK_W_X0], y, r.w[CK_W_X1], y, ckLookPixel(look),
               gClient2D ? gHands[indexOf(r)][0].save : nullptr);
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

// The 2D client puts back the panel under a box before the box draws again.
void restoreBox(Record& r) {
  // A fresh box already stands on a bare panel, so nothing is put back.
  if (!gClient2D || r.w[CK_W_STATE] != CK_STATE_DRAWN) return;
  grRestoreBackground(r.w[CK_W_X0], r.w[CK_W_Y1], r.w[CK_W_X1], r.w[CK_W_Y0], gBoxes[indexOf(r)]);
}

// A null text still clears the box in the 2D client, which is how an old message disappears.
void drawNumber(Record& r, const char* text) {
  restoreBox(r);
  if (text && gClient2D) {
    grGdiText(text, r.w[CK_W_X0], r.w[CK_W_Y0] + 2, r.w[CK_W_LOOK + 1], ckLookPixel(r.w[CK_W_LOOK]));
  } else if (text) {
    rnText(text, r.w[CK_W_X0] + 2, r.w[CK_W_Y0], 8, lookPacked(r.w[CK_W_LOOK]));
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

// Picks one of the record's appearance words. With inputs 0 to 100 and outputs 0 to 4, a value of
// 50 gives 50 x 5 / 101 = 2, the look at LOOK + 2.
int32_t stepOf(const Record& r) {
  int32_t k = 0;
  if (r.w[CK_W_IN_SPAN])
    k = (int32_t)std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX,
        ((int64_t)r.w[CK_W_VALUE] - r.w[CK_W_IN_MIN]) * r.w[CK_W_OUT_SPAN] / r.w[CK_W_IN_SPAN]));
  // After the record's own limits, 0 to 9 is enforced too, since the result is an index and the
  // limits come from the file.
  k = clampOut(r, k);
  return std::max(0, std::min(9, k));  // the ten appearance words
}

void drawLamp(Record& r) {
  int32_t look = r.w[CK_W_LOOK + stepOf(r)];
  restoreBox(r);
  // Lamps show colours; a word of 0 or an image leaves the bare panel, a lamp that is off.
  if (look && (look >> 24) == 0) {
    int32_t x0 = r.w[CK_W_X0], x1 = r.w[CK_W_X1], y0 = r.w[CK_W_Y0], y1 = r.w[CK_W_Y1];
    grFillEllipse(x0 + (x1 - x0) / 2, y1 + (y0 - y1) / 2, (x1 - x0) / 2, (y0 - y1) / 2, ckLookPixel(look));
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawImageSet(Record& r) {
  int32_t look = r.w[CK_W_LOOK + stepOf(r)];
  restoreBox(r);
  if (CkImage* im = imageOf(look)) {
    grDrawImage(r.w[CK_W_X0], r.w[CK_W_Y0], r.w[CK_W_X0] + im->width - 1, r.w[CK_W_Y0] + im->height - 1, im->pixels,
                im->palette, im->cacheValid ? im->cache : nullptr, im->transparent);
  } else if (look && (look >> 24) == 0) {
    PfRect rect = {r.w[CK_W_X0], r.w[CK_W_Y1], r.w[CK_W_X1], r.w[CK_W_Y0]};
    grFillRectClipped(&rect, ckLookPixel(look));
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawAltimeter(Record& r) {
  int32_t v = gauge(CK_GAUGE_ALTITUDE);
  // 182 is about 65536 / 360, so the output minimum is a starting angle in degrees.
  int32_t base = 0x10000 + 182 * r.w[CK_W_OUT_MIN];
  int32_t x = r.w[CK_W_ORIGIN_X], y = r.w[CK_W_ORIGIN_Y], len = r.w[CK_W_LENGTH];
  // The hands go round once in 1000, in 10000 and in about 100000. At 12500, with an output
  // minimum of 0, the first has made half a turn (500 of 1000), the second a quarter (2500 of
  // 10000) and the third an eighth.
  int32_t a1 = (int32_t)((base - (int64_t)(v % 1000) * 65536 / 1000) & 0xFFFF);
  int32_t a2 = (int32_t)((base - (int64_t)(v % 10000) * 65536 / 10000) & 0xFFFF);
  int32_t a3 = (int32_t)((base - (int64_t)v * 3276 / 5000) & 0xFFFF);
  HandDraw hands[3] = {{r.w[CK_W_LOOK], x, y, a1, len, 0}, {r.w[CK_W_LOOK + 1], x, y, a2, len * 6 / 8, 0}};
  int32_t n = 2;
  if (gCkInst.thirdHand) {
    int32_t look = r.w[CK_W_LOOK + 2];
    // As a line, a pointer at the rim: from 6/8 of the needle to its end.
    hands[n++] = HandDraw{look, x, y, a3, len, imageOf(look) ? 0 : len * 6 / 8};
  }
  drawHands(r, hands, n);
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawTwin(Record& r) {
  int32_t first = r.w[CK_W_TYPE] == CK_T_TWIN_12 ? 0 : 2;
  HandDraw hands[2];
  for (int32_t e = 0; e < 2; e++) {
    int32_t p = gauge(first + e);
    gCkInst.engineShown[first + e] = p;
    // The gauge is taken as a percentage of the output span: 50 on a scale from 30 to 330 gives
    // 180 degrees, half a turn.
    int32_t angle = (int32_t)((0x20000 - ((int64_t)p * r.w[CK_W_OUT_SPAN] / 100 + r.w[CK_W_OUT_MIN]) * 32768 / 180) &
                              0xFFFF);
    hands[e] = HandDraw{r.w[CK_W_LOOK + e], r.w[CK_W_ORIGIN_X], r.w[CK_W_ORIGIN_Y], angle, r.w[CK_W_LENGTH], 0};
  }
  drawHands(r, hands, 2);
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawStrip(Record& r) {
  CkImage* im = imageOf(r.w[CK_W_LOOK]);
  int32_t b = mapValue(r, r.w[CK_W_VALUE]);
  // The value word now holds the strip offset and no longer the gauge value.
  r.w[CK_W_VALUE] = b;
  if (!im) return;
  // The strip scrolls along the longer side of its image.
  bool across = im->width > im->height;
  int32_t size = across ? im->width : im->height;
  int32_t h = across ? abs(r.w[CK_W_X1] - r.w[CK_W_X0]) / 2 : abs(r.w[CK_W_Y1] - r.w[CK_W_Y0]) / 2;
  // A window longer than the image is cut to fit: for 100 pixels h becomes 49. For a smaller
  // window with h = 20 the centre is then held between 20 and 79, so an offset of 5 shows pixels 0
  // to 40.
  if (2 * h + 1 > size) h = (size - 1) / 2;
  // The window stays inside the image: never onto its neighbours on the page.
  b = std::max(h, std::min(size - 1 - h, b));
  if (across) {
    grDrawImageStrip(b - h, 0, b + h, im->height - 1, im->width, im->height, r.w[CK_W_X0], r.w[CK_W_Y0], im->pixels,
                     im->cacheValid ? im->cache : nullptr, im->palette);
  } else {
    grDrawImageStrip(0, b - h, im->width - 1, b + h, im->width, im->height, r.w[CK_W_X0], r.w[CK_W_Y0], im->pixels,
                     im->cacheValid ? im->cache : nullptr, im->palette);
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

// Turns the offset px, py about cx, cy and writes x, y and a zero, the three words a polygon
// corner takes.
void rotate(int32_t s, int32_t c, int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t* out) {
  out[0] = cx + (int32_t)(((int64_t)c * px + (int64_t)s * py) >> 14);
  out[1] = cy + (int32_t)(((int64_t)c * py - (int64_t)s * px) >> 14);
  out[2] = 0;
}

void drawHorizon(Record& r) {
  RenderPort* port = gRenderImports.viewport(0);
  if (!port) return;
  int32_t roll = 0, pitch = 0;
  gRenderImports.planeAngles(&roll, &pitch);
  int32_t H = r.w[CK_W_LENGTH], W = r.w[CK_W_LAST_X], cx = r.w[CK_W_ORIGIN_X], cy = r.w[CK_W_ORIGIN_Y];
  // The horizon line moves by 7/5 of the half height times the sine of the pitch: with H = 50, a
  // pitch of 30 degrees moves it down by about 35. It stops one unit past the edge, where one
  // colour fills the gauge.
  int32_t h = (int32_t)(((int64_t)maSin(-pitch) * H * 7 / 5) >> 14);
  h = std::max(-H - 1, std::min(H + 1, h));
  int32_t s = maSin(-roll), c = maCos(-roll);
  int32_t ground[12], sky[12];
  // Corners follow the outline, so neither polygon crosses itself. Both use the same two turned
  // points at h and meet without a gap.
  rotate(s, c, cx, cy, -W, -H, ground), rotate(s, c, cx, cy, W, -H, ground + 3);
  rotate(s, c, cx, cy, W, h, ground + 6), rotate(s, c, cx, cy, -W, h, ground + 9);
  rotate(s, c, cx, cy, -W, h, sky), rotate(s, c, cx, cy, W, h, sky + 3);
  rotate(s, c, cx, cy, W, H, sky + 6), rotate(s, c, cx, cy, -W, H, sky + 9);
  uint32_t g = lookPacked(r.w[CK_W_LOOK + 1]), k = lookPacked(r.w[CK_W_LOOK]);
  rnFillPolygon(port, g & 0xFF, g >> 8 & 0xFF, g >> 16 & 0xFF, ground, 4);
  rnFillPolygon(port, k & 0xFF, k >> 8 & 0xFF, k >> 16 & 0xFF, sky, 4);
  if (r.w[CK_W_LOOK + 2]) {
    int32_t a[3], b[3];
    rotate(s, c, cx, cy, -W, h, a), rotate(s, c, cx, cy, W, h, b);
    rnPortLine(port, a[0], a[1], b[0], b[1], ckLookPixel(r.w[CK_W_LOOK + 2]));
  }
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawTwoHand(int32_t i) {
  Record& r = gCkInst.records[i];
  int32_t sources[2] = {r.w[CK_W_SOURCE], gCkInst.source2[i]};
  HandDraw hands[2];
  int32_t n = 0;
  for (int32_t k = 0; k < 2; k++) {
    // Both hands share one scale; each has its own gauge.
    int32_t o = mapValue(r, gauge(sources[k]));
    if (sources[k] > 3) o = clampOut(r, o);
    int32_t angle = (int32_t)((0x20000 - (int64_t)o * 32768 / 180) & 0xFFFF);
    // Hands without an image are left out and the rest close up, so n may be 0 to 2. The length is
    // 0 because the image sets it.
    if (imageOf(r.w[CK_W_LOOK + k])) hands[n++] = HandDraw{r.w[CK_W_LOOK + k], r.w[CK_W_ORIGIN_X], r.w[CK_W_ORIGIN_Y], angle, 0, 0};
  }
  drawHands(r, hands, n);
  r.w[CK_W_STATE] = CK_STATE_DRAWN;
}

void drawOne(int32_t i) {
  Record& r = gCkInst.records[i];
  char text[16];
  switch (r.w[CK_W_TYPE]) {
    case CK_T_DIAL: drawDial(r); break;
    case CK_T_SLIDER: drawSlider(r); break;
    case CK_T_NUMBER:
      snprintf(text, sizeof text, "%d", r.w[CK_W_VALUE]);
      drawNumber(r, text);
      break;
    // With the gauge at 0 or no text stored, null is passed and the box is just cleared.
    case CK_T_TEXT: drawNumber(r, gauge(CK_GAUGE_TEXT) && gGaugeText[0] ? gGaugeText : nullptr); break;
    case CK_T_LAMP: drawLamp(r); break;
    case CK_T_IMAGE_SET: drawImageSet(r); break;
    case CK_T_ALTIMETER: drawAltimeter(r); break;
    case CK_T_GUNSIGHT: ckDrawGunsight(&r); break;
    case CK_T_TWIN_12: case CK_T_TWIN_34: drawTwin(r); break;
    case CK_T_STRIP: drawStrip(r); break;
    case CK_T_HORIZON: drawHorizon(r); break;
    case CK_T_TWO_HAND: drawTwoHand(i); break;
    default: break;
  }
}

}  // namespace

uint16_t ckLookPixel(int32_t look) {
  uint32_t rgb = (uint32_t)look & 0xFFFFFF;
  uint32_t packed = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  // Art that isn't shaded takes the direct conversion, matching lookPacked, which then leaves out
  // the ramp.
  return gCkArt.shade ? coRgbToPixel(packed) : coRgbToPixelDirect(packed);
}

// The live table, not a copy; ckSetValueRange expects a pointer into it.
int32_t* ckGaugeTable() { return gRenderImports.gaugeValues; }
void ckSetInstrumentText(const char* text) { snprintf(gGaugeText, sizeof gGaugeText, "%s", text ? text : ""); }

int32_t ckLoadInstruments(int32_t section) {
  // Has to run while count still belongs to the old section, because it frees the buffers of that
  // many records.
  ckReleaseInstruments();
  gCkInst.setUp = 0;
  gCkInst.count = 0;
  // Wraps the section into range, which works as long as CK_SECTIONS is a power of two.
  section &= CK_SECTIONS - 1;
  const char* why = nullptr;
  if (!gCkArt.file || !gCkArt.listOffset[section]) return 0;
  int32_t count = ckCheckList(section, &why);
  if (count <= 0) return 0;
  if (ckReadAt(gCkArt.listOffset[section] + 4, gCkInst.records, count * (int32_t)sizeof(InstrumentRecord)) != 0)
    return 0;
  for (int32_t i = 0; i < count; i++) {
    InstrumentRecord& r = gCkInst.records[i];
    // Each word is put into the machine's byte order in place before anything reads it.
    for (int32_t& w : r.w) w = (int32_t)le32((const uint8_t*)&w);
    r.w[CK_W_IMAGE] = 0;
    r.w[CK_W_SAVE] = 0;
    gCkInst.source2[i] = CK_NO_SOURCE;
  }
  gCkInst.count = count;
  // Ranges set earlier by ckSetValueRange outlive a section and are applied to the new records
  // here. It needs the new count, and it must come before set-up works out the spans.
  ckUpdateValueRanges();
  return count;
}

void ckSetUpInstruments() {
  if (gCkInst.setUp) return;
  for (int32_t i = 0; i < gCkInst.count; i++) setupOne(i);
  gCkInst.setUp = 1;
}

void ckReleaseInstruments() {
  for (int32_t i = 0; i < gCkInst.count; i++) {
    int32_t type = gCkInst.records[i].w[CK_W_TYPE];
    // Comes before the type check, so the buffers go whatever the type is.
    freeSaves(i);
    if (type == CK_T_NONE || type == CK_T_BLANK) continue;
    gCkInst.records[i].w[CK_W_SAVE] = 0;
    gCkInst.records[i].w[CK_W_STATE] = CK_STATE_FRESH;
  }
  gCkInst.count = 0;
  gCkInst.setUp = 0;
}

void ckUpdate() {
  ssLogStep("ckUpdate");
  // The 2D client leaves the instruments alone under the enlarged console.
  const bool held = gClient2D && gRenderImports.consoleEnlarged();
  for (int32_t i = 0; i < gCkInst.count && !held; i++) {
    InstrumentRecord& r = gCkInst.records[i];
    if (r.w[CK_W_SOURCE] == CK_NO_SOURCE) continue;
    const int32_t value = gauge(r.w[CK_W_SOURCE]);
    if (gClient2D && r.w[CK_W_STATE] == CK_STATE_DRAWN && value == r.w[CK_W_VALUE]) continue;
    // Marks the instrument as not drawn, so that nothing is skipped in the 3D client.
    if (!gClient2D) r.w[CK_W_STATE] = CK_STATE_FRESH;
    r.w[CK_W_VALUE] = value;
    drawOne(i);
  }
  // Runs even while the instruments are held back.
  ckCameraFrame();
}

// Call it once the new panel is on the screen and before instruments are drawn on it: what the
// boxes save here is what they later put back.
void ckMarkInstruments() {
  for (int32_t i = 0; i < gCkInst.count; i++) {
    InstrumentRecord& r = gCkInst.records[i];
    switch (r.w[CK_W_TYPE]) {
      case CK_T_NUMBER: case CK_T_BLANK: case CK_T_LAMP: case CK_T_IMAGE_SET: case CK_T_TEXT:
        // The fresh panel under the box is what the box puts back.
        grSaveBackground(r.w[CK_W_X0], r.w[CK_W_Y1], r.w[CK_W_X1], r.w[CK_W_Y0], gBoxes[i]);
        r.w[CK_W_STATE] = CK_STATE_FRESH;
        break;
      // These two draw into the view's port and keep no panel pixels, so their state is left
      // alone.
      case CK_T_GUNSIGHT: case CK_T_HORIZON:
        break;
      default:
        r.w[CK_W_STATE] = CK_STATE_FRESH;
        break;
    }
  }
}

void ckDrawFixedInstruments(int32_t) {
  // Goes from the last record to the first, so where two overlap the earlier record ends on top.
  for (int32_t i = gCkInst.count - 1; i >= 0; i--)
    if (gCkInst.records[i].w[CK_W_SOURCE] == CK_NO_SOURCE) drawOne(i);
}

// Stores a new input range for one gauge and applies it to the loaded records. A pointer outside
// the gauge table is ignored, and the result is 0 either way.
int32_t ckSetValueRange(int32_t* valueSource, int32_t minimum, int32_t maximum) {
  if (!valueSource || valueSource < gRenderImports.gaugeValues || valueSource >= gRenderImports.gaugeValues + CK_GAUGES) return 0;
  int32_t g = (int32_t)(valueSource - gRenderImports.gaugeValues);
  // Keeps the input span from becoming 0, which would pin the instrument to its minimum.
  if (maximum == minimum) maximum = minimum + 1;
  gCkInst.overrides[g] = {1, minimum, maximum};
  ckUpdateValueRanges();
  return 0;
}

void ckUpdateValueRanges() {
  for (int32_t i = 0; i < gCkInst.count; i++) {
    InstrumentRecord& r = gCkInst.records[i];
    int32_t g = r.w[CK_W_SOURCE];
    if (g < 0 || g >= CK_GAUGES || !gCkInst.overrides[g].set) continue;
    // Keeps the direction of the scale: a record running from 100 to 0 with a new range of 0 to 50
    // runs from 50 to 0. It is worked out first because the next line overwrites the minimum it
    // compares.
    bool forward = r.w[CK_W_IN_MIN] < r.w[CK_W_IN_MAX];
    r.w[CK_W_IN_MIN] = forward ? gCkInst.overrides[g].minimum : gCkInst.overrides[g].maximum;
    r.w[CK_W_IN_MAX] = forward ? gCkInst.overrides[g].maximum : gCkInst.overrides[g].minimum;
    int32_t stepped = r.w[CK_W_TYPE] == CK_T_LAMP || r.w[CK_W_TYPE] == CK_T_IMAGE_SET;
    // The same extra 1 for stepped types as in setupStepped; both must agree or steps would shift
    // after a range change.
    r.w[CK_W_IN_SPAN] = r.w[CK_W_IN_MAX] - r.w[CK_W_IN_MIN] + stepped;
    // A value gauges aren't expected to hold, so the 2D client's comparison in ckUpdate fails and
    // the instrument is drawn on the new scale.
    r.w[CK_W_VALUE] = 2147483647;
  }
}

void ckShowThirdHand() { gCkInst.thirdHand = 1; }
void ckHideThirdHand() { gCkInst.thirdHand = 0; }

int32_t ckRefreshViewArt() {
  // The images the current instruments name get their pixel caches anew.
  for (int32_t i = 0; i < gCkArt.imageCount; i++) gCkArt.images[i].cacheValid = 0;
  // Goes through all images of the loaded art, whether or not an instrument names them. An image
  // whose cacheValid is 0 is drawn without its cache, from pixels and palette.
  for (int32_t i = 0; i < gCkArt.imageCount; i++) ckBuildImagePixels(&gCkArt.images[i]);
  return 0;
}
