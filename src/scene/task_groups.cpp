/*
 * Turns "ZG" marker nodes and the rows of the TGROUPS table into boat models, gathers the boats
 * into convoys and sails the convoys along paths. A timer on each path unit sets a convoy's
 * course; wdStepConvoy moves an ideal leader along it and derives a station for each boat afloat,
 * wdSteerTaskGroup turns the boat toward that station, and wdMoveTaskGroupsBy moves its nodes. The
 * layers refer to each other by index into global arrays, so wdBuildTaskGroups comes first, then
 * wdBuildConvoys, then wdLoadPaths. A sunk boat keeps its slot but is neither steered nor moved
 * until raised.
 */
#include "scene/task_groups.h"

#include "core/alloc.h"
#include "core/clock.h"
#include "core/timerq.h"
#include "core/console.h"
#include "core/pack.h"
#include "scene/ground_objects.h"
#include "scene/grid.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/refs.h"
#include "scene/terrain_tiles.h"
#include "scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TaskGroup gTaskGroups[WD_MAX_TASK_GROUPS];
int32_t gTaskGroupCount;
Convoy gConvoys[WD_MAX_CONVOYS];
int32_t gConvoyCount;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

SceneModel* instanceOf(const TaskGroup& g) { return (SceneModel*)obRefGet(g.instance); }
SceneNode* firstOf(const TaskGroup& g) { return (SceneNode*)obRefGet(g.firstNode); }
bool isShadow(const SceneNode* n) { return n->name[0] == '~'; }

// The members of a group in order: the first node and its siblings, at
// most WD_MAX_BOAT_NODES.
template <typename Visit>
void forMembers(const TaskGroup& g, Visit visit) {
  // k counts shadow nodes too, so it stays in step with baseOffsets and turnedOffsets even where a
  // visitor skips a shadow. The sibling is read after the visit, so a visitor must leave the node
  // linked.
  int32_t k = 0;
  for (SceneNode* n = firstOf(g); n && k < WD_MAX_BOAT_NODES; n = obSibling(n), k++) visit(n, k);
}

// Moves the nodes to the group position plus their turned offsets. After a change of heading
// turnMembers has to run first, or the nodes keep their old arrangement around the new position.
void placeMembers(TaskGroup& g) {
  forMembers(g, [&](SceneNode* n, int32_t k) {
    if (isShadow(n)) return;
    WorldVector p = {g.position.x + g.turnedOffsets[k].x, g.position.y + g.turnedOffsets[k].y,
                     g.position.z + g.turnedOffsets[k].z};
    obMoveObject(n, &p);
  });
}

// Rotates the offsets but moves no node; placeMembers does that later. Each turn starts from
// baseOffsets, not from the last result, so rounding does not build up over many small turns.
void turnMembers(TaskGroup& g, const AngleTriple* angles) {
  int16_t m[9];
  obAnglesToMatrix(m, angles);
  forMembers(g, [&](SceneNode* n, int32_t k) {
    if (isShadow(n)) return;
    obSetOrientation(n, angles);
    const WorldVector& b = g.baseOffsets[k];
    // Matrix entries carry 14 fraction bits, so 16384 stands for 1.0 and the shift removes the
    // scale. Heights are kept as they are, even when the angles hold pitch or roll.
    g.turnedOffsets[k] = WorldVector{(int32_t)(((int64_t)b.x * m[0] + (int64_t)b.z * m[2]) >> 14), b.y,
                                     (int32_t)(((int64_t)b.x * m[6] + (int64_t)b.z * m[8]) >> 14)};
  });
  g.angles = *angles;
}

// Brings an angle difference into -32767..32768, the short way round. Turning from 32000 to -32000
// gives -64000, which masks to 1536: a small turn onward instead of almost a full circle back.
int32_t wrapAngle(int32_t a) {
  a &= 0xFFFF;
  return a > 32768 ? a - 65536 : a;
}

