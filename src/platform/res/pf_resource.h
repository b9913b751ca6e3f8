// Resource libraries: files beside the program that hold bitmaps, dialog
// templates, strings and data of the program's own types, each found by its
// type and its name, either of which is a number or a text (texts are
// compared without regard to case). Loading a library reads its directory;
// a resource is read at its first lock and stays in memory until the
// library is freed.
#pragma once
#include <cstdint>

// A type or a name: a number (name null) or a text.
struct PfResId {
  uint16_t id;
  const char* name;
};
inline PfResId pfResNum(uint16_t id) { return PfResId{id, nullptr}; }
inline PfResId pfResNamed(const char* name) { return PfResId{0, name}; }

// Numbered types of the standard resources. A bitmap is a BMP file without
// its 14-byte file header; a string is its text without a terminator.
enum : uint16_t { RT_BITMAP = 2, RT_DIALOG = 5, RT_STRING = 6 };

typedef uint32_t PfResLib;     // 0: none
typedef uint32_t PfResource;   // 0: none

enum { PF_MAX_RESLIBS = 32 };

// Loads a library file (a program path, see pf_path.h); 0 when it is missing or not a well-formed library
// (a damaged one is reported on the debug output).
PfResLib pfResLoad(const char* path);
// The same for a library's bytes already in memory (copied); name is used in reports.
PfResLib pfResLoadBytes(const char* name, const void* bytes, uint32_t size);
// Frees the library and everything locked from it; 1, or 0 for a bad handle.
int pfResFree(PfResLib lib);

// The resource of the type and name, or 0.
PfResource pfResFind(PfResLib lib, PfResId type, PfResId name);
// Its size in bytes, and its bytes (valid until the library is freed); 0 and
// null for a bad handle.
uint32_t pfResSize(PfResLib lib, PfResource res);
const void* pfResLock(PfResLib lib, PfResource res);

// Copies string id (cut to size - 1 characters, terminated); the length
// copied, 0 when there is no such string.
int pfLoadString(PfResLib lib, uint16_t id, char* out, int size);
