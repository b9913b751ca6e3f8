// Dialog templates written byte by byte in the DLGTEMPLATE layout, as the
// dialog compiler lays them out, for the tests of their readers.
#pragma once
#include "platform/win/pf_dlgtemplate.h"

#include <cstdint>
#include <string>
#include <vector>

struct TemplateBytes {
  std::vector<uint8_t> b;
  void word(uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
  void dword(uint32_t v) { word(v & 0xFFFF), word(v >> 16); }
  void text(const std::u16string& s) {
    for (char16_t c : s) word(c);
    word(0);
  }
  void ordinal(uint16_t id) { word(0xFFFF), word(id); }
  void align() {
    while (b.size() % 4) b.push_back(0);
  }
  void header(uint32_t style, uint16_t count, const std::u16string& title) {
    dword(style), dword(0), word(count);
    word(10), word(20), word(200), word(100);
    word(0);   // no menu
    word(0);   // the standard dialog class
    text(title);
    if (style & DS_SETFONT) word(8), text(u"MS Sans Serif");
    align();
  }
  void item(uint32_t style, uint16_t id, uint16_t atom, const std::u16string& title, int16_t x = 5, int16_t y = 6,
            int16_t cx = 50, int16_t cy = 14) {
    dword(style), dword(0);
    word((uint16_t)x), word((uint16_t)y), word((uint16_t)cx), word((uint16_t)cy), word(id);
    ordinal(atom);
    text(title);
    word(0);
    align();
  }
};