// "Kk": two characters as a decimal number, -1 when they are not digits.
int32_t twoDigits(const char* p) {
  // The second character is read only when the first is a digit, so a string that ends early is
  // not read past its terminator.
  return isDigit(p[0]) && isDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

// ------------------------------------------------------------ paths

struct PathPoint {
  int32_t x, y, z;  // feet in flight-model axes
  // The complement keeps path 0 apart from point 0: path 0 is stored as -1 and path 7 as -8, so
  // any negative value means a path.
  int32_t next;     // following point, or ~path to continue on
};

struct PathUnit {
  int32_t convoy;
  int32_t path;
  int32_t point;  // the point sailed toward
  WorldVector start, target, legStart;  // feet
  int32_t arrival, legTime;
  int32_t active;
};

struct Paths {
  PathPoint* points;
  int32_t pointCount;
  // Slot 0 holds the count, so segment s is found in slot s + 1. A missing segment holds -1.
  int32_t index[WD_MAX_PATHS][WD_PATH_SEGMENTS + 1];  // segment count, first point of each segment
  int32_t pathCount;
  PathUnit units[WD_MAX_CONVOYS];
  int32_t unitCount;
};
Paths gPaths;

// Swaps the two upper axes and mirrors x; unitsOf is the inverse apart from the fraction of a foot
// lost in the division. Ten feet along negative x, 2 up y and 30 along z in world units become
// (10, 30, 2).
WorldVector feetOf(const WorldVector& u) {
  return WorldVector{-u.x / WD_UNITS_PER_FOOT, u.z / WD_UNITS_PER_FOOT, u.y / WD_UNITS_PER_FOOT};
}
WorldVector unitsOf(const WorldVector& f) {
  return WorldVector{-f.x * WD_UNITS_PER_FOOT, f.z * WD_UNITS_PER_FOOT, f.y * WD_UNITS_PER_FOOT};
}

// Gives -1 for a path or segment that does not exist. Callers rely on this to leave a convoy where
// it is.
int32_t firstPoint(int32_t path, int32_t segment) {
  if (path < 0 || path >= gPaths.pathCount) return -1;
  if (segment < 0) segment = 0;
  if (segment >= WD_PATH_SEGMENTS) return -1;
  return gPaths.index[path][segment + 1];
}

void unitStep(int32_t due, int32_t spare, void* object);

// Sends the unit from legStart to the given point, which must be a valid index. The leg time comes
// from the length in feet, height included, while the convoy's course is flat.
void startLeg(PathUnit& u, int32_t point) {
  u.point = point;
  const PathPoint& p = gPaths.points[point];
  u.target = WorldVector{p.x, p.y, p.z};
  double dx = u.target.x - u.legStart.x, dy = u.target.y - u.legStart.y, dz = u.target.z - u.legStart.z;
  double feet = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A leg of length 0 still takes a frame, so the walk never loops within one.
  u.legTime = std::max(1, (int32_t)std::min(feet * 1000 / (double)WD_PATH_SPEED, 1e9));
  // Set before wdSetConvoyCourse, which works out the leg time from this arrival and the clock.
  u.arrival = gClock.nowMs + u.legTime;
  WorldVector from = unitsOf(u.legStart), to = unitsOf(u.target);
  from.y = to.y = 0;
  wdSetConvoyCourse(u.convoy, &to, &from, u.arrival);
  // The queue holds the address of the unit, so units must stay in place in gPaths while a step is
  // pending; wdFreePaths cancels them.
  tmSchedule(u.arrival, unitStep, &u);
}

// Runs when a leg's time is up: the point just reached becomes the start of the next leg. A
// negative link leads to the first point of segment 0 of another path.
void unitStep(int32_t, int32_t, void* object) {
  PathUnit& u = *(PathUnit*)object;
  if (!u.active || u.point < 0) return;
  u.legStart = u.target;
  int32_t next = gPaths.points[u.point].next;
  if (next < 0) next = firstPoint(~next, 0);
  if (next < 0 || next >= gPaths.pointCount) {
    u.active = 0;  // the path ends nowhere: the convoy stays at its last point
    return;
  }
  // Coming round to the start of the unit's own path begins a new lap. wdRaiseBoat then puts each
  // boat back at its start position, including those that were not sunk.
  if (next == firstPoint(u.path, 0))
    for (int32_t m = 0; m < gConvoys[u.convoy].memberCount; m++) wdRaiseBoat(u.convoy, m);
  startLeg(u, next);
}

bool validConvoy(int32_t convoy, int32_t member) {
  if (convoy < 0 || convoy >= gConvoyCount || member < 0 || member >= gConvoys[convoy].memberCount) {
    apPrint(1, "\nConvoy %d boat %d refused", convoy, member);
    return false;
  }
  return true;
}

// Links each boat to the nearest one ahead that is afloat: -1 follows the leader point, -2 marks a
// sunk boat. With three boats and the middle one sunk the links are -1, -2, 0. A link always
// points to a lower index, which wdStepConvoy depends on.
void relinkConvoy(Convoy& c) {
  int32_t ahead = -1;
  for (int32_t m = 0; m < c.memberCount; m++) {
    ConvoyMember& e = c.members[m];
    if (gTaskGroups[e.group].sunk) {
      e.follow = -2;
      continue;
    }
    e.follow = ahead;
    ahead = m;
  }
}

// White space as the standard scanners know it in the C locale.
bool isScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next word of at most width characters at p, as "%<width>s"
// does: past white space, up to the next white space or the width (a longer
// word leaves its rest for the next read). False at the end of the text.
bool nextWord(const char*& p, char* out, int32_t width) {
  while (isScanSpace(*p)) p++;
  if (!*p) return false;
  int32_t n = 0;
  while (n < width && *p && !isScanSpace(*p)) out[n++] = *p++;
  // The terminator comes on top of width characters, so out needs room for width + 1.
  out[n] = 0;
  return true;
}

}  // namespace

