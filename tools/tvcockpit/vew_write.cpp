/*
 * Builds the binary art file and the gunsight texts from an art description. vewBuild lays the
 * file out front to back, reserving the directory and the view table and filling them last, when
 * the offsets of the blocks behind them are known. Directory, name, view table and image table are
 * scrambled, each as a block of its own; image records, panels and instrument lists are stored
 * plain. The run-length coder packs each panel's header and its pixel ranges.
 */
#include "vew_file.h"

#include "panel_draw.h"

#include <cmath>
#include <cstring>

namespace {

// Least significant byte first: 24 is stored as 18 00 00 00 in hex.
void put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back((uint8_t)(v >> (8 * i)));
}
// Every byte b becomes (n - 1 - b) mod 256: the block substitution of packed
// files, its own inverse.
void scramble(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; i++) p[i] = (uint8_t)((uint8_t)(n - 1) - p[i]);
}
// Takes the block by value, so the caller's copy stays readable.
void appendScrambled(std::vector<uint8_t>* file, std::vector<uint8_t> block) {
  scramble(block.data(), block.size());
  file->insert(file->end(), block.begin(), block.end());
}

}  // namespace

std::vector<uint8_t> vewEncodeRle(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < size) {
    size_t run = 1;
    while (i + run < size && run < 63 && data[i + run] == data[i]) run++;
    // A single byte of 0xC0 or more would read as a run marker, so it is written as a run of one:
    // C8 becomes C1 C8. Three bytes of 05 become C3 05, and seventy of them FF 05 C7 05, as a run
    // stops at 63.
    if (run > 1 || data[i] >= 0xC0) {
      out.push_back((uint8_t)(0xC0 | run));
      out.push_back(data[i]);
    } else {
      out.push_back(data[i]);
    }
    i += run;
  }
  return out;
}

bool vewDecodeRle(const uint8_t* code, size_t size, std::vector<uint8_t>* out, size_t limit) {
  out->clear();
  // Reaching the limit ends the loop with success, even when code is left over. Only a run marker
  // without its value byte fails.
  for (size_t i = 0; i < size && out->size() < limit;) {
    uint8_t b = code[i++];
    if (b < 0xC0) {
      out->push_back(b);
      continue;
    }
    if (i >= size) return false;
    uint8_t v = code[i++];
    // A run is clipped at the limit, and a count of zero adds nothing though both its bytes are
    // consumed.
    for (int n = b & 0x3F; n > 0 && out->size() < limit; n--) out->push_back(v);
  }
  return true;
}

