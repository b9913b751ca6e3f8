// The edited image of the MISC.BIN fuzz targets and the record of a part's
// bytes they keep to tell whether an input left a part as it was read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "misc_patch.h"

namespace {

// Edits: u32 length (0 keeps it), then offset, count, bytes.
std::vector<uint8_t> edits(uint32_t length, std::vector<std::vector<uint8_t>> patches) {
  std::vector<uint8_t> out = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
  for (const std::vector<uint8_t>& p : patches) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> patch(uint32_t offset, std::vector<uint8_t> bytes) {
  std::vector<uint8_t> out = {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24),
                              uint8_t(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

std::vector<uint8_t> base() {
  std::vector<uint8_t> b(64);
  for (size_t i = 0; i < b.size(); i++) b[i] = uint8_t(i * 7);
  return b;
}

TEST(MiscPatch, EditsAreUndoneByTheNextInput) {
  PatchedMiscImage image(base());
  std::vector<uint8_t> first = edits(0, {patch(10, {1, 2, 3}), patch(70, {9})});  // 70 wraps to 6
  image.apply(first.data(), first.size());
  EXPECT_EQ(image.image().data()[11], 2);
  EXPECT_EQ(image.image().data()[6], 9);
  EXPECT_FALSE(image.same(0, 16));
  EXPECT_TRUE(image.same(16, 48));
  std::vector<uint8_t> cut = edits(20, {});
  image.apply(cut.data(), cut.size());
  EXPECT_EQ(image.image().size(), 20u);
  const std::vector<uint8_t> unedited = base();
  EXPECT_EQ(std::vector<uint8_t>(image.image().data(), image.image().data() + 20),
            std::vector<uint8_t>(unedited.begin(), unedited.begin() + 20));
}

// A part recorded after one input, then looked at after another.
struct PartCase {
  const char* name;
  std::vector<uint8_t> recorded, now;
  size_t from, length;  // of the part looked at (recorded at 8..24)
  bool same;
};

TEST(MiscPatch, ReadPartTellsWhetherTheInputLeftThePartAsRecorded) {
  const std::vector<uint8_t> none = edits(0, {});
  const PartCase cases[] = {
      {"both unedited", none, none, 8, 16, true},
      {"the same edit again", edits(0, {patch(10, {1, 2})}), edits(0, {patch(10, {1, 2})}), 8, 16, true},
      {"an edit undone", edits(0, {patch(10, {1, 2})}), none, 8, 16, false},
      {"a new edit in the part", none, edits(0, {patch(23, {5})}), 8, 16, false},
      {"a new edit beside the part", none, edits(0, {patch(24, {5}), patch(0, {1, 2, 3, 4, 5, 6, 7, 8})}), 8, 16, true},
      {"an edit writing the bytes already there", none, edits(0, {patch(12, {12 * 7, 13 * 7})}), 8, 16, true},
      {"another edit of the same bytes", edits(0, {patch(10, {1, 2})}), edits(0, {patch(10, {1, 3})}), 8, 16, false},
      {"the same bytes left by two edits", edits(0, {patch(6, {1, 2, 3, 4, 5, 6})}),
       edits(0, {patch(6, {0}), patch(7, {2, 3, 4, 5, 6}), patch(6, {1})}), 8, 16, true},
      {"the file cut into the part", none, edits(20, {}), 8, 16, false},
      {"the file cut after the part", none, edits(24, {}), 8, 16, true},
      {"another part", none, none, 8, 15, false},
      {"a part elsewhere", none, none, 9, 16, false},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    PatchedMiscImage image(base());
    image.apply(c.recorded.data(), c.recorded.size());
    ReadPart part;
    part.record(image, 8, 16);
    image.apply(c.now.data(), c.now.size());
    EXPECT_EQ(part.same(image, c.from, c.length), c.same);
  }
}

// A record made again forgets the bytes of the one before: an edit recorded
// first and gone from the second record is no longer the part's.
TEST(MiscPatch, ReadPartRecordedAgainHoldsOnlyTheLastBytes) {
  PatchedMiscImage image(base());
  const std::vector<uint8_t> edited = edits(0, {patch(10, {1, 2})}), other = edits(0, {patch(20, {3})}),
                             none = edits(0, {});
  ReadPart part;
  EXPECT_FALSE(part.same(image, 8, 16));  // nothing recorded
  image.apply(edited.data(), edited.size());
  part.record(image, 8, 16);
  image.apply(other.data(), other.size());
  part.record(image, 8, 16);
  EXPECT_TRUE(part.same(image, 8, 16));
  image.apply(edited.data(), edited.size());
  EXPECT_FALSE(part.same(image, 8, 16));
  image.apply(none.data(), none.size());
  EXPECT_FALSE(part.same(image, 8, 16));
  part.record(image, 8, 16);
  EXPECT_TRUE(part.same(image, 8, 16));
  image.apply(other.data(), other.size());
  EXPECT_FALSE(part.same(image, 8, 16));
}

}  // namespace