// ------------------------------------------------------------ table

int32_t wdParseTaskGroupTable(const char* text, uint32_t size, TaskGroupRow* rows, int32_t max) {
  int32_t count = 0, line = 0;
  uint32_t at = 0;
  while (at < size) {
    const char* newline = (const char*)memchr(text + at, '\n', size - at);
    uint32_t end = newline ? (uint32_t)(newline - text) : size;
    line++;
    char buffer[80] = {};
    // The text has no terminator of its own. At most 79 characters are copied into the zeroed
    // buffer, which therefore always ends in a zero; the rest of a longer line is ignored.
    uint32_t length = std::min<uint32_t>(end - at, sizeof buffer - 1);
    memcpy(buffer, text + at, length);
    at = end + 1;
    if (char* hash = strchr(buffer, '#')) *hash = 0;
    char key[16], station[4], boat[4], path[4], field[4], extra[4];
    // Six words as "%15s %3s %3s %3s %3s %3s" would read them.
    const char* p = buffer;
    char* words[6] = {key, station, boat, path, field, extra};
    int n = 0;
    while (n < 6 && nextWord(p, words[n], n == 0 ? 15 : 3)) n++;
    // Blank lines and lines holding only a comment are skipped without a message.
    if (n <= 0) continue;
    // A sixth word makes n 6 and drops the row. The word buffers are wider than the accepted
    // lengths so that an overlong word is noticed instead of cut to fit. Path 00 is accepted,
    // field 00 is not.
    bool ok = n == 5 && strlen(key) >= 1 && strlen(key) <= 5 && strlen(station) == 1 && isUpper(station[0]) &&
              strlen(boat) == 1 && isUpper(boat[0]) && strlen(path) == 2 && twoDigits(path) >= 0 &&
              strlen(field) == 2 && twoDigits(field) >= 1;
    if (!ok || count >= max) {
      apPrint(1, "\nTask group table line %d dropped", line);
      continue;
    }
    TaskGroupRow& r = rows[count++];
    memset(&r, 0, sizeof r);
    strcpy(r.key, key);
    r.station = station[0], r.boat = boat[0];
    memcpy(r.path, path, 2);
    memcpy(r.field, field, 2);
  }
  return count;
}

// ------------------------------------------------------------ task groups

