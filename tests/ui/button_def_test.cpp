// Button definition strings: what each definition leaves in the skin and the
// error it reports.
#include "ui/skin.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// A loaded skin of a 120 x 48 bitmap, as skLoadButton leaves it before the
// definition is read.
ButtonSkin defaults() {
  ButtonSkin s{};
  // Two states of 24 rows fill the bitmap's 48, and the text rectangle set next covers one whole
  // state.
  s.width = 120, s.stateHeight = 24, s.numState = 2, s.texture = -1;
  s.textRight = 120, s.textBottom = 24;
  return s;
}

// result is 1 for a definition read to its end and 0 otherwise. The numbers are the skin's fields
// afterwards, so a failing case also shows what had been set before the error.
struct DefCase {
  const char* text;
  int result;
  const char* error;
  int32_t trans, numState, textTop, textBottom, textLeft, textRight;
};

TEST(ButtonDef, ParsesFieldsAndStopsAtTheFirstError) {
  // Fields are applied from left to right as they are accepted:
  // TRANS:1|NUMSTATE:x|TEXTRECT:1,2,3,4 leaves trans at 1, but numState and the rectangle at their
  // defaults. TEXTRECT takes top, bottom, left, right and is set whole or not at all; a fifth
  // value is ignored. Twenty nines are cut to nine digits, yet leading zeros do not use up that
  // room. Field names match in either case.
  const DefCase cases[] = {
      {"trans:1|numstate:1", 1, "", 1, 1, 0, 24, 0, 120},
      {"TRANS:2", 0, "ButtonErr: Val out of range for [TRANS]", 0, 2, 0, 24, 0, 120},
      {"TEXTRECT:4,20,6", 0, "ButtonErr: Missing values for [TEXTRECT]", 0, 2, 0, 24, 0, 120},
      {"TEXTRECT:2,30,10,90", 1, "", 0, 2, 2, 30, 10, 90},
      {"NUMSTATE:3", 1, "", 0, 3, 0, 24, 0, 120},
      {"FOO:1", 0, "Unrecognized field in button", 0, 2, 0, 24, 0, 120},
      {"TRANS", 0, "ButtonErr: No field/value delineator", 0, 2, 0, 24, 0, 120},
      {"TRANS:1|", 1, "", 1, 2, 0, 24, 0, 120},
      {"TRANS:1|NUMSTATE:x|TEXTRECT:1,2,3,4", 0, "ButtonErr: Non-numeric val for [NUMSTATE]", 1, 2, 0, 24, 0, 120},
      {"TRANS:", 0, "ButtonErr: No values for [TRANS]", 0, 2, 0, 24, 0, 120},
      {"TEXTRECT:1,,3,4", 0, "ButtonErr: No value for [TEXTRECT]", 0, 2, 0, 24, 0, 120},
      {"TEXTRECT:1,2,3,4x", 0, "ButtonErr: Non-numeric val for [TEXTRECT]", 0, 2, 0, 24, 0, 120},
      {"TEXTRECT:1,2,3,4,5", 1, "", 0, 2, 1, 2, 3, 4},
      {"TRANS:-1", 0, "ButtonErr: Non-numeric val for [TRANS]", 0, 2, 0, 24, 0, 120},
      {"TRANS:1||NUMSTATE:1", 0, "ButtonErr: No field/value delineator", 1, 2, 0, 24, 0, 120},
      {"NUMSTATE:0", 1, "", 0, 0, 0, 24, 0, 120},
      {"NUMSTATE:99999999999999999999", 1, "", 0, 999999999, 0, 24, 0, 120},
      {"TRANS:0000000000001", 1, "", 1, 2, 0, 24, 0, 120},
      {"", 0, "", 0, 2, 0, 24, 0, 120},
  };
  for (const DefCase& c : cases) {
    SCOPED_TRACE(c.text);
    ButtonSkin s = defaults();
    // The filler text shows that the parser empties the buffer even when it has no error to
    // report.
    char error[SK_ERROR_TEXT] = "untouched";
    EXPECT_EQ(skParseButtonText(c.text, &s, error), c.result);
    EXPECT_STREQ(error, c.error);
    EXPECT_EQ(s.trans, c.trans);
    EXPECT_EQ(s.numState, c.numState);
    EXPECT_EQ(s.stateHeight, 24) << "the parser never changes the state height";
    EXPECT_EQ(s.textTop, c.textTop);
    EXPECT_EQ(s.textBottom, c.textBottom);
    EXPECT_EQ(s.textLeft, c.textLeft);
    EXPECT_EQ(s.textRight, c.textRight);
  }
}

TEST(ButtonDef, LongDefinitionsAreCutAndErrorsNeedNoBuffer) {
  // Only 254 characters are read: the TEXTRECT past them is never seen.
  std::string text = "NUMSTATE:" + std::string(245, '0') + "|TEXTRECT:9,9,9,9";
  ButtonSkin s = defaults();
  // The name and colon take 9 characters and the zeros 245, so the cut at 254 falls just before
  // the bar and the definition ends cleanly.
  EXPECT_EQ(skParseButtonText(text.c_str(), &s, nullptr), 1);
  EXPECT_EQ(s.textTop, 0);
  EXPECT_EQ(skParseButtonText("BAD", &s, nullptr), 0);
  EXPECT_EQ(skParseButtonText(nullptr, &s, nullptr), 0);
  // A field name as long as the whole text still fits the error buffer.
  std::string field(254, 'Q');
  char error[SK_ERROR_TEXT];
  EXPECT_EQ(skParseButtonText((field.substr(0, 200) + ":").c_str(), &s, error), 0);
  // The buffer starts without a value, so measuring it relies on the parser having written a
  // closing zero inside it.
  EXPECT_LT(strlen(error), (size_t)SK_ERROR_TEXT);
}

}  // namespace
