/*
 * Turns a table of authored flight shapes into ready offsets from the leader. aiBuildFormations
 * has to run first: it copies the names and mirrored points into gFormations, and both lookups
 * read only that shared array. A member's place is a slot within a group of four plus, from the
 * second group on, a row offset that moves the whole group.
 */
#include "ai/formations.h"

#include <cstring>

Formation gFormations[kFormationCount];

namespace {

struct BuiltinFormation {
  const char* name;
  float points[9][3];  // slots 0..3, rows 0..4; x as authored, mirrored when built
};

// The rows of every formation lie behind the leader (y < 0).
const BuiltinFormation kBuiltin[kFormationCount] = {
    {"wedge",
     {{0, 0, 0}, {-2, -2, 0.2f}, {2, -2, 0.2f}, {4, -4, 0.4f}, {-6, -6, 0}, {6, -6, 0}, {-12, -12, 0}, {12, -12, 0},
      {0, -18, 0}}},
    {"vic",
     {{0, 0, 0}, {-1, -1, 0.1f}, {1, -1, 0.1f}, {2, -2, 0.2f}, {-3, -3, 0}, {3, -3, 0}, {-6, -6, 0}, {6, -6, 0},
      {0, -12, 0}}},
    {"echelon right",
     {{0, 0, 0}, {2, -2, 0.2f}, {4, -4, 0.4f}, {6, -6, 0.6f}, {-12, -6, 0}, {12, -6, 0}, {-24, -12, 0}, {24, -12, 0},
      {0, -18, 0}}},
    {"echelon left",
     {{0, 0, 0}, {-2, -2, 0.2f}, {-4, -4, 0.4f}, {-6, -6, 0.6f}, {-12, -6, 0}, {12, -6, 0}, {-24, -12, 0},
      {24, -12, 0}, {0, -18, 0}}},
    {"trail",
     {{0, 0, 0}, {0, -2, 0.2f}, {0, -4, 0.4f}, {0, -6, 0.6f}, {-12, -8, 0}, {12, -8, 0}, {-24, -16, 0}, {24, -16, 0},
      {32, -24, 0}}},
    {"ladder",
     {{0, 0, 0}, {0, -1, 0.4f}, {0, -2, 0.8f}, {0, -3, 1.2f}, {-4, -3, 0}, {4, -3, 0}, {-8, -6, 0}, {8, -6, 0},
      {0, -9, 0}}},
    {"diamond",
     {{0, 0, 0}, {-2, -2, 0}, {2, -2, 0}, {0, -4, 0}, {-8, -4, 0}, {4, -8, 0}, {0, -8, 0}, {-8, -12, 0},
      {8, -12, 0}}},
    {"fighting wing",
     {{0, 0, 0}, {20, -20, 0.2f}, {40, -40, 0.4f}, {60, -60, 0.6f}, {-2, -2, 0.2f}, {2, -2, 0.2f}, {-4, -4, 0.4f},
      {4, -4, 0.4f}, {-6, -6, 0.6f}}},
};

// Only the side flips: the wedge's authored {-2, -2, 0.2} becomes (2, -2, 0.2).
Vec3 mirrored(const float p[3]) { return Vec3(-p[0], p[1], p[2]); }

}  // namespace

void aiBuildFormations() {
  for (int f = 0; f < kFormationCount; f++) {
    Formation& out = gFormations[f];
    // Clearing first and copying one byte less than the array holds keeps the name terminated,
    // however long the source is.
    memset(out.name, 0, sizeof out.name);
    strncpy(out.name, kBuiltin[f].name, sizeof out.name - 1);
    for (int s = 0; s < kFormationSlots; s++) out.slots[s] = mirrored(kBuiltin[f].points[s]);
    for (int r = 0; r < kFormationRows; r++) out.rows[r] = mirrored(kBuiltin[f].points[kFormationSlots + r]);
  }
}

// Example: member 6 of the wedge takes slot 2, (-2, -2, 0.2), plus row 1, (-6, -6, 0), which gives
// (-8, -8, 0.2).
void aiFormationSlot(int formation, int member, Vec3* out) {
  if (formation < 0) formation = 0;
  if (formation >= kFormationCount) formation = kFormationCount - 1;
  if (member < 0) member = 0;
  const Formation& f = gFormations[formation];
  if (member < kFormationSlots) {
    *out = f.slots[member];
    return;
  }
  int row = member / kFormationSlots;
  // From member 20 on the row stays at 4, so member 20 shares the place of member 16.
  if (row >= kFormationRows) row = kFormationRows - 1;
  const Vec3& s = f.slots[member % kFormationSlots];
  const Vec3& r = f.rows[row];
  *out = Vec3(s.x + r.x, s.y + r.y, s.z + r.z);
}

// The match is exact and case-sensitive, and no built-in name is found before aiBuildFormations
// has run.
int aiFindFormation(const char* name) {
  if (!name) return -1;
  for (int f = 0; f < kFormationCount; f++)
    if (!strcmp(gFormations[f].name, name)) return f;
  return -1;
}