static int32_t buildTaskGroup(PackFile* archive, PackFile* textures, SceneNode* z, const TaskGroupRow& row) {
  if (gTaskGroupCount >= WD_MAX_TASK_GROUPS) {
    apPrint(1, "\nTask group %.7s: more than %d groups", z->name, WD_MAX_TASK_GROUPS);
    return -1;
  }
  const int32_t* v = obImageVertices(z);
  VertexBlock* block = obVertexBlock(z);
  // The marker needs two vertices: the first is the start position, and the line from it to the
  // second gives the heading.
  if (!v || !block || block->count < 2) {
    apPrint(1, "\nTask group %.7s has no direction", z->name);
    return -1;
  }
  char name[8] = "FTB";
  name[3] = row.boat;
  SceneModel* model = obLoadObjectFrom(archive, textures, name);
  if (!model) {
    apPrint(1, "\nBoat %s not found", name);
    return -1;
  }
  TaskGroup& g = gTaskGroups[gTaskGroupCount];
  g = TaskGroup{};
  g.start = WorldVector{z->position.x + v[0], z->position.y + v[1], z->position.z + v[2]};
  WorldVector dir = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
  obAnglesFromVectorFast(&g.angles, &dir);
  g.position = g.start;
  g.path = twoDigits(row.path);
  for (SceneNode* n = obFirstNode(model); n; n = obSibling(n)) {
    // The field digits written here are what wdBuildConvoys later compares with its markers. A
    // node named just "P" gets the form wdParsePathName reads: path "03" gives "P00003".
    if (n->name[0] == 'F') n->name[1] = row.field[0], n->name[2] = row.field[1];
    if (n->name[0] == 'P' && n->name[1] == 0) snprintf(n->name, sizeof n->name, "P000%c%c", row.path[0], row.path[1]);
  }
  if (!obLinkObject(model)) {
    obFreeObject(model);
    return -1;
  }
  g.instance = model->link;
  g.firstNode = obRefNew(obFirstNode(model));
  SceneNode* first = obFirstNode(model);
  char station[8] = "GRPOS";
  station[5] = row.station;
  forMembers(g, [&](SceneNode* n, int32_t k) {
    g.memberCount = k + 1;
    // Offsets are taken from the first node, which makes that node the pivot of the group when it
    // turns.
    g.baseOffsets[k] = WorldVector{n->position.x - first->position.x, n->position.y - first->position.y,
                                   n->position.z - first->position.z};
    g.turnedOffsets[k] = g.baseOffsets[k];
    // The row's station letter picks one of the "GRPOS" nodes. The vector between its first two
    // vertices, times 100, is the boat's place relative to the one it follows.
    if (!strcmp(n->name, station)) {
      const int32_t* s = obImageVertices(n);
      VertexBlock* b = obVertexBlock(n);
      if (s && b && b->count >= 2)
        g.stationOffset = WorldVector{100 * (s[3] - s[0]), 100 * (s[4] - s[1]), 100 * (s[5] - s[2])};
    }
    if (n->name[0] == '~' && n->name[1] == 'W') {
      if (n->name[5] < '0' || n->name[5] > '2')
        apPrint(1, "\nWake %d out of range", n->name[5] - '0');
      else
        n->flags |= OB_NODE_HIDDEN;
    } else if (!(n->flags & OB_NODE_HIDDEN) && n->name[0] != 'P' && strncmp(n->name, "GRPOS", 5) != 0) {
      // Shadows are added to the terrain but kept out of the grid. Hidden nodes, "P" nodes and
      // station markers go into neither.
      trAddObject(n);
      if (!isShadow(n)) obGridInsert(1, n);
    }
  });
  wdPlaceTaskGroup(gTaskGroupCount);
  return gTaskGroupCount++;
}

// Gives each "ZG" node of the field the first row whose key equals the rest of its name, so "ZGA1"
// takes key "A1". Without a table there are no rows, and each marker is reported and skipped. The
// result is 0 even when boats failed to build.
int32_t wdBuildTaskGroups(PackFile* archive, PackFile* textures, SceneModel* field) {
  if (!field) return 0;
  TaskGroupRow rows[WD_MAX_TABLE_ROWS];
  int32_t rowCount = 0;
  uint32_t size = pkMemberSize(archive, "TGROUPS");
  if (char* text = size && size < 65536 ? (char*)pkLoadMember(archive, "TGROUPS") : nullptr) {
    rowCount = wdParseTaskGroupTable(text, size, rows, WD_MAX_TABLE_ROWS);
    utFree(text);
  }
  for (SceneNode* n = obFirstNode(field); n; n = obSibling(n)) {
    if (n->name[0] != 'Z' || n->name[1] != 'G') continue;
    const TaskGroupRow* row = nullptr;
    for (int32_t r = 0; r < rowCount && !row; r++)
      if (!strncmp(rows[r].key, n->name + 2, sizeof rows[r].key)) row = &rows[r];
    if (!row) {
      apPrint(1, "\nTask group %.7s has no row", n->name);
      continue;
    }
    buildTaskGroup(archive, textures, n, *row);
  }
  return 0;
}

// Convoy members hold indexes into this table, so convoys built earlier must not be used once it
// is emptied.
void wdFreeTaskGroups() {
  for (int32_t i = 0; i < gTaskGroupCount; i++) {
    TaskGroup& g = gTaskGroups[i];
    obRefFree(g.firstNode);
    if (SceneModel* m = instanceOf(g)) obFreeObject(m);
    g = TaskGroup{};
  }
  gTaskGroupCount = 0;
}

int32_t wdTaskGroupIndexOf(const SceneNode* node) {
  if (!node) return -1;
  const SceneModel* m = obNodeModel(node);
  for (int32_t i = 0; i < gTaskGroupCount; i++)
    if (instanceOf(gTaskGroups[i]) == m) return i;
  return -1;
}

int wdTaskGroupPositionOf(WorldVector* out, const SceneNode* node) {
  int32_t i = wdTaskGroupIndexOf(node);
  if (i < 0) return -1;
  *out = gTaskGroups[i].position;
  return 0;
}

