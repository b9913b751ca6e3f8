// Free lists and handles of the drawing subset's fixed pools.
#include "platform/pf_gdi_pool.h"

int32_t pfPoolTake(PfHandlePool* pool, uint32_t* handle) {
  if (!pool->ready) {
    pool->freeHead = -1;
    for (int32_t i = pool->size - 1; i >= 0; i--) pool->next[i] = pool->freeHead, pool->freeHead = i;
    pool->ready = 1;
  }
  int32_t slot = pool->freeHead;
  if (slot < 0) return -1;
  pool->freeHead = pool->next[slot];
  pool->serial = (pool->serial + 1) & 0x7FFF;  // the top bit stays clear (stock objects have it)
  if (pool->serial == 0) pool->serial = 1;
  *handle = (pool->serial << 16) | (uint32_t)(slot + 1);
  return slot;
}

void pfPoolGive(PfHandlePool* pool, int32_t slot) {
  pool->next[slot] = pool->freeHead;
  pool->freeHead = slot;
}

int32_t pfPoolSlot(const PfHandlePool* pool, uint32_t handle) {
  uint32_t slot = (handle & 0xFFFF) - 1;
  return handle != 0 && slot < (uint32_t)pool->size ? (int32_t)slot : -1;
}
