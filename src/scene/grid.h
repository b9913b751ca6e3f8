// The spatial grid: every solid node that takes part in collision is filed in
// one list: the cell of a 256 x 256 grid that holds its position (cells of
// 2^19 units; the grid repeats every 2^27 units), the free list of moving
// objects, or the water list of objects floating at sea level. Inside a list
// nodes go by kind, highest first, then by radius, smallest first.
#pragma once
#include "scene/model.h"

enum {
  OB_CELL_SHIFT = 19,
  OB_GRID_SIZE = 256,
  OB_GRID_CELLS = OB_GRID_SIZE * OB_GRID_SIZE,
  OB_GRID_ENTRIES = 32768,  // nodes filed at one time
  // Lists other than the cells.
  OB_LIST_FREE = -1,
  OB_LIST_WATER = -2,
};

// The list index (column x 256 + row) of the cell that holds a position.
inline int32_t obGridCell(int32_t x, int32_t z) {
  return (((x >> OB_CELL_SHIFT) & 0xFF) << 8) | ((z >> OB_CELL_SHIFT) & 0xFF);
}

// Allocates the list heads unless they exist: 1, or 0 when memory runs out.
int obGridInit();
// Frees the heads and empties every list.
void obGridShutdown();

// Files a node: kind below 0 in the water list, else with freeList set in the
// free list, else in the cell of its position. 1, or 0 when there is no grid,
// the node is filed already or the grid's entries are used up.
int obGridInsert(int freeList, SceneNode* node);
// Takes a node out of its list; nothing for a node not filed.
void obGridRemove(SceneNode* node);
// Takes the node out and files it again by its position: 1/0 as obGridInsert.
int obGridMove(SceneNode* node, int freeList);
// Sets the position and, for a filed node whose cell changed, re-files it.
void obMoveObject(SceneNode* node, const WorldVector* position);

// Walking a list: the first entry of a list (a cell index or OB_LIST_FREE or
// OB_LIST_WATER), the entry after one, and the node of an entry; 0 ends a list.
int32_t obListHead(int32_t list);
int32_t obListNext(int32_t entry);
SceneNode* obListNode(int32_t entry);

// Solids (kind 7 and above, not hidden) of the free list and of the one cell
// that holds the point, within range plus their radius in x, y and z, into an
// array closed by null; capacity counts the null. The point form keeps only
// nodes sharing a flag with mask; the object form also leaves out the node.
// Each returns the number of nodes stored.
int32_t obFindSolidsNear(SceneNode** array, int32_t capacity, const WorldVector* point, int32_t range);
int32_t obFindObjectsNearPoint(SceneNode** array, int32_t capacity, const WorldVector* point, int32_t range,
                               uint32_t mask);
int32_t obFindObjectsNearObject(SceneNode** array, int32_t capacity, SceneNode* node, int32_t range,
                                uint32_t mask);