// Returns 1 when found, unlike wdTaskGroupPositionOf and wdTaskGroupDestinationOf, which return 0
// for success. The array is not written when the node belongs to no group.
int wdTaskGroupVelocityOf(const SceneNode* node, int32_t velocity[3]) {
  int32_t i = wdTaskGroupIndexOf(node);
  if (i < 0) return 0;
  velocity[0] = gTaskGroups[i].velocity.x, velocity[1] = gTaskGroups[i].velocity.y;
  velocity[2] = gTaskGroups[i].velocity.z;
  return 1;
}

// Hands out the station offset, a vector relative to the boat ahead and not yet turned to the
// course, rather than a point in the world.
int wdTaskGroupDestinationOf(const SceneNode* node, WorldVector* out) {
  int32_t i = wdTaskGroupIndexOf(node);
  if (i < 0) return -1;
  *out = gTaskGroups[i].stationOffset;
  return 0;
}

// Puts the group back at its start but keeps its current heading. Speed 0 makes wdMoveTaskGroupsBy
// pass over it until it is steered again.
void wdPlaceTaskGroup(int32_t group) {
  if (group < 0 || group >= gTaskGroupCount) return;
  TaskGroup& g = gTaskGroups[group];
  AngleTriple a = g.angles;
  turnMembers(g, &a);
  g.position = g.start;
  placeMembers(g);
  g.velocity = WorldVector{};
  g.speed = 0;
}

void wdOrientTaskGroup(int32_t group, const AngleTriple* angles) {
  if (group < 0 || group >= gTaskGroupCount) return;
  TaskGroup& g = gTaskGroups[group];
  if (g.angles.heading == angles->heading && g.angles.pitch == angles->pitch && g.angles.roll == angles->roll) return;
  // The nodes take up their new places at the next placeMembers.
  turnMembers(g, angles);
}

void wdSteerTaskGroup(int32_t group, const WorldVector* s, int32_t convoySpeed, const WorldVector* convoyVelocity,
                      int32_t ms) {
  if (group < 0 || group >= gTaskGroupCount) return;
  TaskGroup& g = gTaskGroups[group];
  g.steerPoint = *s;
  // The wanted velocity is the convoy's plus 0.015 of the gap to the station per second: a boat
  // 10000 units behind aims for 150 units per second more.
  double wx = convoyVelocity->x + 0.015 * ((double)s->x - g.position.x);
  double wz = convoyVelocity->z + 0.015 * ((double)s->z - g.position.z);
  // A convoy speed of 1000 keeps the boat between 200 and 1200, so it can catch up or drop back
  // but still has way on. A convoy speed of 0 stops it.
  double lo = 0.2 * convoySpeed, hi = 1.2 * convoySpeed;
  double speed = std::min(std::max(std::trunc(std::sqrt(wx * wx + wz * wz)), lo), hi);
  AngleTriple wanted = g.angles;
  if (wx != 0 || wz != 0) {
    WorldVector w = {(int32_t)std::max(std::min(wx, 1e9), -1e9), 0, (int32_t)std::max(std::min(wz, 1e9), -1e9)};
    obAnglesFromVector(&wanted, &w);
  }
  int32_t diff = wrapAngle(wanted.heading - g.angles.heading);
  // The difference is capped to one second's turn and then scaled by ms, so the turn eases off
  // near the wanted heading: a difference of 100, if under the cap, gives 10 in 100 ms.
  int32_t turn = std::max(-(int32_t)WD_TURN_PER_SECOND, std::min((int32_t)WD_TURN_PER_SECOND, diff));
  AngleTriple a = g.angles;
  a.heading = (int16_t)(a.heading + (int32_t)((int64_t)turn * std::max(ms, 0) / 1000));
  g.speed = (int32_t)speed;
  WorldVector forward = {0, 0, g.speed};
  AngleTriple level = {0, 0, a.heading};
  // Velocity follows the heading the boat now has, not the wanted one, so it sails an arc instead
  // of sliding sideways.
  obToWorld(&g.velocity, &forward, &level);
  g.velocity.y = 0;
  wdOrientTaskGroup(group, &a);
}

void wdMoveTaskGroupsBy(int32_t ms) {
  if (ms <= 0) return;
  for (int32_t i = 0; i < gTaskGroupCount; i++) {
    TaskGroup& g = gTaskGroups[i];
    if (g.sunk || g.speed == 0) continue;
    // The product is taken in 64 bits before dividing: 1500 units per second over 40 ms gives 60
    // units.
    g.distance += (int32_t)((int64_t)g.speed * ms / 1000);
    g.position.x += (int32_t)((int64_t)g.velocity.x * ms / 1000);
    g.position.z += (int32_t)((int64_t)g.velocity.z * ms / 1000);
    placeMembers(g);
  }
}

