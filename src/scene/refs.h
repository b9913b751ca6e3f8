// The scene's reference table: records that live outside a model block
// (orientation records, draw hooks, owners, shading records, private
// geometry) and the instances on the world list are reached from the block
// through a 32-bit handle into this fixed table, never through an address
// stored in the block. Handle 0 means none.
#pragma once
#include <cstdint>

enum { OB_MAX_REFS = 65536 };

// A new handle for the record, or 0 when the table is full (or for null).
int32_t obRefNew(void* record);
// The record of a handle; null for 0 or a handle not in use.
void* obRefGet(int32_t handle);
// Gives the handle back; 0 does nothing.
void obRefFree(int32_t handle);
// Points *handle at a record the caller keeps (null: none), giving back the
// handle it held: 1, or 0 when the table is full (*handle unchanged).
int obRefReplace(int32_t* handle, void* record);
// Handles in use (for tests and leak checks).
int32_t obRefCount();

// A new zero-filled block of size bytes (utAlloc) under a new handle stored
// in *handle; null (and *handle untouched) when memory or handles run out.
void* obRefAlloc(int32_t* handle, int32_t size);
// Frees the block behind *handle and the handle, and clears *handle.
void obRefRelease(int32_t* handle);
