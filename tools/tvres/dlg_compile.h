// The dialog language of the data kit: a dialog written as text, one
// statement a line, compiled to the DLGTEMPLATE bytes the dialog library
// holds (pf_dlgtemplate.h reads them).
//
//   # a comment
//   DIALOG x, y, cx, cy
//   STYLE WS_POPUP | DS_MODALFRAME        (names or numbers joined by |)
//   EXSTYLE 0
//   CAPTION "Title"
//   FONT 8, "MS Sans Serif"               (sets DS_SETFONT)
//   BEGIN
//     CONTROL "text", id, class, style, x, y, cx, cy [, exstyle]
//     PUSHBUTTON "text", id, x, y, cx, cy [, style]
//     DEFPUSHBUTTON "text", id, x, y, cx, cy [, style]
//     LTEXT "text", id, x, y, cx, cy [, style]      (also CTEXT, RTEXT)
//     EDITTEXT id, x, y, cx, cy [, style]
//     AUTOCHECKBOX "text", id, x, y, cx, cy [, style]   (also CHECKBOX)
//     AUTORADIOBUTTON "text", id, x, y, cx, cy [, style] (also RADIOBUTTON;
//                                            WS_GROUP on a group's first)
//     GROUPBOX "text", id, x, y, cx, cy [, style]
//     LISTBOX id, x, y, cx, cy [, style]
//     COMBOBOX id, x, y, cx, cy [, style]    (a drop-down list; cy is the
//                                            height with the list dropped)
//   END
//
// Coordinates are dialog units. A class is BUTTON, EDIT, STATIC, LISTBOX,
// SCROLLBAR, COMBOBOX, TABCONTROL, TRACKBAR, UPDOWN, LISTVIEW, PROGRESS or a
// quoted class name; styles take the window-system names of pf_controls.h
// and pf_commctl.h (BS_, CBS_, TBS_, UDS_, LVS_...). Texts are UTF-8 with the
// escapes \" \\ \n. Controls are always WS_CHILD | WS_VISIBLE.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DlgError {
  int line;  // 1-based; 0 for the file as a whole
  std::string text;
};

// Compiles the source into *out; false with *error set on the first fault.
bool dlgCompile(const std::string& source, std::vector<uint8_t>* out, DlgError* error);