// ------------------------------------------------------------ convoys

int32_t wdBuildConvoys() {
  wdFreeConvoys();
  for (SceneModel* m = gWorldList; m; m = obNextModel(m)) {
    for (SceneNode* z = obFirstNode(m); z; z = obSibling(z)) {
      if (z->name[0] != 'Z' || z->name[1] != '0' || !isUpper(z->name[2])) continue;
      if (gConvoyCount >= WD_MAX_CONVOYS) break;
      int32_t field = twoDigits(z->name + 5);
      if (field < 1) continue;
      Convoy& c = gConvoys[gConvoyCount];
      c = Convoy{};
      // Members: boats "F" + the field digits + "CB" or "BB" that belong to
      // a task group, by their number.
      for (int32_t g = 0; g < gTaskGroupCount; g++) {
        SceneNode* n = firstOf(gTaskGroups[g]);
        for (; n; n = obSibling(n))
          if (n->name[0] == 'F' && n->name[1] == z->name[5] && n->name[2] == z->name[6] &&
              ((n->name[3] == 'C' && n->name[4] == 'B') || (n->name[3] == 'B' && n->name[4] == 'B')))
            break;
        if (!n || c.memberCount >= WD_MAX_TASK_GROUPS) continue;
        ConvoyMember& e = c.members[c.memberCount++];
        e.node = obRefNew(n);
        e.group = g;
        e.stationOffset = gTaskGroups[g].stationOffset;
      }
      // Sorts by the number after the five-character prefix, so "F12CB3" comes before "F12CB10",
      // which a text comparison would reverse. The order decides who leads.
      auto number = [](const ConvoyMember& e) { return atoi(((SceneNode*)obRefGet(e.node))->name + 5); };
      for (int32_t i = 1; i < c.memberCount; i++)
        for (int32_t j = i; j > 0 && number(c.members[j - 1]) > number(c.members[j]); j--)
          std::swap(c.members[j - 1], c.members[j]);
      // The slot has not been counted yet, so the next marker reuses it. Every counted convoy thus
      // has a member 0, which wdLoadPaths reads unchecked.
      if (c.memberCount == 0) continue;
      const TaskGroup& lead = gTaskGroups[c.members[0].group];
      c.leader = WorldVector{lead.start.x, 0, lead.start.z};
      c.destination = c.leader;
      c.path = lead.path;
      memcpy(c.name, ((SceneNode*)obRefGet(c.members[0].node))->name, 7);
      relinkConvoy(c);
      gConvoyCount++;
    }
  }
  return gConvoyCount;
}

void wdFreeConvoys() {
  for (int32_t i = 0; i < gConvoyCount; i++)
    for (int32_t m = 0; m < gConvoys[i].memberCount; m++) obRefFree(gConvoys[i].members[m].node);
  gConvoyCount = 0;
}

// Starts a straight, flat leg that ends at the given clock time. A course of 6000 units with 4000
// ms left gives a velocity of 1500 units per second.
void wdSetConvoyCourse(int32_t convoy, const WorldVector* destination, const WorldVector* start, int32_t arrival) {
  if (convoy < 0 || convoy >= gConvoyCount) {
    apPrint(1, "\nConvoy %d refused", convoy);
    return;
  }
  Convoy& c = gConvoys[convoy];
  c.destination = WorldVector{destination->x, 0, destination->z};
  c.course = WorldVector{destination->x - start->x, 0, destination->z - start->z};
  c.arrival = arrival;
  c.legTime = c.remaining = arrival - gClock.nowMs;
  if (c.legTime <= 0) {
    // Due now or past: the leader is at the destination and waits there.
    c.legTime = c.remaining = 0;
    c.leader = c.destination;
    c.velocity = WorldVector{};
    c.speed = 0;
    return;
  }
  c.leader = WorldVector{start->x, 0, start->z};
  c.velocity = WorldVector{(int32_t)((int64_t)c.course.x * 1000 / c.legTime), 0,
                           (int32_t)((int64_t)c.course.z * 1000 / c.legTime)};
  double length = std::trunc(std::sqrt((double)c.course.x * c.course.x + (double)c.course.z * c.course.z));
  c.speed = (int32_t)std::min(length * 1000 / c.legTime, 2e9);
}

