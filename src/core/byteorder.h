// Byte order. The program's files and messages are big-endian; memory is
// little-endian. Fields are converted by these helpers, never by casting.
#pragma once
#include <cstdint>
#include <cstring>

inline uint16_t utSwap16(uint16_t v) { return (uint16_t)((v >> 8) | (v << 8)); }
inline uint32_t utSwap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
// A big-endian IEEE value (as its raw bits) read as a host value.
inline float utSwapFloat(uint32_t bits) {
  uint32_t v = utSwap32(bits);
  float f;
  memcpy(&f, &v, 4);
  return f;
}
inline double utSwapDouble(uint64_t bits) {
  uint64_t v = ((uint64_t)utSwap32((uint32_t)bits) << 32) | utSwap32((uint32_t)(bits >> 32));
  double d;
  memcpy(&d, &v, 8);
  return d;
}

// Reading and writing big-endian fields at a byte pointer.
inline uint16_t utGetBE16(const uint8_t* p) { return (uint16_t)((p[0] << 8) | p[1]); }
inline uint32_t utGetBE32(const uint8_t* p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}
inline void utPutBE16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)(v >> 8);
  p[1] = (uint8_t)v;
}
inline void utPutBE32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

// Little-endian fields, for the few formats stored that way (BMP, PCX).
inline uint16_t utGetLE16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline uint32_t utGetLE32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
inline double utGetLEDouble(const uint8_t* p) {
  uint64_t v = (uint64_t)utGetLE32(p) | (uint64_t)utGetLE32(p + 4) << 32;
  double d;
  memcpy(&d, &v, 8);
  return d;
}
inline void utPutLE16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
inline void utPutLE32(uint8_t* p, uint32_t v) {
  utPutLE16(p, (uint16_t)v);
  utPutLE16(p + 2, (uint16_t)(v >> 16));
}
