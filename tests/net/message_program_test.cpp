// The compiled formats the frame path uses give exactly what the format text
// gives: the same payload bytes from the same record, the same slots or the
// same refusal from the same bytes, for every row of every family.
#include <gtest/gtest.h>

#include <vector>

#include "net/nm_program.h"
#include "net/wire_bytes.h"

namespace {

class CompiledFormats : public MessageLayerTest {
 protected:
  uint32_t seed = 1;
  uint32_t next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  }
  // Slots with small values mostly, so array counts and block sizes land on
  // both sides of their limits; bytes of any value otherwise.
  void fill(uint32_t* slots, int count) {
    for (int i = 0; i < count; i++) slots[i] = next() % 4 ? next() % 40 : next() * 2654435761u;
  }
};

TEST_F(CompiledFormats, PackTheSameBytesAsTheFormatText) {
  int rows = 0;
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int id = 0; id < info.count; id++) {
      const MessageDef* row = nmFindMessage(info.family, id);
      const NmProgram* program = nmProgram((uint32_t)info.family, (uint32_t)id);
      ASSERT_NE(program, nullptr) << row->name;
      rows++;
      for (int trial = 0; trial < 20; trial++) {
        uint32_t slots[NM_MAX_SLOTS] = {};
        fill(slots, NM_MAX_SLOTS);
        // Rooms from none to plenty: the refusals must agree too.
        int32_t room = trial % 4 == 0 ? (int32_t)(next() % 64) : NM_MAX_FRAME;
        std::vector<uint8_t> text(NM_MAX_FRAME + 8, 0xEE), compiled(NM_MAX_FRAME + 8, 0xEE);
        int a = nmPackBounded(text.data(), room, row->format, slots, nullptr);
        int b = nmPackProgram(compiled.data(), room, program, slots);
        ASSERT_EQ(a, b) << row->name << " room " << room;
        if (a > 0) {
          EXPECT_TRUE(std::equal(text.begin(), text.begin() + a, compiled.begin())) << row->name;
          // Nothing written beyond the room.
          for (int32_t i = room; i < room + 8 && i < (int32_t)compiled.size(); i++) {
            EXPECT_EQ(compiled[(size_t)i], 0xEE) << row->name;
          }
        }
      }
    }
  EXPECT_GT(rows, 100);
}

TEST_F(CompiledFormats, UnpackTheSameSlotsOrRefuseTheSameBytes) {
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int id = 0; id < info.count; id++) {
      const MessageDef* row = nmFindMessage(info.family, id);
      const NmProgram* program = nmProgram((uint32_t)info.family, (uint32_t)id);
      ASSERT_NE(program, nullptr) << row->name;
      for (int trial = 0; trial < 30; trial++) {
        std::vector<uint8_t> bytes(NM_MAX_FRAME);
        int32_t count;
        if (trial % 2) {  // a packed record, cut short now and then
          uint32_t slots[NM_MAX_SLOTS] = {};
          fill(slots, NM_MAX_SLOTS);
          count = nmPackBounded(bytes.data(), NM_MAX_FRAME, row->format, slots, nullptr);
          ASSERT_GE(count, 0);
          if (trial % 3 == 0 && count > 0) count = (int32_t)(next() % (uint32_t)count);
        } else {  // bytes of any value
          count = (int32_t)(next() % 1200);
          for (int32_t i = 0; i < count; i++) bytes[(size_t)i] = (uint8_t)(next() % 3 ? next() % 8 : next());
        }
        // Exactly count bytes on the heap, so a read beyond them is seen.
        std::vector<uint8_t> in(bytes.begin(), bytes.begin() + count);
        uint32_t a[NM_MAX_SLOTS], b[NM_MAX_SLOTS];
        memset(a, 0x5A, sizeof a);
        memset(b, 0x5A, sizeof b);
        int ra = nmUnpack(in.data(), count, row->format, a, nullptr);
        int rb = nmUnpackProgram(in.data(), count, program, b);
        ASSERT_EQ(ra, rb) << row->name << " count " << count;
        if (ra >= 0) {
          EXPECT_EQ(memcmp(a, b, sizeof a), 0) << row->name;
        }
      }
    }
}

TEST_F(CompiledFormats, ARowWhoseFormatChangedIsReadAsText) {
  MessageDef rows[1] = {{0, "l", "ONE", 4, nullptr}};
  ASSERT_EQ(nmRegisterFamily(FAMILY_BG, rows, 1), 0);
  EXPECT_NE(nmProgram(FAMILY_BG, 0), nullptr);
  rows[0].format = "w";
  EXPECT_EQ(nmProgram(FAMILY_BG, 0), nullptr);
  MessageRecord r{FAMILY_BG, 0, {0x1234}};
  EXPECT_EQ(nmSendFramed(1, &r, SentFrames::send), 8);
  ASSERT_EQ(SentFrames::frames().size(), 1u);
  EXPECT_EQ(SentFrames::frames()[0], hexBytes("02 0004 0F 00 1234 55"));
  arRegisterBgFamily();  // the rows above end with this test
}

}  // namespace
