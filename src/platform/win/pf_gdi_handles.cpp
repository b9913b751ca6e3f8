// Free lists and handles of the drawing subset's fixed pools.
#include "platform/win/pf_gdi_pool.h"

int32_t pfPoolTake(PfHandlePool* pool, PfHandleKind kind, uint32_t* handle) {
  if (!pool->ready) {
    pool->freeHead = -1;
    // Linking from the last slot down leaves slot 0 at the head, so a new pool hands out its slots
    // in ascending order.
    for (int32_t i = pool->size - 1; i >= 0; i--) pool->next[i] = pool->freeHead, pool->freeHead = i;
    pool->ready = 1;
  }
  int32_t slot = pool->freeHead;
  if (slot < 0) return -1;
  pool->freeHead = pool->next[slot];
  // Wraps after 32767. Kind 1, serial 1 and slot 0 make the handle 0x20004001.
  pool->serial = (pool->serial + 1) & 0x7FFF;
  *handle = ((uint32_t)kind << PF_HANDLE_KIND_SHIFT) | (pool->serial << PF_HANDLE_SLOT_BITS) | (uint32_t)(slot + 1);
  return slot;
}

void pfPoolGive(PfHandlePool* pool, int32_t slot) {
  pool->next[slot] = pool->freeHead;
  pool->freeHead = slot;
}

int32_t pfPoolSlot(const PfHandlePool* pool, uint32_t handle) {
  // Low bits of 0 wrap to a huge number, which the size test rejects.
  uint32_t slot = (handle & ((1u << PF_HANDLE_SLOT_BITS) - 1)) - 1;
  return handle != 0 && slot < (uint32_t)pool->size ? (int32_t)slot : -1;
}
