// tvglyphs: writes the built-in glyph tables, a C++ source of the packaged
// face rasterised at the given cell heights for every code page 1252 byte.
#include "platform/os/pf_font_builtin.h"
#include "platform/os/pf_font_face.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvglyphs OUT.cpp HEIGHT[b]...\n"
    "\n"
    "Writes OUT.cpp, the built-in glyph tables: the packaged sans-serif face\n"
    "rasterised at each HEIGHT (cell height in pixels, 1 to 64; a trailing 'b'\n"
    "for the bold face) for the 256 bytes of code page 1252, with the face's\n"
    "metrics, exactly as a font opened at run time at that height draws them.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

namespace {

struct Size {
  int32_t height, bold;
};

bool parseSize(const char* arg, Size* out) {
  char* end = nullptr;
  long h = strtol(arg, &end, 10);
  if (end == arg || h < 1 || h > 64) return false;
  out->height = (int32_t)h;
  out->bold = *end == 'b';
  return *end == 0 || (end[0] == 'b' && end[1] == 0);
}

struct Table {
  Size size;
  int32_t ascent, descent, lineHeight;
  std::vector<PfBuiltinGlyph> glyphs;
};

enum { GLYPH_BYTES = 128 * 128 };

bool rasterise(Size size, Table* t, std::vector<uint8_t>* coverage, std::string* why) {
  PfFace* face = pfFaceOpen(size.height, size.bold);
  if (!face) {
    *why = "the packaged face cannot be opened (FreeType and the DejaVu fonts are needed)";
    return false;
  }
  t->size = size;
  pfFaceMetrics(face, &t->ascent, &t->descent, &t->lineHeight);
  static uint8_t bits[GLYPH_BYTES];
  for (int b = 0; b < 256; b++) {
    const uint32_t cp = pfCp1252ToUnicode((uint8_t)b);
    PfGlyph g{};
    PfBuiltinGlyph out = {-1, 0, 0, 0, 0, (int16_t)pfFaceAdvance(face, cp), (uint32_t)coverage->size()};
    if (pfFaceGlyph(face, cp, &g, bits, GLYPH_BYTES) == 0) {
      out = PfBuiltinGlyph{(int16_t)g.width, (int16_t)g.height, (int16_t)g.left, (int16_t)g.top,
                           (int16_t)g.advance, out.measured, out.offset};
      coverage->insert(coverage->end(), bits, bits + (size_t)g.width * (size_t)g.height);
    }
    t->glyphs.push_back(out);
  }
  pfFaceClose(face);
  return true;
}

bool write(const char* path, const std::vector<Table>& tables, const std::vector<uint8_t>& coverage) {
  FILE* f = fopen(path, "w");
  if (!f) return false;
  fprintf(f, "// Written by tvglyphs at build time; do not edit.\n#include \"platform/os/pf_font_builtin.h\"\n\n");
  fprintf(f, "namespace {\nconst uint8_t kCoverage[%zu] = {", coverage.empty() ? (size_t)1 : coverage.size());
  for (size_t i = 0; i < coverage.size(); i++) fprintf(f, "%s%u,", i % 24 ? "" : "\n", coverage[i]);
  fprintf(f, "%s};\n", coverage.empty() ? "0" : "\n");
  for (size_t t = 0; t < tables.size(); t++) {
    fprintf(f, "const PfBuiltinGlyph kGlyphs%zu[256] = {\n", t);
    for (const PfBuiltinGlyph& g : tables[t].glyphs)
      fprintf(f, "    {%d, %d, %d, %d, %d, %d, %u},\n", g.width, g.height, g.left, g.top, g.advance, g.measured,
              g.offset);
    fprintf(f, "};\n");
  }
  fprintf(f, "}  // namespace\n\nconst PfBuiltinFont kPfBuiltinFonts[%zu] = {\n", tables.size());
  for (size_t t = 0; t < tables.size(); t++) {
    const Table& x = tables[t];
    fprintf(f, "    {%d, %d, %d, %d, %d, kGlyphs%zu, kCoverage},\n", x.size.height, x.size.bold, x.ascent, x.descent,
            x.lineHeight, t);
  }
  fprintf(f, "};\nconst int kPfBuiltinFontCount = %zu;\n", tables.size());
  return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvglyphs", kUsage);
  if (standard >= 0) return standard;
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvglyphs", kUsage, std::string("unknown option ") + argv[i]);
  if (argc < 3) return tlUsageError("tvglyphs", kUsage, "an output file and at least one height are needed");
  std::vector<Table> tables;
  std::vector<uint8_t> coverage;
  for (int i = 2; i < argc; i++) {
    Size size{};
    if (!parseSize(argv[i], &size))
      return tlUsageError("tvglyphs", kUsage, std::string("a height is 1 to 64, with an optional 'b', not ") + argv[i]);
    tables.emplace_back();
    std::string why;
    if (!rasterise(size, &tables.back(), &coverage, &why)) return tlFailure("tvglyphs", why);
  }
  if (!write(argv[1], tables, coverage)) return tlFailure("tvglyphs", std::string("cannot write ") + argv[1]);
  return TOOL_OK;
}