void wdStepConvoy(int32_t convoy, int32_t ms) {
  if (convoy < 0 || convoy >= gConvoyCount) return;
  Convoy& c = gConvoys[convoy];
  if (c.legTime > 0) {
    c.remaining = std::max(0, c.remaining - std::max(ms, 0));
    // Measured back from the destination, so the leader lands on it exactly: with course 6000 and
    // 1000 of 4000 ms left it is 1500 units short. Adding up steps would drift.
    c.leader = WorldVector{c.destination.x - (int32_t)((int64_t)c.course.x * c.remaining / c.legTime), 0,
                           c.destination.z - (int32_t)((int64_t)c.course.z * c.remaining / c.legTime)};
    // Only the velocity is cleared; the speed stays, so boats can still close up on their
    // stations.
    if (c.remaining == 0) c.velocity = WorldVector{};
  }
  AngleTriple angles = {};
  if (c.course.x || c.course.z) obAnglesFromVector(&angles, &c.course);
  angles.roll = angles.pitch = 0;
  int16_t m[9];
  obAnglesToMatrix(m, &angles);
  for (int32_t k = 0; k < c.memberCount; k++) {
    ConvoyMember& e = c.members[k];
    if (e.follow == -2) continue;
    // The boat ahead has a lower index, so its station is already computed in this pass. Offsets
    // therefore add up down the line, turned to the course.
    const WorldVector& f = e.follow < 0 ? c.leader : c.members[e.follow].station;
    const WorldVector& o = e.stationOffset;
    e.station = WorldVector{f.x + (int32_t)(((int64_t)o.x * m[0] + (int64_t)o.z * m[2]) >> 14), 0,
                            f.z + (int32_t)(((int64_t)o.x * m[6] + (int64_t)o.z * m[8]) >> 14)};
    wdSteerTaskGroup(e.group, &e.station, c.speed, &c.velocity, ms);
  }
}

// Restarts the current leg from the given position with the same destination and arrival, then
// sets the boats straight onto their stations. If the arrival has passed, the leader goes to the
// destination instead.
void wdSetConvoyPosition(int32_t convoy, const WorldVector* position) {
  if (convoy < 0 || convoy >= gConvoyCount) {
    apPrint(1, "\nConvoy %d refused", convoy);
    return;
  }
  Convoy& c = gConvoys[convoy];
  WorldVector d = c.destination;
  wdSetConvoyCourse(convoy, &d, position, c.arrival);
  // A step of 0 ms computes the stations without advancing the leader or turning a boat.
  wdStepConvoy(convoy, 0);
  for (int32_t k = 0; k < c.memberCount; k++) {
    ConvoyMember& e = c.members[k];
    if (e.follow == -2) continue;
    TaskGroup& g = gTaskGroups[e.group];
    g.position = WorldVector{e.station.x, g.position.y, e.station.z};
    placeMembers(g);
  }
}

// The sunk mark must be set before relinkConvoy, which reads it to let the boats behind follow the
// next one ahead. The result is 0 in all cases; wdSinkBoatOfNode tells whether a boat went down.
int wdSinkBoat(int32_t convoy, int32_t member) {
  if (!validConvoy(convoy, member)) return 0;
  TaskGroup& g = gTaskGroups[gConvoys[convoy].members[member].group];
  if (g.sunk) return 0;
  g.sunk = 1;
  wdPlaceTaskGroup(gConvoys[convoy].members[member].group);
  relinkConvoy(gConvoys[convoy]);
  return 0;
}

// Also resets a boat that is afloat: back to its start, stopped, with its "F" nodes repaired.
void wdRaiseBoat(int32_t convoy, int32_t member) {
  if (!validConvoy(convoy, member)) return;
  int32_t group = gConvoys[convoy].members[member].group;
  TaskGroup& g = gTaskGroups[group];
  g.sunk = 0;
  wdPlaceTaskGroup(group);
  forMembers(g, [](SceneNode* n, int32_t) {
    if (n->name[0] == 'F') wdRepairGroundObject(wdGroundObjectIndex(n));
  });
  relinkConvoy(gConvoys[convoy]);
}

int wdIsBoatSunk(int32_t convoy, int32_t member) {
  if (convoy < 0 || convoy >= gConvoyCount || member < 0 || member >= gConvoys[convoy].memberCount) return 0;
  return gTaskGroups[gConvoys[convoy].members[member].group].sunk;
}

int32_t wdFindBoat(int32_t group, int32_t* member) {
  for (int32_t c = 0; c < gConvoyCount; c++)
    for (int32_t m = 0; m < gConvoys[c].memberCount; m++)
      if (gConvoys[c].members[m].group == group) {
        *member = m;
        return c;
      }
  *member = -1;
  return -1;
}

