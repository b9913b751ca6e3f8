/*
 * Draws combo boxes, tabs, trackbars and up-down controls through the renderer, in screen
 * coordinates. uiPaintCommonControl picks the painter by kind; the painter asks the control for
 * its state by messages, and combos and trackbars also let the parent dialog choose colours or
 * draw the background. The button art comes from uiControlSkin, which loads it on first use and
 * shares it with other controls. The one state kept here is a small table of combos whose lists
 * have dropped, cleaned by uiForgetCommonControl and, for windows already gone, by pairOf.
 */
#include "ui/overlay_commctl.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "render/screen_rect.h"
#include "render/texture_font.h"
#include "ui/overlay_dialog.h"
#include "ui/skin.h"

namespace {

// Skin ids understood by uiControlSkin, which returns null for an id it does not list.
enum : uint16_t { SKIN_THUMB = 103, SKIN_TAB = 107, SKIN_UPPER = 108, SKIN_LOWER = 109 };
enum { TEXT_FONT = 1, ARROW_WIDTH = PF_SCROLL_WIDTH, TEXT_INSET = 2 };
enum : uint32_t { COMBO_TEXT_DEFAULT = 0x0000FF00 };  // green on black

struct ComboPair {
  PfWindow combo;
  int32_t dropPaints;  // paints of its dropped list
};

// The first pairCount pairs are in use, without gaps.
struct CommonControls {
  ComboPair pairs[UI_COMBO_PAIRS];
  int32_t pairCount;
};
CommonControls gCommon;

RnRect rnRect(const PfRect& r) { return RnRect{r.left, r.top, r.right, r.bottom}; }

// Converts both corners from the control's client coordinates to screen coordinates, which the
// drawing calls here take.
PfRect toScreen(PfWindow w, const PfRect& r) {
  PfPoint a = {r.left, r.top}, b = {r.right, r.bottom};
  pfClientToScreen(w, &a);
  pfClientToScreen(w, &b);
  return PfRect{a.x, a.y, b.x, b.y};
}

int32_t textSize() { return rnGetFontSize(TEXT_FONT); }

uint32_t idOf(PfWindow w) { return (uint32_t)pfGetWindowLong(w, GWL_ID); }

// The query starts with the default colours and the parent dialog may overwrite them while the
// message is handled. Item -1 asks for the control as a whole, otherwise for one row.
ColorQuery askColors(PfWindow control, uint32_t message, int32_t item, uint32_t text, uint32_t back) {
  ColorQuery q = {item, text, back};
  pfSendMessage(pfGetParent(control), message, (PfWParam)idOf(control), (PfLParam)&q);
  return q;
}

void fill(const PfRect& r, uint32_t color) {
  RnRect to = rnRect(r);
  rnFillRect(&to, color);
}

// One-pixel lines along the inside: top and left in the first colour,
// bottom and right in the second.
void bevel(const PfRect& r, uint32_t upper, uint32_t lower) {
  fill(PfRect{r.left, r.top, r.right, r.top + 1}, upper);
  fill(PfRect{r.left, r.top, r.left + 1, r.bottom}, upper);
  // Drawn after the upper lines, so the lower colour wins at the top right and bottom left
  // corners.
  fill(PfRect{r.left, r.bottom - 1, r.right, r.bottom}, lower);
  fill(PfRect{r.right - 1, r.top, r.right, r.bottom}, lower);
}

// Closes the gap by moving later pairs down, so a pointer from pairOf does not stay valid across
// this call. An unknown combo changes nothing.
void forgetPair(PfWindow combo) {
  for (int32_t i = 0; i < gCommon.pairCount; i++)
    if (gCommon.pairs[i].combo == combo) {
      for (int32_t j = i + 1; j < gCommon.pairCount; j++) gCommon.pairs[j - 1] = gCommon.pairs[j];
      gCommon.pairs[--gCommon.pairCount] = ComboPair{};
      return;
    }
}

// The pair of a combo whose list dropped, recorded on its first dropped
// paint while the table has room; null past the bound.
ComboPair* pairOf(PfWindow combo) {
  // i does not advance after a removal, because the next pair has moved into its place.
  for (int32_t i = 0; i < gCommon.pairCount;)  // a combo gone without its destroy message
    if (!pfIsWindow(gCommon.pairs[i].combo)) forgetPair(gCommon.pairs[i].combo);
    else i++;
  for (int32_t i = 0; i < gCommon.pairCount; i++)
    if (gCommon.pairs[i].combo == combo) return &gCommon.pairs[i];
  if (gCommon.pairCount >= UI_COMBO_PAIRS) return nullptr;
  ComboPair* p = &gCommon.pairs[gCommon.pairCount++];
  *p = ComboPair{combo, 0};
  return p;
}

// The text of a combo item, cut to the buffer; empty when it cannot be read.
void itemText(PfWindow combo, int32_t item, char (&text)[PF_COMBO_TEXT]) {
  text[0] = 0;
  if (item < 0 || pfSendMessage(combo, CB_GETLBTEXT, (PfWParam)item, (PfLParam)text) < 0) text[0] = 0;
  text[PF_COMBO_TEXT - 1] = 0;
}

// Called after the field is painted, so the open list lies over it. Without a list rectangle
// nothing is drawn, though the paint has been counted.
void paintDroppedList(PfWindow combo, const PfRect& field) {
  if (ComboPair* pair = pairOf(combo)) pair->dropPaints++;
  PfRect list;
  if (!pfSendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, (PfLParam)&list)) return;
  // These list-wide colours then serve as the defaults for each row's own query.
  ColorQuery colors = askColors(combo, UIM_LISTCOLORS, -1, UI_COLOR_TEXT, UI_COLOR_BACK);
  fill(list, colors.back);
  PfScrollInfo s = {};
  pfSendMessage(combo, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  int32_t lit = (int32_t)pfSendMessage(combo, CB_GETHIGHLIGHT, 0, 0);
  int32_t size = textSize();
  // Rows of the combo's item height from the top row on, below the field.
  for (int32_t i = s.top < 0 ? 0 : s.top, y = field.bottom + 1; i < s.count; i++, y += PF_ITEM_HEIGHT) {
    // A row that would cross the bottom edge is left out rather than cut.
    if (y + PF_ITEM_HEIGHT > list.bottom) break;
    uint32_t color = UI_COLOR_SELECTED_ITEM;  // the highlighted row is yellow whatever the dialog says
    if (i != lit) color = askColors(combo, UIM_LISTCOLORS, i, colors.text, colors.back).text;
    char text[PF_COMBO_TEXT];
    itemText(combo, i, text);
    if (text[0]) rnText(text, list.left + TEXT_INSET, y + PF_ITEM_HEIGHT - 2, size, color);
  }
  if (!s.shown) return;
  PfRect bar = toScreen(combo, s.bar);
  int32_t most = s.count > s.page ? s.count - s.page : 0;
  // The distance the thumb can travel: the bar without its two arrows and the thumb's own length.
  int32_t room = bar.bottom - bar.top - 2 * PF_SCROLL_ARROW - PF_SCROLL_THUMB_LENGTH;
  // Scales the top row to that distance. With 30 rows, 10 to a page, most is 20; a room of 100 and
  // top row 5 put the thumb 25 pixels below the up arrow, and top row 20 puts it at the far end.
  // The product is taken in 64 bits so it cannot overflow, and a zero most or room leaves the
  // thumb at the start.
  int32_t thumb = bar.top + PF_SCROLL_ARROW + (most > 0 && room > 0 ? (int32_t)((int64_t)room * s.top / most) : 0);
  uiDrawScrollBar(bar, thumb);
}

void paintCombo(PfWindow combo) {
  PfRect all;
  if (!pfGetWindowRect(combo, &all)) return;
  // The window may be taller than the closed field, so only the field's height is painted, or less
  // when the window is smaller.
  int32_t fieldHeight = all.bottom - all.top < PF_COMBO_FIELD_HEIGHT ? all.bottom - all.top : PF_COMBO_FIELD_HEIGHT;
  PfRect field = {all.left, all.top, all.right, all.top + fieldHeight};
  ColorQuery colors = askColors(combo, UIM_COMBOCOLORS, -1, COMBO_TEXT_DEFAULT, UI_COLOR_BACK);
  fill(field, colors.back);
  PfRect button = {field.right - ARROW_WIDTH, field.top, field.right, field.bottom};
  skDrawButtonTexture(uiControlSkin(SKIN_LOWER), 0, nullptr, &button);
  char text[PF_COMBO_TEXT];
  // With nothing chosen the index is negative; itemText then gives an empty string and no text is
  // drawn.
  itemText(combo, (int32_t)pfSendMessage(combo, CB_GETCURSEL, 0, 0), text);
  if (text[0]) rnText(text, field.left + TEXT_INSET, field.bottom - 2, textSize(), colors.text);
  if (pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) paintDroppedList(combo, field);
}

void paintTab(PfWindow tab) {
  int32_t count = (int32_t)pfSendMessage(tab, TCM_GETITEMCOUNT, 0, 0);
  int32_t chosen = (int32_t)pfSendMessage(tab, TCM_GETCURSEL, 0, 0);
  ButtonSkin* skin = uiControlSkin(SKIN_TAB);
  for (int32_t i = 0; i < count; i++) {
    PfRect r;
    // A tab without a rectangle is skipped and the others are still drawn.
    if (!pfSendMessage(tab, TCM_GETITEMRECT, (PfWParam)i, (PfLParam)&r)) continue;
    char label[PF_TAB_TEXT] = "";
    PfTcItem item = {TCIF_TEXT, 0, 0, label, (int32_t)sizeof label, 0, 0};
    pfSendMessage(tab, TCM_GETITEM, (PfWParam)i, (PfLParam)&item);
    // Ends the label even when the control filled the whole buffer.
    label[sizeof label - 1] = 0;
    PfRect screen = toScreen(tab, r);
    // Leaves a gap of two pixels before the next tab.
    screen.right -= 2;
    skDrawButtonTexture(skin, i == chosen ? 1 : 0, label, &screen);
  }
}

void paintTrackbar(PfWindow trackbar) {
  PfRect all, channel = {0, 0, 0, 0}, thumb = {0, 0, 0, 0};
  if (!pfGetWindowRect(trackbar, &all)) return;
  pfSendMessage(trackbar, TBM_GETCHANNELRECT, 0, (PfLParam)&channel);
  pfSendMessage(trackbar, TBM_GETTHUMBRECT, 0, (PfLParam)&thumb);
  // The channel and thumb come in client coordinates and must be converted; the window rectangle
  // in all is already in screen coordinates.
  channel = toScreen(trackbar, channel);
  thumb = toScreen(trackbar, thumb);
  int32_t focused = pfGetFocus() == trackbar ? 1 : 0;
  OwnerDrawRequest offer = {};
  offer.controlId = idOf(trackbar);
  offer.item = -1;
  offer.control = trackbar;
  offer.rect = all;
  // The dialog gets the first chance to draw the background. Whichever branch runs, the thumb is
  // drawn last so that it lies on top.
  if (pfSendMessage(pfGetParent(trackbar), UIM_DRAWITEM, 0, (PfLParam)&offer)) {
    // The dialog drew the background: only the channel and the thumb.
    fill(channel, gDefaultColors[CO_BROWN]);
  } else {
    fill(all, gDefaultColors[CO_GREY]);
    bevel(all, gDefaultColors[CO_LIGHT_GREY], gDefaultColors[CO_DARK_GREY]);
    fill(channel, gDefaultColors[CO_DARK_GREY]);
    bevel(channel, gColorBlack, gDefaultColors[CO_LIGHT_GREY]);
  }
  skDrawButtonTexture(uiControlSkin(SKIN_THUMB), focused, nullptr, &thumb);
}

// Splits the window into two halves with one row of pixels between them: from 100 to 120 the
// middle is 110, the upper button covers 100 to 110 and the lower one 111 to 120.
void paintUpDown(PfWindow updown) {
  PfRect r;
  if (!pfGetWindowRect(updown, &r)) return;
  int32_t middle = (r.top + r.bottom) / 2;
  PfRect upper = {r.left, r.top, r.right, middle}, lower = {r.left, middle + 1, r.right, r.bottom};
  skDrawButtonTexture(uiControlSkin(SKIN_UPPER), 0, nullptr, &upper);
  skDrawButtonTexture(uiControlSkin(SKIN_LOWER), 0, nullptr, &lower);
}

}  // namespace

