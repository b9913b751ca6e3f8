// The kill-statistics panel: a few lines of the mission's counters, the
// score and the time left, drawn at the top right of the main view every
// frame of an offline flight.
#include <cstdio>
#include <cstring>

#include "ai/offline.h"
#include "ai/stats.h"
#include "core/steplog.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/texture_font.h"
#include "scene/views.h"

void stLayOutPanel();

namespace {

constexpr int kLines = 15;
constexpr int32_t kNoValue = -999999;
constexpr int32_t kTextColour = 5;
constexpr int kLabelChars = 22;  // every label is padded to this
constexpr int kValueColumn = 14;  // the value stands after this many characters

struct Panel {
  RenderPort* port;
  int32_t left, fontHeight, valueOffset;
  int32_t lineY[kLines];
  char text[kLines][40];
  int32_t value[kLines];
  int count;
};
Panel gPanel;

const char kRule[] = "----------------------";

void add(const char* text, int32_t value = kNoValue) {
  if (gPanel.count >= kLines) return;
  snprintf(gPanel.text[gPanel.count], sizeof gPanel.text[0], "%s", text);
  gPanel.value[gPanel.count] = value;
  gPanel.count++;
}

// The lines of a mission type.
void fillLines(int32_t type) {
  gPanel.count = 0;
  switch (type) {
    case 0:
      add("--------Kills---------");
      add("  Planes:             ", stKills(ST_CLASS_AIRCRAFT));
      add("  Ships:              ", stKills(ST_CLASS_SHIP));
      add("  Buildings:          ", stKills(ST_CLASS_GROUND));
      add(kRule);
      add("  Hits_taken:         ", stHitsTaken());
      add(kRule);
      break;
    case 1:
    case 3:
      add(kRule);
      add("  Kills:              ", stKills(ST_CLASS_AIRCRAFT));
      add("  Hits:               ", stTargetHits(ST_CLASS_AIRCRAFT, ST_ALL_KINDS));
      add(type == 1 ? "  Hits_taken:         " : "  Hits taken:         ", stHitsTaken());
      add(kRule);
      break;
    case 2:
      add(kRule);
      add("  Ships:              ", stKills(ST_CLASS_SHIP));
      add("  Buildings:          ", stKills(ST_CLASS_GROUND));
      add("  Hits taken:         ", stHitsTaken());
      add(kRule);
      break;
    case 4:
      add(kRule);
      add("  Attempts:           ", stTouchdowns());
      add("  Successes:          ", stLandings());
      add(kRule);
      break;
    default:
      break;
  }
  add("  Score:              ", stScore());
  add(kRule);
  if (stTimeLimitShown()) {
    int32_t left = ofTimeLeft();
    if (left < 0) left = 0;
    char line[40];
    snprintf(line, sizeof line, "     Time:%02d:%02d", (int)(left / 60000), (int)(left / 1000 % 60));
    add(line);
  }
}

int32_t widthOf(const char* text, int n) {
  int32_t w = rnTextWidth(text, n, gPanel.fontHeight);
  return w > 0 ? w : n * (gPanel.fontHeight * 6 / 10);
}

}  // namespace

// Where the lines stand: the main view's port, 100 pixels left of the
// screen's right edge (further left when a label would not fit), one line
// of the font's height and 2 pixels below the other from the top.
void stLayOutPanel() {
  gPanel.port = vwGetViewport(0);
  if (!gPanel.port) return;
  gPanel.fontHeight = rnGetFontSize(0);
  if (gPanel.fontHeight <= 0) gPanel.fontHeight = 11;
  int32_t width = gPanel.port->width, height = gPanel.port->height;
  gPanel.left = width / 2 - 100;
  int32_t fit = width / 2 - 4 - widthOf(kRule, kLabelChars);
  if (fit < gPanel.left) gPanel.left = fit;
  gPanel.valueOffset = widthOf(kRule, kValueColumn);
  for (int i = 0; i < kLines; i++) gPanel.lineY[i] = height / 2 - i * (gPanel.fontHeight + 2) - 10;
}

void stDrawPanel() {
  ssLogStep("stDrawPanel");
  if (!stEnabled()) return;
  if (gPanel.port != vwGetViewport(0)) stLayOutPanel();
  if (!gPanel.port) return;
  fillLines(stMissionType());
  uint16_t colour = coGetPixel(kTextColour);
  // The values stand in one column, past the widest label (the font is not
  // of fixed width: "Hits_taken:" is wider than 14 dashes).
  int32_t valueOffset = gPanel.valueOffset;
  for (int i = 0; i < gPanel.count; i++) {
    if (gPanel.value[i] == kNoValue) continue;
    int n = (int)strlen(gPanel.text[i]);
    while (n > 0 && gPanel.text[i][n - 1] == ' ') n--;
    const int32_t w = widthOf(gPanel.text[i], n) + widthOf(" ", 1) * 2;
    if (w > valueOffset) valueOffset = w;
  }
  // ... and the panel moves left so that six characters of a value fit.
  int32_t x = gPanel.left;
  const int32_t over = x + valueOffset + widthOf("-00000", 6) - (gPanel.port->width / 2 - 4);
  if (over > 0) x -= over;
  for (int i = 0; i < gPanel.count; i++) {
    rnScreenText(gPanel.port, x, gPanel.lineY[i], gPanel.text[i], colour, gPanel.fontHeight);
    if (gPanel.value[i] == kNoValue) continue;
    char value[16];
    snprintf(value, sizeof value, "%i", (int)gPanel.value[i]);
    rnScreenText(gPanel.port, x + valueOffset, gPanel.lineY[i], value, colour, gPanel.fontHeight);
  }
  // The warning blinks once a second over the last ten seconds.
  int32_t left = ofTimeLeft();
  if (stTimeLimitShown() && left < 60000 && left / 1000 % 60 <= 10 && left % 1000 > 500) {
    static const char kWarning[] = "TIME WARNING!";
    int32_t w = widthOf(kWarning, (int)strlen(kWarning));
    rnScreenText(gPanel.port, -w / 2, gPanel.port->height / 2 - gPanel.fontHeight - 2, kWarning, colour,
                 gPanel.fontHeight);
  }
}

int stPanelLineCount() {
  fillLines(stMissionType());
  return gPanel.count;
}

const char* stPanelLine(int line) {
  static char text[64];
  text[0] = 0;
  if (line < 0 || line >= stPanelLineCount()) return text;
  if (gPanel.value[line] == kNoValue)
    snprintf(text, sizeof text, "%s", gPanel.text[line]);
  else
    snprintf(text, sizeof text, "%s%i", gPanel.text[line], (int)gPanel.value[line]);
  return text;
}
