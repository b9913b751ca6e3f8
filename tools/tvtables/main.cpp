// tvtables: writes the math-table members SIN, TAN and ATAN (big-endian) into
// a folder, from which the data kit packs them into the object archives.
//   SIN   4,096 x i16: sin(k x 4 angle units) x 0x4000 (a quarter wave)
//   TAN   1,024 x i32: tan(k x 16 angle units) in 16.16 fixed point
//   ATAN  2,048 x i16: the angle of the ratio k / 2048, in angle units
// An angle unit is 1/65,536 of a turn. Values are rounded to nearest; the
// program writes each table's last entry (0x4000, 0x0FFF0000, 0x2000) itself.
#include "core/byteorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvtables OUTDIR\n"
    "\n"
    "Writes the math tables SIN, TAN and ATAN as big-endian files into the\n"
    "folder OUTDIR (which must exist).\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

static const double kUnit = 2.0 * std::numbers::pi / 65536.0;  // radians per angle unit

static bool writeTable(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
  std::string path = dir + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && fclose(f) != 0) ok = false;
  if (!ok) fprintf(stderr, "tvtables: cannot write %s\n", path.c_str());
  return ok;
}

static std::vector<uint8_t> sineTable() {
  std::vector<uint8_t> b(4096 * 2);
  for (int k = 0; k < 4096; k++) utPutBE16(&b[k * 2], (uint16_t)std::lround(std::sin(k * 4 * kUnit) * 0x4000));
  return b;
}

static std::vector<uint8_t> tangentTable() {
  std::vector<uint8_t> b(1024 * 4);
  for (int k = 0; k < 1024; k++) utPutBE32(&b[k * 4], (uint32_t)std::lround(std::tan(k * 16 * kUnit) * 65536.0));
  return b;
}

static std::vector<uint8_t> arctangentTable() {
  std::vector<uint8_t> b(2048 * 2);
  for (int k = 0; k < 2048; k++) utPutBE16(&b[k * 2], (uint16_t)std::lround(std::atan(k / 2048.0) / kUnit));
  return b;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvtables", kUsage);
  if (standard >= 0) return standard;
  if (argc == 2 && tlIsOption(argv[1]))
    return tlUsageError("tvtables", kUsage, std::string("unknown option ") + argv[1]);
  if (argc != 2) return tlUsageError("tvtables", kUsage, "give exactly one output folder");
  std::string dir = argv[1];
  bool ok = writeTable(dir, "SIN", sineTable());
  ok = writeTable(dir, "TAN", tangentTable()) && ok;
  ok = writeTable(dir, "ATAN", arctangentTable()) && ok;
  return ok ? 0 : 1;
}