void uiPaintCommonControl(UiControlKind kind, PfWindow control) {
  switch (kind) {
    case UI_CONTROL_COMBO: return paintCombo(control);
    case UI_CONTROL_TAB: return paintTab(control);
    case UI_CONTROL_TRACKBAR: return paintTrackbar(control);
    case UI_CONTROL_UPDOWN: return paintUpDown(control);
    default: return;
  }
}

void uiForgetCommonControl(UiControlKind kind, PfWindow control) {
  switch (kind) {
    case UI_CONTROL_COMBO:
      forgetPair(control);
      // The art is shared, so other controls may still be using it. Freeing it only makes their
      // next paint load it again through uiControlSkin.
      uiFreeControlSkin(SKIN_LOWER);
      return;
    case UI_CONTROL_TAB: return uiFreeControlSkin(SKIN_TAB);
    case UI_CONTROL_TRACKBAR: return uiFreeControlSkin(SKIN_THUMB);
    case UI_CONTROL_UPDOWN:
      uiFreeControlSkin(SKIN_UPPER);
      uiFreeControlSkin(SKIN_LOWER);
      return;
    default: return;
  }
}

// May include combos already destroyed, until the next dropped-list paint sweeps them out.
int32_t uiComboPairCount() { return gCommon.pairCount; }
