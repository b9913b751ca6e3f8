/*
 * Turns drawn glyphs into a font member in two passes. Parsing checks the text line by line and,
 * as each glyph ends, reduces its rows to ink rectangles stored under the character code. Building
 * then scales every rectangle to the cell and writes its left and right edges as a pair of
 * strokes. Character codes index both the glyph set and the member's offset table, so the two
 * passes share SF_CHARS as their limit.
 */
#include "outline.h"

#include "core/byteorder.h"

#include <cmath>
#include <sstream>

namespace {

constexpr double kFixed = 1 << 20;  // the member's x, slope and advance: 12.20 fixed point

// Rows of '#' runs merged down into rectangles while a run repeats exactly.
std::vector<GridRect> rectangles(const std::vector<std::string>& rows) {
  std::vector<GridRect> done, open;
  // The extra turn after the last row has no runs, which moves every rectangle still open to done.
  for (int y = 0; y <= (int)rows.size(); y++) {
    std::vector<GridRect> runs;
    if (y < (int)rows.size()) {
      const std::string& r = rows[y];
      // Each row must hold SF_COLUMNS characters; the parser refuses others before they get here.
      for (int x = 0; x < SF_COLUMNS;) {
        if (r[x] != '#') {
          x++;
          continue;
        }
        int start = x;
        while (x < SF_COLUMNS && r[x] == '#') x++;
        runs.push_back({start, y, x, y + 1});
      }
    }
    std::vector<GridRect> next;
    for (GridRect run : runs) {
      // Runs of one row have different spans, so at most one open rectangle matches. The run takes
      // over its top: ".###." in rows 0 and 1 becomes columns 1..3, y0 0, y1 2. The break must
      // follow the erase, which invalidates the iterator.
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->x0 == run.x0 && it->x1 == run.x1) {
          run.y0 = it->y0;
          open.erase(it);
          break;
        }
      }
      next.push_back(run);
    }
    // What is left in open found no equal run in this row and is finished.
    done.insert(done.end(), open.begin(), open.end());
    open = next;
  }
  return done;
}

// Overwrites four bytes that must already exist; the vector is not grown here.
void putBE32(std::vector<uint8_t>* out, size_t at, int32_t v) { utPutBE32(out->data() + at, (uint32_t)v); }

}  // namespace

bool sfParseGlyphs(const std::string& text, GlyphSet* out, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, code = -1;
  std::vector<std::string> rows;
  // Stores the glyph collected so far. It runs at the next header and at the end of the text, and
  // does nothing before the first header.
  auto finish = [&]() -> bool {
    if (code < 0) return true;
    if (rows.empty()) {
      *error = "glyph '" + std::string(1, (char)code) + "' has no rows";
      return false;
    }
    out->glyphs[code] = rectangles(rows);
    rows.clear();
    return true;
  };
  while (std::getline(in, line)) {
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The space tells a comment from a row of ink, since a row may start with '#' but holds no
    // space.
    if (line.empty() || line.rfind("# ", 0) == 0) continue;  // blank or a comment
    if (line[0] == '#' || line[0] == '.') {
      if (code < 0) {
        *error = "line " + std::to_string(lineNo) + ": a row before the first glyph header";
        return false;
      }
      if (line.size() != SF_COLUMNS || line.find_first_not_of("#.") != std::string::npos) {
        *error = "line " + std::to_string(lineNo) + ": a row is 5 of '#' and '.'";
        return false;
      }
      rows.push_back(line);
    } else if (line.size() == 3 && line[0] == '[' && line[2] == ']') {
      // The previous glyph is stored before the new code is checked, so a second [A] straight
      // after the first one's inked rows is found as a repeat.
      if (!finish()) return false;
      code = (unsigned char)line[1];
      if (code < 32 || code >= SF_CHARS) {
        *error = "line " + std::to_string(lineNo) + ": character outside 32..126";
        return false;
      }
      if (!out->glyphs[code].empty()) {
        *error = "line " + std::to_string(lineNo) + ": glyph given twice";
        return false;
      }
    } else {
      *error = "line " + std::to_string(lineNo) + ": expected a glyph header [c] or a row of 5 '#' and '.'";
      return false;
    }
    if (rows.size() > SF_ROWS) {
      *error = "line " + std::to_string(lineNo) + ": a glyph has at most 9 rows";
      return false;
    }
  }
  // No header follows the last glyph, so it is stored here; a text without glyphs succeeds with an
  // empty set.
  return finish();
}

std::vector<uint8_t> sfBuildFont(const GlyphSet& glyphs, double advance, int height) {
  // The sixth column stays free of ink as the gap to the next character: an advance of 12 gives
  // columns of 2 pixels and ink up to x 10.
  const double columnWidth = advance / (double)(SF_COLUMNS + 1);
  // Row edges are rounded, not row heights, so neighbouring rows share an edge without gap or
  // overlap. At height 18 row 0 starts at -12, row 6 at 0 and the grid ends at 6.
  auto line = [height](int row) {
    return (int32_t)std::lround((double)row * height / (double)SF_ROWS) -
           (int32_t)std::lround((double)(SF_ABOVE - 1) * height / (double)SF_ROWS);
  };
  // Advance, height and 127 offsets take 516 bytes. An offset of 0 therefore cannot be a real
  // glyph and marks a missing one.
  std::vector<uint8_t> out(8 + 4 * SF_CHARS, 0);
  putBE32(&out, 0, (int32_t)std::lround(advance * kFixed));
  putBE32(&out, 4, height);
  for (int c = 0; c < SF_CHARS; c++) {
    const std::vector<GridRect>& rects = glyphs.glyphs[c];
    if (rects.empty()) continue;
    putBE32(&out, 8 + 4 * c, (int32_t)out.size());
    std::vector<int32_t> strokes;
    for (const GridRect& r : rects) {
      const int32_t first = line(r.y0), end = line(r.y1);
      if (first >= end) continue;  // a row scaled away
      for (int x : {r.x0, r.x1}) {
        strokes.insert(strokes.end(), {(int32_t)std::lround(x * columnWidth * kFixed), first, 0, end, 0});
      }
    }
    const size_t at = out.size();
    // Each stroke is five 32-bit values after a 16-bit stroke count: two rectangles give 4
    // strokes, 20 values and 82 bytes. The space must be there before the values are put.
    out.resize(at + 2 + strokes.size() * 4);
    utPutBE16(out.data() + at, (uint16_t)(strokes.size() / 5));
    for (size_t i = 0; i < strokes.size(); i++) putBE32(&out, at + 2 + 4 * i, strokes[i]);
  }
  return out;
}
