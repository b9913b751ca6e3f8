/*
 * Hands out integer handles for record pointers, reusing given-back ones from a stack before
 * touching new entries; a null entry marks a handle as free.
 */
#include "scene/refs.h"

#include "core/alloc.h"

namespace {

void* gRefs[OB_MAX_REFS + 1];  // entry 0 stays null
int32_t gRefFree[OB_MAX_REFS];  // handles given back, reused first
int32_t gRefFreeCount;
int32_t gRefHigh;  // handles above this were never used
int32_t gRefInUse;

}  // namespace

int32_t obRefNew(void* record) {
  if (!record) return 0;
  int32_t h;
  if (gRefFreeCount > 0) h = gRefFree[--gRefFreeCount];
  else if (gRefHigh < OB_MAX_REFS) h = ++gRefHigh;
  else return 0;
  gRefs[h] = record;
  gRefInUse++;
  return h;
}

void* obRefGet(int32_t handle) {
  if (handle <= 0 || handle > gRefHigh) return nullptr;
  return gRefs[handle];
}

void obRefFree(int32_t handle) {
  // The null test keeps a handle given back twice from entering the free stack twice.
  if (handle <= 0 || handle > gRefHigh || !gRefs[handle]) return;
  gRefs[handle] = nullptr;
  gRefFree[gRefFreeCount++] = handle;
  gRefInUse--;
}

int obRefReplace(int32_t* handle, void* record) {
  int32_t h = 0;
  // The new handle is taken before the old one goes, so a failure leaves *handle valid; with a
  // full table even a swap fails.
  if (record && !(h = obRefNew(record))) return 0;
  obRefFree(*handle);
  *handle = h;
  return 1;
}

int32_t obRefCount() { return gRefInUse; }

void* obRefAlloc(int32_t* handle, int32_t size) {
  void* block = utAlloc(size);
  int32_t h = obRefNew(block);
  if (!h) {
    utFree(block);
    return nullptr;
  }
  *handle = h;
  return block;
}

void obRefRelease(int32_t* handle) {
  utFree(obRefGet(*handle));
  obRefFree(*handle);
  *handle = 0;
}
