// Dialog templates read from their binary layout, built here byte by byte.
#include "dlg_bytes.h"
#include "platform/win/pf_dlgtemplate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(PfDialogTemplate, ReadsHeaderFontAndItems) {
  TemplateBytes t;
  // DS_SETFONT makes header() append the font block, and the count of 3 covers the two item()
  // calls and the item written by hand below.
  t.header(0x80C80000u | DS_SETFONT, 3, u"Main menu");
  t.item(0x50010000u, 1020, PF_DLG_BUTTON, u"Play");
  t.item(0x50000000u, 1001, PF_DLG_STATIC, u"Pilot name:");
  // A named class and an ordinal title with creation data.
  t.dword(0x50000000u), t.dword(0), t.word(1), t.word(2), t.word(3), t.word(4), t.word(1030);
  t.text(u"SysTabControl32");
  t.ordinal(101);
  // The size word counts itself: 6 is its own 2 bytes plus 4 of data, so the reader reports an
  // extraSize of 4. The words are stored low byte first, so the data starts with 0xEF.
  t.word(6), t.word(0xBEEF), t.word(0xCAFE);
  t.align();

  PfDlgHeader h;
  int at = pfDlgReadHeader(t.b.data(), (uint32_t)t.b.size(), &h);
  ASSERT_GT(at, 0);
  EXPECT_EQ(at % 4, 0);
  EXPECT_EQ(h.count, 3);
  EXPECT_EQ(h.x, 10);
  EXPECT_EQ(h.cy, 100);
  EXPECT_STREQ(h.title, "Main menu");
  EXPECT_EQ(h.pointSize, 8);
  EXPECT_STREQ(h.face, "MS Sans Serif");

  PfDlgItem it;
  // Each read returns the offset where the next item starts, so the items can only be read in
  // order.
  at = pfDlgReadItem(t.b.data(), (uint32_t)t.b.size(), (uint32_t)at, &it);
  ASSERT_GT(at, 0);
  EXPECT_EQ(it.id, 1020);
  EXPECT_EQ(it.classAtom, PF_DLG_BUTTON);
  EXPECT_STREQ(it.title, "Play");
  EXPECT_EQ(it.cx, 50);
  at = pfDlgReadItem(t.b.data(), (uint32_t)t.b.size(), (uint32_t)at, &it);
  ASSERT_GT(at, 0);
  EXPECT_EQ(it.classAtom, PF_DLG_STATIC);
  EXPECT_STREQ(it.title, "Pilot name:");
  at = pfDlgReadItem(t.b.data(), (uint32_t)t.b.size(), (uint32_t)at, &it);
  ASSERT_EQ(at, (int)t.b.size());
  // A class given by name leaves the atom at 0, just as an ordinal title leaves the text empty and
  // fills titleId.
  EXPECT_EQ(it.classAtom, 0);
  EXPECT_STREQ(it.className, "SysTabControl32");
  EXPECT_EQ(it.titleId, 101);
  EXPECT_STREQ(it.title, "");
  ASSERT_EQ(it.extraSize, 4);
  EXPECT_EQ(t.b[it.extraOffset], 0xEF);
}

TEST(PfDialogTemplate, TextsBecomeUtf8AndAreCutWhole) {
  TemplateBytes t;
  // The lone surrogate 0xD800 has no UTF-8 form and comes out as a question mark, while the proper
  // pair before it becomes four bytes.
  t.header(0, 0, u"Caf\u00e9 \U0001F6E9 \xD800x");
  PfDlgHeader h;
  ASSERT_GT(pfDlgReadHeader(t.b.data(), (uint32_t)t.b.size(), &h), 0);
  EXPECT_STREQ(h.title, "Caf\xc3\xa9 \xf0\x9f\x9b\xa9 ?x");
  EXPECT_EQ(h.pointSize, 0);  // no DS_SETFONT: no font block
  TemplateBytes longer;
  // After PF_DLG_TEXT - 2 letters one byte is left before the terminator, too few for the two
  // bytes of an accented letter, so both are dropped.
  longer.header(0, 0, std::u16string(PF_DLG_TEXT - 2, u'a') + u"\u00e9\u00e9");
  ASSERT_GT(pfDlgReadHeader(longer.b.data(), (uint32_t)longer.b.size(), &h), 0);
  EXPECT_EQ(std::string(h.title), std::string(PF_DLG_TEXT - 2, 'a'));  // no half character
}

TEST(PfDialogTemplate, ExtendedFormIsRefused) {
  // A first word of 1 followed by 0xFFFF marks a DLGTEMPLATEEX.
  const uint8_t ex[] = {1, 0, 0xFF, 0xFF, 0, 0, 0, 0};
  PfDlgHeader h;
  EXPECT_EQ(pfDlgReadHeader(ex, sizeof ex, &h), PF_DLG_EXTENDED);
}

TEST(PfDialogTemplate, EveryCutIsFoundAndNothingIsReadPastTheEnd) {
  TemplateBytes t;
  t.header(DS_SETFONT, 1, u"Title");
  size_t itemAt = t.b.size();
  t.item(0x50010000u, 1, PF_DLG_EDIT, u"text");
  for (size_t cut = 0; cut < itemAt; cut++) {
    // A copy of exactly the cut length puts the end of the heap block where the bytes end, so
    // memory checkers can notice a read past it.
    std::vector<uint8_t> part(t.b.begin(), t.b.begin() + (long)cut);
    PfDlgHeader h;
    int r = pfDlgReadHeader(part.data(), (uint32_t)part.size(), &h);
    // The last three bytes are tolerated because they could be alignment padding; this header
    // fills its 64 bytes without any.
    EXPECT_TRUE(r == PF_DLG_CUT || (r > 0 && (size_t)r <= cut && cut >= itemAt - 3)) << cut;
  }
  // The item takes 34 bytes from offset 64 and 2 of padding, so the last cut tried, 97, still
  // lacks half of its size word.
  for (size_t cut = itemAt; cut < t.b.size() - 2; cut++) {
    std::vector<uint8_t> part(t.b.begin(), t.b.begin() + (long)cut);
    PfDlgItem it;
    EXPECT_EQ(pfDlgReadItem(part.data(), (uint32_t)part.size(), (uint32_t)itemAt, &it), PF_DLG_CUT) << cut;
  }
  PfDlgItem it;
  EXPECT_EQ(pfDlgReadItem(t.b.data(), (uint32_t)t.b.size(), (uint32_t)t.b.size() + 8, &it), PF_DLG_CUT);
  // Creation data longer than what is left, or a size word of 1.
  for (uint16_t bad : {1, 200}) {
    TemplateBytes d;
    d.dword(0), d.dword(0), d.word(0), d.word(0), d.word(0), d.word(0), d.word(1);
    // Only 2 bytes follow the size word, where 200 would need 198, and a size of 1 is less than
    // the word itself.
    d.ordinal(PF_DLG_BUTTON), d.word(0), d.word(bad), d.word(0);
    EXPECT_EQ(pfDlgReadItem(d.b.data(), (uint32_t)d.b.size(), 0, &it), PF_DLG_CUT) << bad;
  }
}

}  // namespace
