// Screenshots of the programs' own screenshot path (16-bit 5:6:5 BMP files,
// rows bottom-up) read back as 0x00RRGGBB pixels, and compared with small
// reference pictures: a 64 x 48 average of the frame against a PPM file of
// the source tree, which TV_UPDATE_REFERENCES=1 writes instead.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ShotFrame {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, row 0 the top
  uint32_t at(int32_t x, int32_t y) const { return rgb[(size_t)y * width + x]; }
};

inline int shotChannel(uint32_t p, int k) { return (int)(p >> (16 - 8 * k) & 0xFF); }
// The largest difference of the three channels.
inline int shotDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int k = 0; k < 3; k++) d = std::max(d, std::abs(shotChannel(a, k) - shotChannel(b, k)));
  return d;
}

// An empty frame when the file is not a whole 16-bit screenshot.
inline ShotFrame readScreenshot(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ShotFrame out;
  if (f.size() < 66 || f[0] != 'B' || f[1] != 'M') return out;
  out.width = (int32_t)(f[18] | f[19] << 8), out.height = (int32_t)(f[22] | f[23] << 8);
  if (f.size() < 66 + (size_t)out.width * out.height * 2) return ShotFrame{};
  out.rgb.resize((size_t)out.width * out.height);
  for (int32_t y = 0; y < out.height; y++)
    for (int32_t x = 0; x < out.width; x++) {
      size_t at = 66 + ((size_t)(out.height - 1 - y) * out.width + x) * 2;
      uint32_t p = (uint32_t)f[at] | (uint32_t)f[at + 1] << 8;
      uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
      out.rgb[(size_t)y * out.width + x] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
  return out;
}

// A 64 x 48 average of the frame, the reference's size.
inline std::vector<uint8_t> shrinkShot(const ShotFrame& f) {
  std::vector<uint8_t> out(64 * 48 * 3);
  int32_t bw = f.width / 64, bh = f.height / 48;
  for (int32_t by = 0; by < 48; by++)
    for (int32_t bx = 0; bx < 64; bx++)
      for (int k = 0; k < 3; k++) {
        int sum = 0;
        for (int32_t y = 0; y < bh; y++)
          for (int32_t x = 0; x < bw; x++) sum += shotChannel(f.at(bx * bw + x, by * bh + y), k);
        out[(by * 64 + bx) * 3 + k] = (uint8_t)(sum / (bw * bh));
      }
  return out;
}

// Compares with the reference picture folder/name.ppm of the source tree
// (TV_SOURCE_DIR), or writes it when TV_UPDATE_REFERENCES is set.
inline void checkReferencePicture(const ShotFrame& f, const std::string& folder, const char* name) {
  std::vector<uint8_t> small = shrinkShot(f);
  const char* root = getenv("TV_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/" + folder + "/" + name + ".ppm";
  if (getenv("TV_UPDATE_REFERENCES")) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n64 48\n255\n";
    out.write((const char*)small.data(), (std::streamsize)small.size());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no reference picture " << path << " (TV_UPDATE_REFERENCES=1 writes it)";
  std::string magic;
  int w, h, maxValue;
  in >> magic >> w >> h >> maxValue;
  in.get();
  std::vector<uint8_t> ref(64 * 48 * 3);
  in.read((char*)ref.data(), (std::streamsize)ref.size());
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(w * h, 64 * 48);
  int far = 0;
  double total = 0;
  for (size_t i = 0; i < ref.size(); i++) {
    int d = std::abs((int)ref[i] - (int)small[i]);
    total += d;
    far += d > 40;
  }
  EXPECT_LT(total / ref.size(), 10.0) << name << ": the frame drifted from its reference picture";
  EXPECT_LT(far, (int)ref.size() / 20) << name;
}