int wdSinkBoatOfNode(const SceneNode* node) {
  int32_t group = wdTaskGroupIndexOf(node), member;
  // member is filled in only when a group was found; the test below reads it only for a valid
  // convoy.
  int32_t convoy = group < 0 ? -1 : wdFindBoat(group, &member);
  if (convoy < 0 || wdIsBoatSunk(convoy, member)) return 0;
  wdSinkBoat(convoy, member);
  return 1;
}

// ------------------------------------------------------------ paths

int32_t wdParsePathName(const char* name, int32_t* segment, int32_t* next) {
  if (!name || name[0] != 'P') return -1;
  for (int i = 1; i <= 5; i++)
    if (!isDigit(name[i])) return -1;
  if (name[6] != 0) return -1;
  if (segment) *segment = name[3] - '0';
  if (next) *next = twoDigits(name + 4);
  return twoDigits(name + 1);
}

int wdLoadPaths(PackFile* archive, PackFile* textures) {
  wdFreePaths();
  // If the model is missing, pathCount stays 0, firstPoint answers -1 and the units remain
  // inactive.
  SceneModel* model = obLoadObjectFrom(archive, textures, "BTPAS00");
  if (model) {
    int32_t total = 0;
    for (SceneNode* n = obFirstNode(model); n; n = obSibling(n)) {
      int32_t segment, next, path = wdParsePathName(n->name, &segment, &next);
      VertexBlock* b = obVertexBlock(n);
      if (path < 0 || !b || b->count <= 0) continue;
      // A first pass counts the points so that the second can fill a single block.
      total += b->count;
      gPaths.pathCount = std::max(gPaths.pathCount, path + 1);
    }
    gPaths.points = total ? (PathPoint*)utAlloc(sizeof(PathPoint) * total) : nullptr;
    // Zero is a valid point number, so empty entries need -1.
    for (auto& row : gPaths.index)
      for (int32_t& i : row) i = -1;
    for (int32_t p = 0; p < WD_MAX_PATHS; p++) gPaths.index[p][0] = 0;
    for (SceneNode* n = obFirstNode(model); n && gPaths.points; n = obSibling(n)) {
      int32_t segment, next, path = wdParsePathName(n->name, &segment, &next);
      VertexBlock* b = obVertexBlock(n);
      const int32_t* v = obImageVertices(n);
      if (path < 0 || !b || b->count <= 0 || !v) continue;
      gPaths.index[path][segment + 1] = gPaths.pointCount;
      gPaths.index[path][0] = std::max(gPaths.index[path][0], segment + 1);
      for (int32_t k = 0; k < b->count; k++) {
        WorldVector u = {n->position.x + v[3 * k], n->position.y + v[3 * k + 1], n->position.z + v[3 * k + 2]};
        WorldVector f = feetOf(u);
        PathPoint& p = gPaths.points[gPaths.pointCount++];
        // pointCount has already moved on and names the following point. A first node with three
        // points and next path 7 gets links 1, 2 and -8.
        p = PathPoint{f.x, f.y, f.z, k + 1 < b->count ? gPaths.pointCount : ~next};
      }
    }
    obFreeObject(model);
  }
  // One unit per convoy, sailing from its start toward its path's first point.
  for (int32_t c = 0; c < gConvoyCount && gPaths.unitCount < WD_MAX_CONVOYS; c++) {
    PathUnit& u = gPaths.units[gPaths.unitCount++];
    u = PathUnit{};
    u.convoy = c;
    u.path = gConvoys[c].path;
    u.point = -1;
    const TaskGroup& lead = gTaskGroups[gConvoys[c].members[0].group];
    u.start = u.legStart = u.target = feetOf(lead.start);
    int32_t first = firstPoint(u.path, 0);
    if (first < 0) continue;  // no path: the convoy stays where it is
    u.active = 1;
    startLeg(u, first);
  }
  return 0;
}

void wdFreePaths() {
  // Steps are cancelled before the units are cleared; one left in the queue could fire on a unit
  // loaded later and end its leg early.
  for (int32_t i = 0; i < gPaths.unitCount; i++) tmCancel(unitStep, &gPaths.units[i]);
  utFree(gPaths.points);
  gPaths = Paths{};
}

int32_t wdPathUnitCount() { return gPaths.unitCount; }
// A unit whose path was not found also reports -1.
int32_t wdPathUnitPoint(int32_t unit) {
  return unit >= 0 && unit < gPaths.unitCount ? gPaths.units[unit].point : -1;
}