// On failure the file vector keeps what was written up to then, so the caller must not use it.
bool vewBuild(const ArtDescription& d, const std::string& plane, int32_t width, std::vector<uint8_t>* file,
              std::string* error) {
  int32_t height = width * 3 / 4;
  char digit = width >= 1024 ? '3' : '1';
  std::vector<uint8_t>& f = *file;
  f.clear();
  // Header: version 1, a spare word, the directory's length.
  f = {VEW_VERSION, 0, 0, 0};
  put32(&f, 24);
  size_t directoryAt = f.size();
  // Room for the six directory words, which are only complete once the images are placed.
  f.resize(f.size() + 24);
  uint32_t dir[6] = {};

  // The name block: the plane's name and the width digit, which the reader drops.
  std::vector<uint8_t> name(16, 0);
  std::string stored = plane + digit;
  // Copying at most 15 of the 16 bytes keeps a zero at the end.
  memcpy(name.data(), stored.data(), std::min<size_t>(stored.size(), 15));
  dir[0] = (uint32_t)f.size(), dir[1] = (uint32_t)name.size();
  appendScrambled(&f, name);

  size_t viewAt = f.size();
  dir[2] = (uint32_t)viewAt, dir[3] = 772;
  f.resize(f.size() + 772);
  uint32_t sectionOffset[ART_SECTIONS] = {}, listOffset[ART_SECTIONS] = {};

  // The images: the table, then the data block of records.
  int32_t imageCount = 0;
  // The count reaches to the highest used slot, so an image keeps its slot number as its index in
  // the file.
  for (int i = 0; i < ART_MAX_IMAGES; i++)
    if (d.images[i].used) imageCount = i + 1;
  if (imageCount) {
    std::vector<uint8_t> block;
    std::vector<uint32_t> offsets;
    size_t tableAt = f.size(), tableSize = 8 + 4 * (size_t)imageCount;
    // The records refer to absolute offsets before the table is written, so this size must match
    // the words put into the table below: 3 images take 8 + 12 = 20 bytes.
    size_t blockAt = tableAt + tableSize;
    for (int i = 0; i < imageCount; i++) {
      ArtImage im = d.images[i];
      if (!im.used) im = ArtImage{true, IMAGE_NEEDLE, 4, 1, 0};
      ArtImagePixels px = artDrawImage(im);
      offsets.push_back((uint32_t)(blockAt + block.size()));
      put32(&block, 0);
      put32(&block, (uint32_t)px.pivotX);
      put32(&block, (uint32_t)px.pivotY);
      put32(&block, 0);
      put32(&block, (uint32_t)px.width);
      put32(&block, (uint32_t)px.height);
      put32(&block, 0);  // the transparent index
      put32(&block, 0);
      for (int e = 0; e < 256; e++)
        for (int k = 0; k < 3; k++) {
          // Each colour component takes two bytes, zero first. The palette's 1536 bytes and the
          // eight words before it make up VEW_IMAGE_HEADER.
          block.push_back(0);
          block.push_back(px.palette[e][k]);
        }
      block.insert(block.end(), px.pixels.begin(), px.pixels.end());
    }
    std::vector<uint8_t> table;
    put32(&table, (uint32_t)block.size());
    put32(&table, (uint32_t)imageCount);
    for (uint32_t o : offsets) put32(&table, o);
    dir[4] = (uint32_t)tableAt, dir[5] = (uint32_t)table.size();
    appendScrambled(&f, table);
    f.insert(f.end(), block.begin(), block.end());
  }

  // The sections: panel picture and instrument list.
  for (int s = 0; s < ART_SECTIONS; s++) {
    const ArtSection& sec = d.sections[s];
    if (!sec.used) continue;
    ArtPalette palette;
    artInitPalette(&palette);
    ArtPicture pic = artDrawPanel(d, sec, width, &palette);
    // Ranges: runs of panel pixels in screen order, across line ends.
    std::vector<uint8_t> header(16, 0), pixels;
    std::vector<uint32_t> ranges;
    size_t n = pic.pixels.size();
    for (size_t p = 0; p < n;) {
      if (pic.pixels[p] == ART_KEY_INDEX) {
        p++;
        continue;
      }
      size_t q = p;
      while (q < n && pic.pixels[q] != ART_KEY_INDEX) q++;
      std::vector<uint8_t> code = vewEncodeRle(&pic.pixels[p], q - p);
      // Three words per range: first pixel, last pixel (included) and where its code starts in the
      // section's pixel code. If pixels 3 to 5 share one colour and pixel 8 stands alone, the
      // ranges are (3, 5, 0) and (8, 8, 2).
      ranges.push_back((uint32_t)p);
      ranges.push_back((uint32_t)(q - 1));
      ranges.push_back((uint32_t)pixels.size());
      pixels.insert(pixels.end(), code.begin(), code.end());
      p = q;
    }
    put32(&header, (uint32_t)(ranges.size() / 3));
    for (int e = 0; e < 256; e++) header.insert(header.end(), palette.rgb[e], palette.rgb[e] + 3);
    for (uint32_t r : ranges) put32(&header, r);
    // The limit applies to the header before packing, which is also how vewDump limits its
    // decoding. After 20 + 768 bytes there is room for 5267 ranges of 12 bytes.
    if (header.size() > VEW_HEADER_MAX) {
      *error = "section " + std::to_string(s) + " of " + plane + " has too many ranges";
      return false;
    }
    std::vector<uint8_t> headerCode = vewEncodeRle(header.data(), header.size());
    sectionOffset[s] = (uint32_t)f.size();
    put32(&f, (uint32_t)headerCode.size());
    put32(&f, (uint32_t)pixels.size());
    f.insert(f.end(), headerCode.begin(), headerCode.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    (void)height;

    const std::vector<ArtInstrument> stored = artStoredInstruments(sec);
    // Checks the list that is written, not the section's own, because the two can differ in
    // length.
    if (stored.size() > ART_MAX_INSTRUMENTS) {
      *error = "section " + std::to_string(s) + " of " + plane + " has more than 60 instruments with its dials' faces";
      return false;
    }
    // Without instruments the list offset stays 0, which the dump takes as no list.
    if (!stored.empty()) {
      listOffset[s] = (uint32_t)f.size();
      put32(&f, (uint32_t)stored.size());
      for (const ArtInstrument& in : stored) {
        int32_t words[ART_RECORD_WORDS];
        artRecord(in, width, words);
        for (int32_t w : words) put32(&f, (uint32_t)w);
      }
    }
  }

  // One zero word and three tables of one word per section: panel offsets, zeros, list offsets.
  // The size must equal the 772 bytes reserved, or the copy below would reach into the next block.
  std::vector<uint8_t> view;
  put32(&view, 0);
  for (uint32_t o : sectionOffset) put32(&view, o);
  for (int i = 0; i < ART_SECTIONS; i++) put32(&view, 0);
  for (uint32_t o : listOffset) put32(&view, o);
  scramble(view.data(), view.size());
  memcpy(&f[viewAt], view.data(), view.size());

  std::vector<uint8_t> directory;
  for (uint32_t w : dir) put32(&directory, w);
  scramble(directory.data(), directory.size());
  memcpy(&f[directoryAt], directory.data(), directory.size());
  return true;
}

// The first line is the number of segments, then comes one line per segment with its scaled end
// points.
std::string vewGunsightText(const ArtDescription& d, int32_t width) {
  std::string out = std::to_string(d.gunsight.size()) + "\n";
  for (const ArtSegment& s : d.gunsight)
    out += std::to_string(artScale(s.x0, width)) + "," + std::to_string(artScale(s.y0, width)) + "," +
           std::to_string(artScale(s.x1, width)) + "," + std::to_string(artScale(s.y1, width)) + "\n";
  return out;
}

std::string vewDefaultGunsightText(int32_t width) {
  ArtDescription d;
  int32_t r = 40;
  for (int k = 0; k < 8; k++) {
    // Each segment is a chord over 45 degrees, so the first runs from (40, 0) to (28, 28).
    double a0 = k * M_PI / 4, a1 = (k + 1) * M_PI / 4;
    d.gunsight.push_back({(int32_t)lround(r * cos(a0)), (int32_t)lround(r * sin(a0)), (int32_t)lround(r * cos(a1)),
                          (int32_t)lround(r * sin(a1))});
  }
  // Two short crossing strokes form the centre dot, which brings the count to ten segments.
  d.gunsight.push_back({-2, 0, 2, 0});
  d.gunsight.push_back({0, -2, 0, 2});
  return vewGunsightText(d, width);
}
