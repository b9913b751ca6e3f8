// How the common controls look with the drawing subset: combo box, tab
// control, trackbar, up-down, progress bar, and the shared bevels, arrows
// and scroll bars. Everything is read from the control through its messages.
#include "platform/win/pf_commctl_paint.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstring>

namespace {

// Draws the controls almost wholly from filled rectangles, asking each control by message for its
// state and keeping nothing between paints. One-pixel edges make up the two-pixel bevels, and
// bevels with arrows make the buttons that combo box, up-down and scroll bar share. Each painter
// works from back to front, ground first and then bevels, parts and text, so the order of calls
// decides what stays visible. The focus dots alone are written straight to the surface's pixels.
PfRect inset(PfRect r, int32_t n) { return PfRect{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// Sets colour and alignment on every call, so no caller depends on what the last text left in the
// device context. The string must end in a zero, as its length is measured here.
void text(PfDC dc, int32_t x, int32_t y, const char* s, uint32_t rgb, uint32_t align = TA_LEFT) {
  pfSetTextColor(dc, rgb);
  pfSetTextAlign(dc, align | TA_TOP);
  pfTextOut(dc, x, y, s, (int32_t)strlen(s));
}

uint32_t textColour(PfWindow w) { return pfIsWindowEnabled(w) ? PF_TEXT_COLOR : PF_SHADOW_COLOR; }

// One-pixel lines along the inside: top and left, then bottom and right.
void edge(PfDC dc, PfRect r, uint32_t upper, uint32_t lower) {
  // The lit lines stop one pixel short, which leaves the top right and bottom left corners to the
  // shaded ones. In a 10 by 10 box the top line covers x 0 to 8 and the right line owns x 9.
  const PfRect lit[] = {{r.left, r.top, r.right - 1, r.top + 1}, {r.left, r.top, r.left + 1, r.bottom - 1}};
  const PfRect shaded[] = {{r.left, r.bottom - 1, r.right, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
  for (const PfRect& l : lit) pfFillColor(dc, &l, upper);
  for (const PfRect& s : shaded) pfFillColor(dc, &s, lower);
}

// A face-coloured button with an arrow, pushed in while held.
void arrowButton(PfDC dc, PfRect r, int up, int held, int enabled) {
  pfFillColor(dc, &r, PF_FACE_COLOR);
  pfDrawBevel(dc, r, !held);
  // The arrow moves one pixel right and down with the sunken bevel, while the button's rectangle
  // stays where it is.
  int shift = held ? 1 : 0;
  pfDrawArrow(dc, PfRect{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift}, up,
              enabled ? PF_DARK_COLOR : PF_SHADOW_COLOR);
}

}  // namespace

void pfDrawBevel(PfDC dc, PfRect r, int raised) {
  // The bevel takes two pixels on every side, so contents have to start at least two pixels in, as
  // the progress bar's blocks do.
  if (raised) {
    edge(dc, r, PF_LIGHT_COLOR, PF_DARK_COLOR);
    edge(dc, inset(r, 1), PF_FACE_COLOR, PF_SHADOW_COLOR);
  } else {
    edge(dc, r, PF_SHADOW_COLOR, PF_LIGHT_COLOR);
    edge(dc, inset(r, 1), PF_DARK_COLOR, PF_FACE_COLOR);
  }
}

void pfDrawArrow(PfDC dc, PfRect r, int up, uint32_t rgb) {
  int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Four rows of 1, 3, 5 and 7 pixels, tip first. The up arrow runs from cy - 2 downwards and the
  // down arrow from cy + 1 upwards, so both fill the same four rows.
  for (int32_t i = 0; i < 4; i++) {
    int32_t y = up ? cy - 2 + i : cy + 1 - i;
    PfRect line = {cx - i, y, cx + i + 1, y + 1};
    pfFillColor(dc, &line, rgb);
  }
}

// Every other pixel along the inside edge. Only the part of the rectangle on
// the surface is walked: a control far larger than its window costs no more
// than one that fits.
void pfDrawFocus(PfDC dc, PfRect r) {
  PfPixels p;
  if (!pfDcSurface(dc, &p)) return;
  const uint32_t rgb = PF_DARK_COLOR & 0xFFFFFF;
  auto put = [&p, rgb](int64_t x, int64_t y) {
    // This check is the only clipping these direct writes get. Coordinates are 64-bit so that
    // subtracting one from an extreme edge cannot overflow.
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.px[(size_t)y * (size_t)p.pitch + (size_t)x] = rgb;
  };
  // The first dot at or after `to` of a row starting at `from`, stepping by 2.
  auto firstDot = [](int64_t from, int64_t to) { return to <= from ? from : from + ((to - from + 1) & ~(int64_t)1); };
  // Starts move in steps of two, so the dots keep their places when part of the box is off the
  // surface: a left edge of -5 gives 1 as the first x, and -4 gives 0.
  const int64_t right = r.right < p.width ? r.right : p.width, bottom = r.bottom < p.height ? r.bottom : p.height;
  for (int64_t x = firstDot(r.left, 0); x < right; x += 2) {
    put(x, r.top);
    put(x, (int64_t)r.bottom - 1);
  }
  for (int64_t y = firstDot(r.top, 0); y < bottom; y += 2) {
    put(r.left, y);
    put((int64_t)r.right - 1, y);
  }
}

void pfDrawScrollBar(PfWindow list, PfDC dc) {
  PfScrollInfo s = {};
  if (!pfSendMessage(list, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s) || !s.shown) return;
  PfRect bar = s.bar;
  const uint32_t field = 0xE0E0E0;
  pfFillColor(dc, &bar, field);
  arrowButton(dc, PfRect{bar.left, bar.top, bar.right, bar.top + PF_SCROLL_ARROW}, 1, 0, 1);
  arrowButton(dc, PfRect{bar.left, bar.bottom - PF_SCROLL_ARROW, bar.right, bar.bottom}, 0, 0, 1);
  // The largest first row the list can have; zero when every row fits.
  int32_t most = s.count > s.page ? s.count - s.page : 0;
  // The distance the thumb can travel between the arrows. With a bar 100 high it is 100 - 32 - 16
  // = 52; for 30 rows, 10 to a page and top 5, the thumb moves 52 * 5 / 20 = 13 pixels. At top 20
  // it moves all 52 and touches the lower arrow.
  int32_t room = bar.bottom - bar.top - 2 * PF_SCROLL_ARROW - PF_SCROLL_THUMB_LENGTH;
  // Testing both values avoids a division by zero and keeps the thumb under the upper arrow when
  // the bar is too short for any travel.
  int32_t y = bar.top + PF_SCROLL_ARROW + (most > 0 && room > 0 ? (int32_t)((int64_t)room * s.top / most) : 0);
  PfRect thumb = {bar.left, y, bar.right, y + PF_SCROLL_THUMB_LENGTH};
  pfFillColor(dc, &thumb, PF_FACE_COLOR);
  pfDrawBevel(dc, thumb, 1);
}

void pfPaintCombo(PfWindow combo, PfDC dc) {
  PfRect all;
  pfGetClientRect(combo, &all);
  pfPaintControlBackground(combo, dc, WM_CTLCOLOREDIT, PF_WINDOW_COLOR);
  // The field's text takes the colour the parent set with its answer.
  const uint32_t fieldColour = pfSetTextColor(dc, PF_TEXT_COLOR);
  PfRect field = {0, 0, all.right, PF_COMBO_FIELD_HEIGHT};
  pfDrawBevel(dc, field, 0);
  const int enabled = pfIsWindowEnabled(combo);
  arrowButton(dc, PfRect{field.right - 2 - PF_SCROLL_WIDTH, 2, field.right - 2, field.bottom - 2}, 0, 0, enabled);
  char item[PF_COMBO_TEXT];
  int32_t chosen = (int32_t)pfSendMessage(combo, CB_GETCURSEL, 0, 0);
  int focused = pfGetFocus() == combo;
  // Ends one pixel before the arrow button, so the selection colour never runs under it.
  PfRect textBox = {3, 3, field.right - 3 - PF_SCROLL_WIDTH, field.bottom - 3};
  if (focused) pfFillColor(dc, &textBox, PF_SELECTION_COLOR);
  // With nothing chosen the index is -1 and the field stays blank. The buffer has the
  // PF_COMBO_TEXT size that CB_GETLBTEXT asks for.
  if (chosen >= 0 && pfSendMessage(combo, CB_GETLBTEXT, (PfWParam)chosen, (PfLParam)item) >= 0)
    text(dc, textBox.left + 2, textBox.top + 1, item, focused ? PF_SELECTED_TEXT_COLOR : fieldColour);
  if (focused) pfDrawFocus(dc, textBox);
  if (!pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) return;

  // The dropped list is the part of the combo box's own client area below the field, not a
  // separate window.
  PfRect list = {0, PF_COMBO_FIELD_HEIGHT, all.right, all.bottom};
  pfFillColor(dc, &list, PF_WINDOW_COLOR);
  edge(dc, list, PF_DARK_COLOR, PF_DARK_COLOR);
  // Zeroed first, so a message that fills in nothing leaves a count of 0 and no rows are drawn.
  PfScrollInfo s = {};
  pfSendMessage(combo, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  int32_t right = list.right - 1 - (s.shown ? PF_SCROLL_WIDTH : 0);
  int32_t lit = (int32_t)pfSendMessage(combo, CB_GETHIGHLIGHT, 0, 0);
  // Only whole rows inside the one-pixel frame are drawn. A client height of 104 puts the list at
  // 22 to 104 and its rows from 23, so five rows end exactly at 103.
  for (int32_t i = s.top, y = list.top + 1; i < s.count && y + PF_ITEM_HEIGHT <= list.bottom - 1; i++, y += PF_ITEM_HEIGHT) {
    PfRect row = {1, y, right, y + PF_ITEM_HEIGHT};
    if (i == lit) pfFillColor(dc, &row, PF_SELECTION_COLOR);
    if (pfSendMessage(combo, CB_GETLBTEXT, (PfWParam)i, (PfLParam)item) >= 0)
      text(dc, 3, y + 1, item, i == lit ? PF_SELECTED_TEXT_COLOR : PF_TEXT_COLOR);
  }
  pfDrawScrollBar(combo, dc);
}

void pfPaintTab(PfWindow tab, PfDC dc) {
  PfRect all;
  pfGetClientRect(tab, &all);
  pfPaintControlBackground(tab, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  PfRect body = {0, PF_TAB_HEIGHT + 1, all.right, all.bottom};
  edge(dc, body, PF_LIGHT_COLOR, PF_DARK_COLOR);
  edge(dc, inset(body, 1), PF_FACE_COLOR, PF_SHADOW_COLOR);
  int32_t count = (int32_t)pfSendMessage(tab, TCM_GETITEMCOUNT, 0, 0);
  int32_t chosen = (int32_t)pfSendMessage(tab, TCM_GETCURSEL, 0, 0);
  for (int32_t i = 0; i < count; i++) {
    PfRect r;
    char label[PF_TAB_TEXT] = "";
    PfTcItem item = {TCIF_TEXT, 0, 0, label, (int32_t)sizeof label, 0, 0};
    // A tab without a rectangle is skipped, since r would otherwise be used unset. The label
    // starts empty, so a failed TCM_GETITEM draws no text.
    if (!pfSendMessage(tab, TCM_GETITEMRECT, (PfWParam)i, (PfLParam)&r)) continue;
    pfSendMessage(tab, TCM_GETITEM, (PfWParam)i, (PfLParam)&item);
    int on = i == chosen;
    // The chosen tab stands taller and joins the body below it.
    PfRect face = on ? PfRect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2} : PfRect{r.left, r.top, r.right, r.bottom};
    pfFillColor(dc, &face, PF_FACE_COLOR);
    const PfRect lines[] = {{face.left, face.top + 1, face.left + 1, face.bottom},
                            {face.left + 1, face.top, face.right - 1, face.top + 1}};
    for (const PfRect& l : lines) pfFillColor(dc, &l, PF_LIGHT_COLOR);
    PfRect dark = {face.right - 1, face.top + 1, face.right, face.bottom};
    PfRect shade = {face.right - 2, face.top + 1, face.right - 1, face.bottom};
    pfFillColor(dc, &dark, PF_DARK_COLOR);
    pfFillColor(dc, &shade, PF_SHADOW_COLOR);
    if (!on) {
      // The light line that closes the body's top under a tab not chosen. It lies in the second
      // row below the tab, which the chosen tab's taller face covers instead, leaving that one
      // open to the body.
      PfRect base = {face.left, face.bottom - 1 + 2, face.right, face.bottom + 2};
      pfFillColor(dc, &base, PF_LIGHT_COLOR);
    }
    text(dc, (face.left + face.right) / 2, face.top + 3, label, textColour(tab), TA_CENTER);
    if (on && pfGetFocus() == tab) pfDrawFocus(dc, PfRect{face.left + 3, face.top + 2, face.right - 3, face.bottom - 2});
  }
}

void pfPaintTrackbar(PfWindow trackbar, PfDC dc) {
  pfPaintControlBackground(trackbar, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  PfRect channel, thumb, all;
  pfGetClientRect(trackbar, &all);
  // The control works out both rectangles, so the drawing follows its own geometry. The thumb is
  // painted after the channel because it lies over it.
  pfSendMessage(trackbar, TBM_GETCHANNELRECT, 0, (PfLParam)&channel);
  pfSendMessage(trackbar, TBM_GETTHUMBRECT, 0, (PfLParam)&thumb);
  pfFillColor(dc, &channel, PF_WINDOW_COLOR);
  pfDrawBevel(dc, channel, 0);
  pfFillColor(dc, &thumb, PF_FACE_COLOR);
  pfDrawBevel(dc, thumb, 1);
  // A tick under (or beside) the channel at both ends.
  int vertical = ((uint32_t)pfGetWindowLong(trackbar, GWL_STYLE) & TBS_VERT) != 0;
  // The first pass marks the channel's first pixel and the second its last, hence the - 1. Each
  // tick is three pixels long and stops one pixel short of the client edge.
  for (int end = 0; end < 2; end++) {
    PfRect tick = vertical ? PfRect{all.right - 4, end ? channel.bottom - 1 : channel.top, all.right - 1,
                                    (end ? channel.bottom - 1 : channel.top) + 1}
                           : PfRect{end ? channel.right - 1 : channel.left, all.bottom - 4,
                                    (end ? channel.right - 1 : channel.left) + 1, all.bottom - 1};
    pfFillColor(dc, &tick, PF_DARK_COLOR);
  }
  if (pfGetFocus() == trackbar) pfDrawFocus(dc, all);
}

void pfPaintUpDown(PfWindow updown, PfDC dc) {
  PfRect all;
  pfGetClientRect(updown, &all);
  int held = (int)pfSendMessage(updown, UDM_GETPRESSED, 0, 0);
  int enabled = pfIsWindowEnabled(updown);
  // An odd height gives the spare pixel to the lower button: 21 splits into 10 and 11.
  int32_t mid = all.bottom / 2;
  arrowButton(dc, PfRect{0, 0, all.right, mid}, 1, held == 1, enabled);
  arrowButton(dc, PfRect{0, mid, all.right, all.bottom}, 0, held == 2, enabled);
}

void pfPaintProgress(PfWindow bar, PfDC dc) {
  PfRect all;
  pfGetClientRect(bar, &all);
  pfFillColor(dc, &all, PF_FACE_COLOR);
  pfDrawBevel(dc, all, 0);
  int32_t low = (int32_t)pfSendMessage(bar, PBM_GETRANGE, 1, 0), high = (int32_t)pfSendMessage(bar, PBM_GETRANGE, 0, 0);
  int32_t pos = (int32_t)pfSendMessage(bar, PBM_GETPOS, 0, 0);
  PfRect inner = inset(all, 2);
  // An empty range gives no width and avoids dividing by zero. For a range of 0 to 100, position
  // 27 and 196 pixels inside the bevel, the width is 52.
  int32_t width = high > low ? (int32_t)((int64_t)(inner.right - inner.left) * (pos - low) / (high - low)) : 0;
  // Blocks with a gap between them, as far as the position.
  const int32_t block = 8;
  for (int32_t x = inner.left; x < inner.left + width; x += block + 2) {
    // The last block is cut at the position: with a width of 52 the blocks start at 0, 10, 20, 30,
    // 40 and 50, and the last is two pixels wide.
    int32_t right = x + block < inner.left + width ? x + block : inner.left + width;
    PfRect b = {x, inner.top, right, inner.bottom};
    pfFillColor(dc, &b, PF_SELECTION_COLOR);
  }
}
