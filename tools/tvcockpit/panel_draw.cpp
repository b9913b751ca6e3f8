#include "panel_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A 3 x 5 face for the labels: each glyph five rows of three bits.
struct Glyph {
  char c;
  uint16_t rows[5];
};
const Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'/', {1, 1, 2, 4, 4}}, {'.', {0, 0, 0, 0, 2}}, {'%', {5, 1, 2, 4, 5}},
};

struct Canvas {
  ArtPicture* pic;
  ArtPalette* pal;
  uint8_t index(uint32_t rgb) {
    uint8_t r = (uint8_t)(rgb >> 16), g = (uint8_t)(rgb >> 8), b = (uint8_t)rgb;
    for (int32_t i = 0; i < pal->used; i++)
      if (pal->rgb[i][0] == r && pal->rgb[i][1] == g && pal->rgb[i][2] == b) return (uint8_t)i;
    if (pal->used < ART_KEY_INDEX) {
      pal->rgb[pal->used][0] = r, pal->rgb[pal->used][1] = g, pal->rgb[pal->used][2] = b;
      return (uint8_t)pal->used++;
    }
    return 0;
  }
  void put(int32_t x, int32_t y, uint8_t i) {
    if (x >= 0 && y >= 0 && x < pic->width && y < pic->height) pic->pixels[(size_t)y * pic->width + x] = i;
  }
  void fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
    uint8_t i = index(rgb);
    for (int32_t r = y; r < y + h; r++)
      for (int32_t c = x; c < x + w; c++) put(c, r, i);
  }
  void clear(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t r = y; r < y + h; r++)
      for (int32_t c = x; c < x + w; c++) put(c, r, ART_KEY_INDEX);
  }
  void disc(int32_t cx, int32_t cy, int32_t rad, uint32_t rgb) { fillDisc(cx, cy, rad, index(rgb)); }
  // A round window in the panel.
  void clearDisc(int32_t cx, int32_t cy, int32_t rad) { fillDisc(cx, cy, rad, ART_KEY_INDEX); }
  void fillDisc(int32_t cx, int32_t cy, int32_t rad, uint8_t i) {
    for (int32_t dy = -rad; dy <= rad; dy++)
      for (int32_t dx = -rad; dx <= rad; dx++)
        if (dx * dx + dy * dy <= rad * rad) put(cx + dx, cy + dy, i);
  }
  void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb) {
    uint8_t i = index(rgb);
    int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t k = 0; k <= steps; k++) {
      int32_t x = steps ? x0 + (x1 - x0) * k / steps : x0, y = steps ? y0 + (y1 - y0) * k / steps : y0;
      put(x, y, i);
    }
  }
  void text(int32_t x, int32_t y, const std::string& s, int32_t scale, uint32_t rgb, bool centred) {
    uint8_t i = index(rgb);
    if (centred) x -= ((int32_t)s.size() * 4 - 1) * scale / 2;
    for (char ch : s) {
      for (const Glyph& g : kGlyphs)
        if (g.c == ch)
          for (int32_t r = 0; r < 5; r++)
            for (int32_t c = 0; c < 3; c++)
              if (g.rows[r] & (4 >> c))
                for (int32_t dy = 0; dy < scale; dy++)
                  for (int32_t dx = 0; dx < scale; dx++) put(x + c * scale + dx, y + r * scale + dy, i);
      x += 4 * scale;
    }
  }
};

// Degrees clockwise from straight up to a point at the radius.
void onDial(int32_t cx, int32_t cy, double radius, double degrees, int32_t* x, int32_t* y) {
  double a = degrees * M_PI / 180.0;
  *x = cx + (int32_t)lround(radius * sin(a));
  *y = cy - (int32_t)lround(radius * cos(a));
}

