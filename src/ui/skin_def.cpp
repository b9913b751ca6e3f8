// Button definition strings: FIELD:value items separated by "|".
#include "ui/skin.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The format takes exactly one string; messages without a field name are passed as the field with
// "%s".
void setError(char* error, const char* format, const char* field) {
  if (error) snprintf(error, SK_ERROR_TEXT, format, field);
}

// A value of digits only, as a number (held at 999,999,999 when it is
// longer); -1 when it is empty or holds anything but digits.
int32_t digits(const char* text, size_t length) {
  if (length == 0) return -1;
  int32_t value = 0;
  for (size_t i = 0; i < length; i++) {
    if (text[i] < '0' || text[i] > '9') return -1;
    // Nine digits still fit. With 1234567890 the value is 123456789 before the last digit, which
    // is over the limit, so it becomes 999999999 and stays there; the multiplication never
    // overflows.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
    else value = 999999999;
  }
  return value;
}

// One TEXTRECT value: four numbers separated by ",".
int textRect(const char* value, const char* field, ButtonSkin* skin, char* error) {
  int32_t numbers[4];
  int count = 0;
  // Stops after four numbers, so anything behind a fourth comma is ignored. "1,2,3" ends with too
  // few values, while "1,2," fails on the empty third one.
  for (const char* p = value; count < 4;) {
    const char* comma = strchr(p, ',');
    size_t length = comma ? (size_t)(comma - p) : strlen(p);
    if (length == 0) return setError(error, "ButtonErr: No value for [%.200s]", field), 0;
    if ((numbers[count] = digits(p, length)) < 0) return setError(error, "ButtonErr: Non-numeric val for [%.200s]", field), 0;
    count++;
    if (!comma) break;
    p = comma + 1;
  }
  if (count < 4) return setError(error, "ButtonErr: Missing values for [%.200s]", field), 0;
  // Written only once all four numbers are good, so a faulty TEXTRECT leaves the old rectangle
  // whole. The order is top, bottom, left, right: "2,30,4,60" spans 4 to 60 across and 2 to 30
  // down.
  skin->textTop = numbers[0];
  skin->textBottom = numbers[1];
  skin->textLeft = numbers[2];
  skin->textRight = numbers[3];
  return 1;
}

// One item; 1, or 0 with the error set.
int item(char* text, ButtonSkin* skin, char* error) {
  char* colon = strchr(text, ':');
  if (!colon) return setError(error, "%s", "ButtonErr: No field/value delineator"), 0;
  *colon = 0;
  // Field names match in any case. The cast matters because toupper is undefined for negative char
  // values.
  for (char* c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
  const char* field = text;
  const char* value = colon + 1;
  if (!*value) return setError(error, "ButtonErr: No values for [%.200s]", field), 0;
  if (strcmp(field, "TEXTRECT") == 0) return textRect(value, field, skin, error);
  bool trans = strcmp(field, "TRANS") == 0;
  if (!trans && strcmp(field, "NUMSTATE") != 0) return setError(error, "%s", "Unrecognized field in button"), 0;
  int32_t number = digits(value, strlen(value));
  if (number < 0) return setError(error, "ButtonErr: Non-numeric val for [%.200s]", field), 0;
  if (!trans) {
    skin->numState = number;
    return 1;
  }
  // A minus sign has already failed as a non-digit, so only the upper end needs a test.
  if (number > 1) return setError(error, "ButtonErr: Val out of range for [%.200s]", field), 0;
  skin->trans = number;
  return 1;
}

}  // namespace

int skParseButtonText(const char* text, ButtonSkin* skin, char* error) {
  if (error) error[0] = 0;
  char buffer[SK_DEF_TEXT];
  if (!text) return 0;
  // The items are cut apart in place, so the work is done on a copy. A text longer than 254
  // characters loses its end, and the item at the cut is parsed as it then stands.
  snprintf(buffer, sizeof buffer, "%s", text);
  if (!buffer[0]) return 0;
  // A bar at the very end is accepted, but an empty item between two bars fails for want of a
  // colon. Items before a fault have already changed the skin.
  for (char* at = buffer; *at;) {
    char* bar = strchr(at, '|');
    if (bar) *bar = 0;
    if (!item(at, skin, error)) return 0;
    if (!bar) break;
    at = bar + 1;
  }
  return 1;
}

int skParseButtonDef(PfResLib module, uint16_t id, ButtonSkin* skin, char* error) {
  // As large as the parser's own copy, so that copy cuts nothing further.
  char text[SK_DEF_TEXT];
  pfLoadString(module, id, text, sizeof text);
  return skParseButtonText(text, skin, error);
}
