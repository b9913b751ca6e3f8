// The registry's tree in memory and its file form, shared by the registry
// module and its file reader and writer (not for use outside src/platform/).
#pragma once
#include "platform/res/pf_registry.h"

#include <cstddef>
#include <cstdio>

struct PfRegKeyNode {
  char name[PF_REG_MAX_NAME];  // empty while free
  int32_t parent, firstChild, nextSibling, firstValue;
};

struct PfRegValueNode {
  char name[PF_REG_MAX_NAME];
  uint8_t used;
  uint32_t type, size;
  int32_t next;  // next value of the same key, or the next free node
  uint8_t data[PF_REG_MAX_DATA];
};

enum { PF_REG_ROOTS = 3 };  // key nodes 0..2 are the roots, in the order of their handles

extern PfRegKeyNode gPfRegKeys[PF_REG_MAX_KEYS];
extern PfRegValueNode gPfRegValues[PF_REG_MAX_VALUES];

// Empties the tree down to its three roots.
void pfRegTreeClear();
// The child of a key with the name, or -1; adding gives -1 when the table is full.
int pfRegFindChild(int key, const char* name);
int pfRegAddChild(int key, const char* name);
// The value of a key with the name, or -1; setting adds or replaces (-1 when full).
int pfRegFindValue(int key, const char* name);
int pfRegPutValue(int key, const char* name, uint32_t type, const void* data, uint32_t size);

// Reads a registry file's text into the (cleared) tree. Lines that cannot be
// read are dropped with a message naming them; the number dropped is
// returned, or -1 (nothing read) when the text is not a registry file.
int pfRegParse(const char* text, size_t length, const char* fileName);
// Writes the tree in file form; 0, or -1 when writing failed.
int pfRegWrite(FILE* file);