void drawFace(Canvas& c, const ArtInstrument& in, int32_t width) {
  auto s = [width](int32_t v) { return artScale(v, width); };
  int32_t scale = width >= 1024 ? 2 : 1;
  const uint32_t kBezel = 0x181818, kFace = ART_FACE_RGB, kMark = 0xE8E8E0;
  switch (in.face) {
    case FACE_DIAL: case FACE_CLOCK: {
      int32_t cx = s(in.x), cy = s(in.y), r = s(in.w);
      c.disc(cx, cy, r + scale * 2, kBezel);
      // The engine dials' hands are drawn behind the panel, before it, like
      // the horizon: their face is a window, painted from behind by the face
      // that follows the dial in the instrument list (artStoredInstruments).
      bool twin = in.type == ART_TWIN_12 || in.type == ART_TWIN_34;
      if (twin)
        c.clearDisc(cx, cy, r);
      else
        c.disc(cx, cy, r, kFace);
      int32_t from = in.outMin, to = in.outMax, marks = 10;
      if (in.face == FACE_CLOCK || in.type == ART_ALTIMETER) from = 0, to = 324, marks = 9;
      if (in.type == ART_TWIN_12 || in.type == ART_TWIN_34) marks = 10;
      for (int32_t k = 0; k <= marks; k++) {
        double deg = from + (double)(to - from) * k / marks;
        int32_t x0, y0, x1, y1;
        onDial(cx, cy, r - 1, deg, &x0, &y0);
        onDial(cx, cy, r * 0.78, deg, &x1, &y1);
        c.line(x0, y0, x1, y1, kMark);
        if (in.face == FACE_CLOCK || in.type == ART_ALTIMETER) {
          int32_t tx, ty;
          onDial(cx, cy, r * 0.6, deg, &tx, &ty);
          c.text(tx, ty - 2 * scale, std::to_string(in.face == FACE_CLOCK ? (k == 0 ? 12 : k * 12 / 10) : k), scale,
                 kMark, true);
        }
      }
      if (in.face == FACE_CLOCK) {  // the hands stand at ten past ten
        int32_t x1, y1;
        onDial(cx, cy, r * 0.5, 300, &x1, &y1);
        c.line(cx, cy, x1, y1, kMark);
        onDial(cx, cy, r * 0.8, 60, &x1, &y1);
        c.line(cx, cy, x1, y1, kMark);
      }
      c.text(cx, cy + r / 3, in.label, scale, kMark, true);
      break;
    }
    case FACE_LAMP: {
      int32_t cx = s(in.x + in.w / 2), cy = s(in.y + in.h / 2);
      c.disc(cx, cy, s(in.w / 2) + scale * 2, kBezel);
      c.disc(cx, cy, s(in.w / 2), 0x302020);
      c.text(cx, cy + s(in.h / 2) + 4 * scale, in.label, scale, kMark, true);
      break;
    }
    case FACE_BOX: {
      int32_t x = s(in.x), y = s(in.y);
      int32_t w = in.type == ART_STRIP ? in.w + 1 : s(in.w), h = in.type == ART_STRIP ? in.h : s(in.h);
      c.fill(x - 2 * scale, y - 2 * scale, w + 4 * scale, h + 4 * scale, kBezel);
      if (in.type == ART_HORIZON) {
        // The horizon draws itself behind the panel as a square that turns
        // with the aircraft's roll: its window is the disc that square always
        // covers, a pixel inside for the rounding of the turn.
        c.fill(x, y, w, h, kFace);
        c.clearDisc(x + w / 2, y + h / 2, std::min(w, h) / 2 - 2);
      } else {
        c.fill(x, y, w, h, kFace);
      }
      if (in.type == ART_STRIP) c.fill(x + w / 2, y + h, scale, 3 * scale, kMark);  // the lubber line
      c.text(x + w / 2, y + h + 5 * scale, in.label, scale, kMark, true);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void artInitPalette(ArtPalette* palette) {
  memset(palette, 0, sizeof *palette);
  palette->used = 1;  // entry 0 black
  palette->rgb[ART_KEY_INDEX][0] = 255, palette->rgb[ART_KEY_INDEX][2] = 255;
}

ArtPicture artDrawPanel(const ArtDescription& d, const ArtSection& sec, int32_t width, ArtPalette* palette) {
  int32_t height = width * 3 / 4;
  ArtPicture pic{width, height, std::vector<uint8_t>((size_t)width * height, ART_KEY_INDEX)};
  Canvas c{&pic, palette};
  auto s = [width](int32_t v) { return artScale(v, width); };
  // The scaled length from a to b: parts drawn edge to edge at 640 stay so at
  // every width, with no row or column of rounding between them.
  auto span = [&s](int32_t a, int32_t b) { return s(b) - s(a); };
  uint32_t panel = d.panelRgb, trim = d.trimRgb;
  switch (sec.panel) {
    case PANEL_FRONT:
      c.fill(0, s(300), width, height - s(300), panel);          // the instrument panel
      c.fill(0, s(296), width, span(296, 300), trim);            // its coaming
      c.fill(0, 0, width, s(10), trim);                          // the windscreen's top bar
      c.fill(s(0), 0, s(8), s(300), trim);                       // the windscreen's posts
      c.fill(width - s(8), 0, s(8), s(300), trim);
      break;
    case PANEL_SIDE:
      c.fill(0, s(380), width, height - s(380), panel);           // the cockpit's side wall
      c.fill(s(300), 0, s(10), s(380), trim);                    // a canopy frame
      c.fill(0, s(40), width, s(6), trim);                       // the canopy rail
      break;
    case PANEL_REAR:
      c.fill(0, s(400), width, height - s(400), panel);           // the headrest and fuselage
      c.fill(s(250), s(300), span(250, 390), span(300, 400), trim);
      c.fill(0, s(60), width, s(6), trim);
      break;
    case PANEL_UP:
      c.fill(s(312), 0, s(16), height, trim);                    // the canopy's spine
      break;
    case PANEL_NOSE:  // the bombardier's glazed nose
      c.fill(0, s(420), width, height - s(420), panel);
      for (int32_t x = 80; x < 640; x += 160) c.fill(s(x), 0, s(6), s(420), trim);
      c.fill(0, s(200), width, s(6), trim);
      break;
    case PANEL_AIM: {  // the bombsight's eyepiece: black around a round field
      int32_t cx = width / 2, cy = height / 2, r = s(200);
      for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
          int32_t dx = x - cx, dy = y - cy;
          if (dx * dx + dy * dy > r * r) pic.pixels[(size_t)y * width + x] = c.index(0x080808);
        }
      c.fill(cx - r, cy, 2 * r, 1, 0x60C060);
      c.fill(cx, cy - r, 1, 2 * r, 0x60C060);
      break;
    }
    case PANEL_DOWN:
      c.fill(0, s(440), width, height - s(440), panel);
      c.fill(s(200), s(440), s(240), s(4), trim);
      break;
  }
  for (const ArtInstrument& in : sec.instruments) drawFace(c, in, width);
  return pic;
}

ArtImagePixels artDrawImage(const ArtImage& im) {
  ArtImagePixels out{};
  out.palette[1][0] = out.palette[1][1] = out.palette[1][2] = 0;
  if (im.kind == IMAGE_NEEDLE) {
    out.width = im.length, out.height = im.thick | 1;
    out.pivotX = 0, out.pivotY = out.height / 2;
    out.pixels.assign((size_t)out.width * out.height, 0);
    out.palette[1][0] = (uint8_t)(im.rgb >> 16), out.palette[1][1] = (uint8_t)(im.rgb >> 8),
    out.palette[1][2] = (uint8_t)im.rgb;
    for (int32_t y = 0; y < out.height; y++)
      for (int32_t x = 0; x < out.width; x++) {
        // Thick at the pivot, a point at the tip.
        int32_t half = (out.height / 2) * (out.width - x) / out.width;
        if (std::abs(y - out.pivotY) <= half) out.pixels[(size_t)y * out.width + x] = 1;
      }
  } else {
    // The compass card: 0 to 360 degrees over the width less a window at
    // each end, a tick every 10 degrees, letters at the quarters.
    out.width = im.length, out.height = im.thick;
    out.pivotX = out.pivotY = 0;
    out.pixels.assign((size_t)out.width * out.height, 2);
    out.palette[1][0] = out.palette[1][1] = out.palette[1][2] = 0xE8;
    out.palette[2][0] = out.palette[2][1] = out.palette[2][2] = 0x10;
    ArtPicture pic{out.width, out.height, out.pixels};
    ArtPalette pal{};
    pal.used = 3;
    memcpy(pal.rgb, out.palette, sizeof out.palette);
    Canvas c{&pic, &pal};
    // The window is about a fifth of the card; headings 0..360 run from
    // half a window in to half a window from the far end.
    int32_t half = im.windowHalf, span = out.width - 1 - 2 * half;
    const char* const kQuarters[] = {"N", "E", "S", "W"};
    for (int32_t deg = -90; deg <= 450; deg += 10) {
      int32_t x = half + deg * span / 360;
      if (x < 0 || x >= out.width) continue;
      bool quarter = ((deg % 90) + 90) % 90 == 0;
      c.fill(x, 0, 1, quarter ? out.height / 3 : out.height / 5, 0xE8E8E8);
      if (quarter) c.text(x, out.height / 2 - 2, kQuarters[((deg / 90) % 4 + 4) % 4], 1, 0xE8E8E8, true);
    }
    out.pixels = pic.pixels;
  }
  return out;
}
