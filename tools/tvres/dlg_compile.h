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
//     LTEXT "text", id, x, y, cx, cy [, style]
//     EDITTEXT id, x, y, cx, cy [, style]
//   END
//
// Coordinates are dialog units. A class is BUTTON, EDIT, STATIC, LISTBOX,
// SCROLLBAR, COMBOBOX or a quoted class name. Texts are UTF-8 with the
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
