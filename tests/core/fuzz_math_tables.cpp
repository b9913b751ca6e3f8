// The math tables come from the object archive: any bytes in its SIN, TAN
// and ATAN members make tables or are refused whole, and every sine,
// cosine, tangent and arctangent the program asks of made tables reads only
// their entries, whatever they hold. The input is split into the three
// members by the two lengths (little-endian 16-bit words, cut to what is
// left) that start it, and the members' bytes go to maSetTables as maInit
// hands them over (the archive has a target of its own). No table's value
// ever becomes an index: the angles asked about are the ends of each
// table's range and their neighbours.
#include "core/matab.h"
#include "support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

TV_FUZZ_CHECK void ask() {
  volatile int32_t sum = 0;
  const int32_t angles[] = {0, 1, 3, 4, 0x3FFC, 0x3FFF, 0x4000, 0x4004, 0x7FFF, 0x8000, 0xBFFF, 0xC000, 0xFFFF,
                            0x10000, -1, -0x4000, -0x8000, 0x7FFFFFFF, -0x7FFFFFFF - 1};
  for (int32_t a : angles) sum = sum + maSin(a) + maCos(a) + maTan(a);
  const int32_t sizes[] = {0, 1, 3, 2047, 2048, 32767, 32768, 65536, 0x7FFFFFFF, -0x7FFFFFFF - 1};
  for (int32_t x : sizes)
    for (int32_t y : sizes) {
      sum = sum + maAtan2(x, y) + maAtan2(-x, y) + maAtan2(x, -y) + maAtan2(-x, -y);
      sum = sum + maAtan2(x / 3, y) + maAtan2(x, y / 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t rest = size - 4;
  size_t a = (size_t)data[0] | (size_t)data[1] << 8, b = (size_t)data[2] | (size_t)data[3] << 8;
  if (a > rest) a = rest;
  if (b > rest - a) b = rest - a;
  const uint8_t* bytes = data + 4;
  int made = maSetTables(bytes, (uint32_t)a, bytes + a, (uint32_t)b, bytes + a + b, (uint32_t)(rest - a - b));
  if (made != 1 && (gSineTable || gTanTable || gAtanTable)) abort();  // refused whole
  if (made == 1) ask();
  maFree();
  return 0;
}
