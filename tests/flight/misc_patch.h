// A valid MISC.BIN image edited by a fuzz input, kept between inputs so that
// each input costs only the bytes it edits: the edits are undone afterwards
// from the unedited image. Input: u32 new length (0 keeps the whole image,
// else taken modulo its size + 1), then patches: u32 offset (modulo the
// length), u8 count, count bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "flight/misc_codec.h"

// The image as an input left it: its first size bytes.
struct MiscImageView {
  const uint8_t* bytes;
  size_t length;
  const uint8_t* data() const { return bytes; }
  size_t size() const { return length; }
};

// The image keeps its whole length in memory; a shorter file is its first
// bytes, so that cutting the file and undoing the cut move no bytes.
class PatchedMiscImage {
 public:
  explicit PatchedMiscImage(std::vector<uint8_t> base)
      : base_(std::move(base)), image_(base_), length_(base_.size()) {}

  const std::vector<uint8_t>& base() const { return base_; }
  MiscImageView image() const { return MiscImageView{image_.data(), length_}; }

  // Undoes the last input's edits and applies this one's.
  MiscImageView apply(const uint8_t* data, size_t size) {
    undo();
    size_t at = 0;
    if (size >= 4) {
      uint32_t length = (uint32_t)pdGetLE32(data);
      if (length) length_ = length % (base_.size() + 1);
      at = 4;
    }
    while (at + 5 <= size && length_ > 0) {
      size_t offset = (uint32_t)pdGetLE32(data + at) % length_;
      size_t count = data[at + 4];
      at += 5;
      size_t from = offset;
      for (size_t i = 0; i < count && at < size && offset + i < length_; i++, at++) image_[offset + i] = data[at];
      size_t end = offset + count < length_ ? offset + count : length_;
      if (end > from) edits_.push_back({from, end - from});
    }
    return image();
  }

  size_t length() const { return length_; }

  // Whether the image's bytes from..from+length are those of the unedited
  // image (in an image of the same length).
  bool same(size_t from, size_t length) const {
    if (length_ != base_.size()) return false;
    for (const Edit& e : edits_) {
      size_t a = e.from > from ? e.from : from;
      size_t b = e.from + e.length < from + length ? e.from + e.length : from + length;
      for (size_t i = a; i < b; i++)
        if (image_[i] != base_[i]) return false;
    }
    return true;
  }

 private:
  friend class ReadPart;
  struct Edit {
    size_t from, length;
  };

  void undo() {
    for (const Edit& e : edits_)
      for (size_t i = e.from; i < e.from + e.length; i++) image_[i] = base_[i];
    edits_.clear();
    length_ = base_.size();
  }

  std::vector<uint8_t> base_;
  std::vector<uint8_t> image_;  // always as long as base_
  size_t length_;               // of the file the image stands for
  std::vector<Edit> edits_;
};

// A part of the image as it was when it was last read, to tell whether an
// input left it so: the bytes are compared only where the last read or this
// input differ from the unedited image, so that an input costs the bytes it
// edits, not the part's length.
class ReadPart {
 public:
  // Whether the image holds the part at from..from+length, with the bytes it
  // had when recorded.
  bool same(const PatchedMiscImage& image, size_t from, size_t length) const {
    if (!recorded_ || from != from_ || length != length_ || from + length > image.length_) return false;
    for (const Edit& e : changed_)
      if (!sameIn(image, e.from, e.length)) return false;
    for (const PatchedMiscImage::Edit& e : image.edits_)
      if (!sameIn(image, e.from, e.length)) return false;
    return true;
  }

  // Records the image's bytes of the part (which must lie in the image).
  void record(const PatchedMiscImage& image, size_t from, size_t length) {
    if (bytes_.size() != image.base_.size()) bytes_ = image.base_;
    for (const Edit& e : changed_) memcpy(&bytes_[e.from], &image.base_[e.from], e.length);
    changed_.clear();
    from_ = from;
    length_ = length;
    for (const PatchedMiscImage::Edit& e : image.edits_) {
      size_t a = e.from > from ? e.from : from;
      size_t b = e.from + e.length < from + length ? e.from + e.length : from + length;
      if (a >= b) continue;
      memcpy(&bytes_[a], &image.image_[a], b - a);
      changed_.push_back({a, b - a});
    }
    recorded_ = true;
  }

 private:
  struct Edit {
    size_t from, length;
  };

  // Whether the image's bytes of at..at+n that lie in the part are those
  // recorded.
  bool sameIn(const PatchedMiscImage& image, size_t at, size_t n) const {
    size_t a = at > from_ ? at : from_;
    size_t b = at + n < from_ + length_ ? at + n : from_ + length_;
    return a >= b || memcmp(&image.image_[a], &bytes_[a], b - a) == 0;
  }

  bool recorded_ = false;
  size_t from_ = 0, length_ = 0;
  std::vector<uint8_t> bytes_;  // the unedited image but for the part's bytes as recorded
  std::vector<Edit> changed_;   // where the recorded bytes may differ from the unedited image
};
