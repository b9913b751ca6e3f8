/*
 * Keeps the table of offline groups and fills or frees single ones. aiAddOfflineGroup fills the
 * next free entry through aiFillOfflineGroup, which makes its own copies of the members and route,
 * so the caller's arrays may go afterwards. An index stays good until aiClearOfflineGroups empties
 * the whole table; entries are not removed singly.
 */
#include "ai/offline_groups.h"

#include <cstring>

#include "flight/misc_file.h"

namespace {

struct GroupTable {
  OfflineGroup groups[kMaxOfflineGroups] = {};
  int count = 0;
};
GroupTable gGroups;

// Cuts a name to eight characters; the cleared last byte ends it, and null gives an empty name.
void copyName(char (&out)[9], const char* in) {
  memset(out, 0, sizeof out);
  if (in) strncpy(out, in, sizeof out - 1);
}

}  // namespace

// 0 is also the first row's index, so a caller cannot tell a missing name from that row.
int32_t aiPlaneIndexOf(const char* planeName) {
  if (!planeName) return 0;
  for (int i = 0; i < kMaxPlaneTypes; i++)
    if (gPlaneTypes[i].present && !strncmp(gPlaneTypes[i].name, planeName, sizeof gPlaneTypes[i].name)) return i;
  return 0;
}

// Overwrites the group without freeing it, so a filled one must go through aiFreeOfflineGroup
// first.
void aiFillOfflineGroup(OfflineGroup* g, const char* name, const char* planeName, int32_t side,
                        const GroupMember* members, int32_t memberCount, const RoutePoint* route,
                        int32_t routeCount, const GroupPlacement& placement) {
  *g = OfflineGroup{};
  copyName(g->name, name);
  copyName(g->planeName, planeName);
  g->side = side;
  g->playerMember = -1;
  g->memberCount = memberCount > 0 ? memberCount : 0;
  if (g->memberCount > 0 && members) {
    g->members = new GroupMember[g->memberCount];
    memcpy(g->members, members, sizeof(GroupMember) * g->memberCount);
    // The first member marked as player counts; later marks change nothing here.
    for (int i = 0; i < g->memberCount; i++)
      if (g->members[i].player && g->playerMember < 0) {
        g->playerMember = i;
        g->holdsPlayer = 1;
      }
  }
  g->routeCount = routeCount > 0 && route ? routeCount : 0;
  if (g->routeCount > 0) {
    g->route = new RoutePoint[g->routeCount];
    memcpy(g->route, route, sizeof(RoutePoint) * g->routeCount);
  }
  g->placement = placement;
  g->planeIndex = aiPlaneIndexOf(g->planeName);
  g->planeRow = &gPlaneTypes[g->planeIndex];
}

// The reset clears both pointers, so freeing the same group again deletes nothing.
void aiFreeOfflineGroup(OfflineGroup* g) {
  delete[] g->members;
  delete[] g->route;
  *g = OfflineGroup{};
}

int aiAddOfflineGroup(const char* name, const char* planeName, int32_t side, const GroupMember* members,
                      int32_t memberCount, const RoutePoint* route, int32_t routeCount,
                      const GroupPlacement& placement) {
  if (gGroups.count >= kMaxOfflineGroups) return -1;
  aiFillOfflineGroup(&gGroups.groups[gGroups.count], name, planeName, side, members, memberCount, route, routeCount,
                     placement);
  return gGroups.count++;
}

int aiOfflineGroupCount() { return gGroups.count; }

OfflineGroup* aiOfflineGroup(int index) {
  return index >= 0 && index < gGroups.count ? &gGroups.groups[index] : nullptr;
}

void aiClearOfflineGroups() {
  for (int i = 0; i < gGroups.count; i++) aiFreeOfflineGroup(&gGroups.groups[i]);
  gGroups.count = 0;
}
