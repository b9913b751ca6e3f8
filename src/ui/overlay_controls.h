// The controls of overlay dialogs: the window system's own buttons, statics,
// edit fields and list boxes, taken over so that the window system never
// paints them; each paints itself through the renderer when its dialog's
// host sends UIM_PAINT, asking the dialog for colours (ColorQuery) and
// offering owner drawing (OwnerDrawRequest) first. Everything else (text,
// selection, focus, keys, clicks, notifications) stays the window system's.
#pragma once
#include "platform/win/pf_winmsg.h"
#include "ui/skin.h"

#include <cstdint>

// Default colours, packed 0x00BBGGRR.
enum : uint32_t {
  UI_COLOR_TEXT = 0x00FFFFFF,
  UI_COLOR_BACK = 0x00000000,
  UI_COLOR_SELECTED_ITEM = 0x0000FFFF,  // yellow
  UI_COLOR_EDIT_SELECTION = 0x00FF0000, // blue
  UI_COLOR_GREY = 0x00808080,
};

enum UiControlKind {
  UI_CONTROL_NONE,
  UI_CONTROL_BUTTON,
  UI_CONTROL_STATIC,
  UI_CONTROL_EDIT,
  UI_CONTROL_LIST,
  UI_CONTROL_COMBO,
  UI_CONTROL_TAB,
  UI_CONTROL_TRACKBAR,
  UI_CONTROL_UPDOWN,
  UI_CONTROL_KINDS
};

// Takes a control of the dialog over (by its class); its kind, or
// UI_CONTROL_NONE for a class the toolkit does not paint (left alone).
UiControlKind uiTakeOverControl(PfWindow control);
// A skin of the button library shared by many controls: loaded on first use,
// freed when a control that uses it goes (and loaded again on the next use).
struct UiSharedSkin {
  ButtonSkin skin;
  int32_t loaded;
};
ButtonSkin* uiUseSharedSkin(UiSharedSkin* shared, uint16_t id);
void uiFreeSharedSkin(UiSharedSkin* shared);
// The control art every control kind shares, by skin id: 103 push buttons
// and trackbar thumbs, 107 tabs, 108 and 109 the upper and lower arrows and
// scroll thumbs. Other ids: null.
ButtonSkin* uiControlSkin(uint16_t id);
void uiFreeControlSkin(uint16_t id);
// A vertical scroll bar of the toolkit's look over the screen rectangle, its
// thumb's top edge at thumbTop.
void uiDrawScrollBar(const PfRect& bar, int32_t thumbTop);
// Opaque and translucent fills of the window's screen rectangle.
void uiFillWindow(PfWindow window, uint32_t color);
void uiFillWindowAlpha(PfWindow window, int32_t alpha, uint32_t color);
// The first row a list shows (its scroll bar is the toolkit's: 16 pixels at
// the right edge while the rows do not all fit).
int32_t uiListTopIndex(PfWindow list);
// While set, list items are drawn without the renderer's cell text mode;
// cleared after every list paint.
void uiSetListPlainText(int32_t flag);
// Combo boxes whose list has dropped, each with the count of its dropped
// paints: at most UI_COMBO_PAIRS are kept (a combo past the bound still
// draws its list); a combo leaves the table when it is destroyed.
enum { UI_COMBO_PAIRS = 20 };
int32_t uiComboPairCount();
// The caret's blink: visible in the second half of every second of nowMs.
int uiCaretVisible(int32_t nowMs);
