// The standard controls of dialogs: "Button" (push, default push and
// owner-drawn buttons), "Static" (text) and "Edit" (one line of text with a
// length limit). They tell their parent of clicks and changes with
// WM_COMMAND (control id in the low word, the notification in the high word,
// the control in lParam).
#pragma once
#include "platform/win/pf_winmsg.h"

// Button styles (the low 4 bits) and messages. Check boxes and radio
// buttons keep a check state; the automatic kinds change it themselves when
// clicked (an automatic radio button clears the others of its group, the
// buttons from one with WS_GROUP up to the next) before telling the parent.
// A group box is a frame with a title and takes no input. BS_PUSHLIKE draws
// a check box or radio button as a push button, sunken and marked (white
// label on the selection colour) while checked.
enum : uint32_t { BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                  BS_RADIOBUTTON = 0x4, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
                  BS_TYPEMASK = 0xF, BS_PUSHLIKE = 0x1000 };
enum : uint32_t { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
                  BM_CLICK = 0x00F5 };
enum { BST_UNCHECKED = 0, BST_CHECKED = 0x0001, BST_PUSHED = 0x0004, BST_FOCUS = 0x0008, BN_CLICKED = 0 };
// Static styles (the low 5 bits): the text's alignment and whether it wraps;
// an owner-drawn static asks its parent to draw it (WM_DRAWITEM, ODT_STATIC).
enum : uint32_t { SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_SIMPLE = 0xB, SS_LEFTNOWORDWRAP = 0xC,
                  SS_OWNERDRAW = 0xD, SS_TYPEMASK = 0x1F };
// Edit styles, messages and notifications.
enum : uint32_t { ES_PASSWORD = 0x0020 };
enum : uint32_t { EM_LIMITTEXT = 0x00C5 };
enum { EN_CHANGE = 0x0300 };

// What an owner-drawn button or static asks its parent to draw (WM_DRAWITEM,
// wParam the control id, lParam this record).
enum { ODT_STATIC = 5, ODT_BUTTON = 4, ODA_DRAWENTIRE = 1, ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010 };
struct PfDrawItem {
  uint32_t controlType, controlId, itemId, itemAction, itemState;
  PfWindow control;
  PfDC dc;       // the control's device context (0 when none was free)
  PfRect rect;   // the control's client rectangle
  uintptr_t itemData;
};

// Checks the button with id `check` and clears the others from first to last.
int pfCheckRadioButton(PfWindow dialog, int32_t first, int32_t last, int32_t check);
int pfCheckDlgButton(PfWindow dialog, int32_t id, uint32_t check);
uint32_t pfIsDlgButtonChecked(PfWindow dialog, int32_t id);

// Registers the control classes (again after pfResetWindowSystem), the
// common controls of pf_commctl.h too.
void pfRegisterControls();
