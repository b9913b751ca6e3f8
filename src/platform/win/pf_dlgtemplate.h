// Dialog templates in the binary DLGTEMPLATE layout (little-endian words,
// UTF-16 texts, items on 4-byte boundaries), as the dialog library holds
// them: the header, then one DLGITEMTEMPLATE per control. Texts are handed
// out as UTF-8, cut to the field's size.
#pragma once
#include <cstdint>

enum : uint32_t { DS_SETFONT = 0x40 };

// Control classes given by atom in an item.
enum : uint16_t {
  PF_DLG_BUTTON = 0x80,
  PF_DLG_EDIT = 0x81,
  PF_DLG_STATIC = 0x82,
  PF_DLG_LISTBOX = 0x83,
  PF_DLG_SCROLLBAR = 0x84,
  PF_DLG_COMBOBOX = 0x85,
};

enum {
  PF_DLG_CUT = -1,       // the template ends inside a field
  PF_DLG_EXTENDED = -2,  // the extended template form, which is not read
};

enum { PF_DLG_NAME = 64, PF_DLG_TEXT = 256 };

struct PfDlgHeader {
  uint32_t style, exStyle;
  uint16_t count;            // items that follow
  int16_t x, y, cx, cy;      // dialog units
  uint16_t menuId, classId;  // ordinals; 0 when named or none
  char menu[PF_DLG_NAME], className[PF_DLG_NAME], title[PF_DLG_TEXT];
  uint16_t pointSize;        // with DS_SETFONT, else 0
  char face[PF_DLG_NAME];
};

struct PfDlgItem {
  uint32_t style, exStyle;
  int16_t x, y, cx, cy;
  uint16_t id;
  uint16_t classAtom;  // PF_DLG_..., 0 when the class is named
  char className[PF_DLG_NAME];
  uint16_t titleId;    // an ordinal title (a bitmap or icon id), else 0
  char title[PF_DLG_TEXT];
  uint16_t extraSize;  // bytes of creation data (after its size word), at
  uint32_t extraOffset;  // this offset of the template
};

// Reads the header: the offset of the first item, or a PF_DLG_ error.
int pfDlgReadHeader(const uint8_t* tmpl, uint32_t size, PfDlgHeader* out);
// Reads the item at offset: the offset of the next, or a PF_DLG_ error.
int pfDlgReadItem(const uint8_t* tmpl, uint32_t size, uint32_t offset, PfDlgItem* out);
