/*
 * Files scene nodes in singly linked lists, one per grid cell plus a free and a water list, and
 * searches them for solids near a point. Links are entry numbers in the fixed pool gEntries, and a
 * filed node carries its number in gridEntry together with the OB_NODE_IN_GRID flag; the two must
 * change together. obGridInit must succeed before a node can be filed. A search walks the free
 * list and then a single cell, so it finds nothing in neighbouring cells.
 */
#include "scene/grid.h"

#include "core/alloc.h"

#include <cstdlib>

namespace {

// A node filed in a list. Entries and heads are numbered from 1; 0 is none.
struct GridEntry {
  SceneNode* node;
  int32_t next;
  int32_t list;  // the cell index, OB_LIST_FREE or OB_LIST_WATER
};

int32_t* gGridHeads;  // OB_GRID_CELLS heads, from obGridInit
int32_t gFreeHead, gWaterHead;
GridEntry gEntries[OB_GRID_ENTRIES + 1];
int32_t gSpare[OB_GRID_ENTRIES];  // entries given back
int32_t gSpareCount, gEntryHigh;

int32_t* headOf(int32_t list) {
  if (list == OB_LIST_FREE) return &gFreeHead;
  if (list == OB_LIST_WATER) return &gWaterHead;
  return &gGridHeads[list];
}

int32_t newEntry(SceneNode* node, int32_t list) {
  int32_t e;
  // Returned numbers are used up before the pool grows, so gEntryHigh is the highest number handed
  // out since the last shutdown.
  if (gSpareCount > 0) e = gSpare[--gSpareCount];
  else if (gEntryHigh < OB_GRID_ENTRIES) e = ++gEntryHigh;
  else return 0;
  gEntries[e] = {node, 0, list};
  return e;
}

// Before the first node of lower kind, or of equal kind and no smaller radius.
void fileEntry(int32_t e) {
  SceneNode* n = gEntries[e].node;
  // Working on the link itself treats the head and a middle entry alike. With radii 10 and 50 of
  // one kind in the list, a new 20 goes between them. Kind and radius are read only now, so a
  // later change does not reorder the list.
  int32_t* link = headOf(gEntries[e].list);
  while (*link) {
    const SceneNode* o = gEntries[*link].node;
    if (o->kind < n->kind || (o->kind == n->kind && o->radius >= n->radius)) break;
    link = &gEntries[*link].next;
  }
  gEntries[e].next = *link;
  *link = e;
}

void unfileEntry(int32_t e) {
  // Uses the list noted at filing, not the node's position, which obMoveObject has already
  // overwritten by this time.
  int32_t* link = headOf(gEntries[e].list);
  while (*link && *link != e) link = &gEntries[*link].next;
  if (*link) *link = gEntries[e].next;
}

// Widening to 64 bits keeps the difference of two far apart coordinates from overflowing.
bool within(int32_t a, int32_t b, int64_t reach) { return std::llabs((int64_t)a - b) <= reach; }

struct Search {
  SceneNode** array;
  int32_t room, count;
  const WorldVector* point;
  int32_t range;
  uint32_t mask;
  bool masked;  // keep only nodes sharing a flag with mask
  const SceneNode* skip;
};

void searchList(Search* s, int32_t list) {
  for (int32_t e = obListHead(list); e && s->count < s->room; e = gEntries[e].next) {
    SceneNode* n = gEntries[e].node;
    if (n->kind < OB_KIND_FIRST_SOLID || (n->flags & OB_NODE_HIDDEN) || n == s->skip) continue;
    if (s->masked && !(n->flags & s->mask)) continue;
    int64_t reach = (int64_t)s->range + n->radius;
    const WorldVector* p = s->point;
    // This is a box test on each axis, not a true distance. It also drops nodes 2^27 units away
    // that share the cell because the grid repeats.
    if (within(n->position.y, p->y, reach) && within(n->position.x, p->x, reach) &&
        within(n->position.z, p->z, reach))
      s->array[s->count++] = n;
  }
}

int32_t search(Search* s, int32_t capacity) {
  // Nothing is written here, not even the closing null; a capacity of 1 stores just the null.
  if (capacity <= 0) return 0;
  s->room = capacity - 1;  // the closing null
  s->count = 0;
  searchList(s, OB_LIST_FREE);
  if (gGridHeads) searchList(s, obGridCell(s->point->x, s->point->z));
  s->array[s->count] = nullptr;
  return s->count;
}

}  // namespace

