// The registry: a tree of keys under three roots, each key holding named
// text (REG_SZ) and number (REG_DWORD) values and one unnamed value (name
// null or ""). Key and value names are compared without regard to case. The
// tree lives in a file in the user's configuration folder; every change is
// written at once, through a temporary file renamed over the old one. A file
// that is there but is not a registry file is never overwritten: the tree
// starts empty and every change fails with PF_REG_IO.
#pragma once
#include <cstdint>

typedef uint32_t PfKey;

enum : PfKey {
  HKEY_CLASSES_ROOT = 0x80000000u,
  HKEY_CURRENT_USER = 0x80000001u,
  HKEY_LOCAL_MACHINE = 0x80000002u,
};

enum : uint32_t { REG_SZ = 1, REG_DWORD = 4 };

enum {
  PF_REG_OK = 0,
  PF_REG_NO_KEY = -1,     // the key does not exist
  PF_REG_NO_VALUE = -2,   // the key exists, the value does not
  PF_REG_MORE_DATA = -3,  // the buffer is too small; the size needed is returned
  PF_REG_BAD_ARG = -4,    // a bad handle, name, type or size
  PF_REG_FULL = -5,       // no room for another key, value or open handle
  PF_REG_IO = -6,         // the file could not be written
};

enum {
  PF_REG_MAX_NAME = 128,   // key and value names, terminator included
  PF_REG_MAX_DATA = 1024,  // bytes of a value, a text's terminator included
  PF_REG_MAX_KEYS = 256,
  PF_REG_MAX_VALUES = 512,
  PF_REG_MAX_OPEN = 64,
};

// The registry file to use; null restores "registry" in the user's
// configuration folder. The tree is read again from the new file.
void pfRegSetFile(const char* path);

// Opens an existing key below a root or an open key ("\"-separated path; null
// or "" opens the key itself).
int pfRegOpenKey(PfKey parent, const char* subKey, PfKey* out);
// Opens the key, creating it and the keys above it when missing; *created
// (when given) tells whether it was new.
int pfRegCreateKey(PfKey parent, const char* subKey, PfKey* out, int* created);
int pfRegCloseKey(PfKey key);

// Reads a value: its type, and its bytes into data (a text with its
// terminator, a number as 4 bytes). *size holds the buffer's size and receives
// the value's; a null data asks for type and size only.
int pfRegQueryValue(PfKey key, const char* name, uint32_t* type, void* data, uint32_t* size);
// Writes a value. A REG_SZ is stored up to its first zero byte; a REG_DWORD
// needs a size of 4.
int pfRegSetValue(PfKey key, const char* name, uint32_t type, const void* data, uint32_t size);
