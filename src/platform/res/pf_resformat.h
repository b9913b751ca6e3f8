// The resource library file, shared by its reader and its writer. All
// numbers are big-endian.
//
//   header      magic "TVRL", version (16 bits, 1), entry count (16 bits),
//               8 bytes of zero
//   directory   count entries of 64 bytes:
//                 type id (16), name id (16)     0 when named
//                 type name (20 bytes)            upper case, zero-padded
//                 name (32 bytes)                 upper case, zero-padded
//                 offset (32), size (32)          of the data in the file
//   data        each resource's bytes, starting on a multiple of 4
#pragma once
#include <cstdint>

enum {
  PF_RES_HEADER = 16,
  PF_RES_ENTRY = 64,
  PF_RES_VERSION = 1,
  PF_RES_TYPE_NAME = 20,  // bytes, a name fills at most 19
  PF_RES_NAME = 32,       // bytes, a name fills at most 31
  PF_RES_MAX_ENTRIES = 4096,
};

static const char kPfResMagic[4] = {'T', 'V', 'R', 'L'};