int obGridInit() {
  if (!gGridHeads) gGridHeads = (int32_t*)utAlloc(OB_GRID_CELLS * (int32_t)sizeof(int32_t));
  return gGridHeads != nullptr;
}

void obGridShutdown() {
  // Nodes still filed are written to, so they must be alive at shutdown. Without the reset
  // obGridInsert would refuse them later.
  for (int32_t e = 1; e <= gEntryHigh; e++) {
    if (!gEntries[e].node) continue;
    gEntries[e].node->gridEntry = 0;
    gEntries[e].node->flags &= ~(uint32_t)OB_NODE_IN_GRID;
    gEntries[e] = {};
  }
  utFree(gGridHeads);
  gGridHeads = nullptr;
  gFreeHead = gWaterHead = 0;
  gSpareCount = gEntryHigh = 0;
}

int obGridInsert(int freeList, SceneNode* node) {
  if (!gGridHeads || node->gridEntry || (node->flags & OB_NODE_IN_GRID)) return 0;
  int32_t list = node->kind < 0 ? OB_LIST_WATER
                 : freeList     ? OB_LIST_FREE
                                : obGridCell(node->position.x, node->position.z);
  int32_t e = newEntry(node, list);
  if (!e) return 0;
  fileEntry(e);
  node->gridEntry = e;
  node->flags |= OB_NODE_IN_GRID;
  return 1;
}

void obGridRemove(SceneNode* node) {
  int32_t e = node->gridEntry;
  // The entry must point back to this node, so a stale gridEntry cannot unlink another node or put
  // a number into gSpare twice.
  if (!(node->flags & OB_NODE_IN_GRID) || e <= 0 || e > gEntryHigh || gEntries[e].node != node) return;
  unfileEntry(e);
  gEntries[e] = {};
  gSpare[gSpareCount++] = e;
  node->gridEntry = 0;
  node->flags &= ~(uint32_t)OB_NODE_IN_GRID;
}

int obGridMove(SceneNode* node, int freeList) {
  obGridRemove(node);
  return obGridInsert(freeList, node);
}

void obMoveObject(SceneNode* node, const WorldVector* position) {
  // Taken before the position changes. Moving x from 524287 to 524288 goes from column 0 to 1 and
  // files the node again; the OB_NODE_FREE_LIST flag, not the list it was in, then picks the free
  // list.
  int32_t before = obGridCell(node->position.x, node->position.z);
  node->position = *position;
  if ((node->flags & OB_NODE_IN_GRID) && obGridCell(position->x, position->z) != before)
    obGridMove(node, (node->flags & OB_NODE_FREE_LIST) != 0);
}

int32_t obListHead(int32_t list) {
  if (list >= 0 && !gGridHeads) return 0;
  return *headOf(list);
}

// Fetch the next entry before removing the current one: removal zeroes it, and the walk would end
// there.
int32_t obListNext(int32_t entry) { return gEntries[entry].next; }

SceneNode* obListNode(int32_t entry) { return gEntries[entry].node; }

int32_t obFindSolidsNear(SceneNode** array, int32_t capacity, const WorldVector* point, int32_t range) {
  Search s = {array, 0, 0, point, range, 0, false, nullptr};
  return search(&s, capacity);
}

int32_t obFindObjectsNearPoint(SceneNode** array, int32_t capacity, const WorldVector* point, int32_t range,
                               uint32_t mask) {
  Search s = {array, 0, 0, point, range, mask, true, nullptr};
  return search(&s, capacity);
}

int32_t obFindObjectsNearObject(SceneNode** array, int32_t capacity, SceneNode* node, int32_t range,
                                uint32_t mask) {
  Search s = {array, 0, 0, &node->position, range, mask, true, node};
  return search(&s, capacity);
}
