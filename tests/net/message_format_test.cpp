// Frames of messages of every shape, compared with byte strings worked out
// from the format rules, and unpacked back into records.
#include <gtest/gtest.h>

#include "net/wire_bytes.h"

namespace {

// Checks packing and unpacking against bytes written by hand. Each row of kFrames fills a record,
// which must go out as exactly the given frame; the payload of that frame is then unpacked and
// compared with the expected record. Further tests cover the largest frame, messages that must not
// be sent, payloads whose counts lie, and the sizes computed from format text. Here putText copies
// exactly the given number of bytes, so the caller decides whether a terminator goes in.
void putText(MessageRecord* r, int slot, const char* text, size_t bytes) { memcpy(nmText(r, slot), text, bytes); }

// A frame is the start byte 02, a big-endian two-byte length, family, id, payload and a sum byte.
// The length counts family, id and payload, and the sum adds those same bytes modulo 256. For
// tkREQUEST_GAMEINFO, 00 + 09 + FB + 02 + 61 + 62 is 0x1C9, sent as C9, and the length is 2 + 4 =
// 6.
struct FrameCase {
  const char* label;
  void (*fill)(MessageRecord*);    // the record sent
  const char* frame;               // the whole frame, by hand
  void (*expect)(MessageRecord*);  // the record unpacked from it (null: as sent)
};

const FrameCase kFrames[] = {
    {"wpWEAPON_FIRED: b, w and l, spaces, a negative w",
     [](MessageRecord* r) {
       *r = {FAMILY_WP, wpWEAPON_FIRED, {7, 0x1234, 1, (uint32_t)-2, 0x01020304, (uint32_t)-1, 300, 40000, 0x40,
                                         0xDEADBEEF}};
     },
     "02 001F 10 00  07 1234 00000001 FFFFFFFE 01020304  FFFF 012C 9C40  00000040 DEADBEEF  E2",
     [](MessageRecord* r) {  // 40000 comes back sign-extended
       *r = {FAMILY_WP, wpWEAPON_FIRED, {7, 0x1234, 1, (uint32_t)-2, 0x01020304, (uint32_t)-1, 300, 0xFFFF9C40, 0x40,
                                         0xDEADBEEF}};
     }},
    {"tkREQUEST_GAMEINFO: a signed byte and a short text",
     [](MessageRecord* r) {
       *r = {FAMILY_TK, tkREQUEST_GAMEINFO, {0xFB}};
       putText(r, 1, "ab", 3);
     },
     "02 0006 00 09  FB 02 6162  C9",
     [](MessageRecord* r) {
       *r = {FAMILY_TK, tkREQUEST_GAMEINFO, {0xFFFFFFFB}};
       putText(r, 1, "ab", 3);
     }},
    {"tkGAMERATE_RESPONSE: unsigned words, a text of exactly NN-1",
     [](MessageRecord* r) {
       *r = {FAMILY_TK, tkGAMERATE_RESPONSE, {0xFFFE, 0x8001}};
       putText(r, 2, "ABCDEFG", 8);
     },
     "02 000E 00 14  FFFE 8001 07 41424344454647  75", nullptr},
    {"tkUSERTYPE_RESPONSE: a text filling its area is cut to NN-1",
     [](MessageRecord* r) {
       *r = {FAMILY_TK, tkUSERTYPE_RESPONSE, {1}};
       // Eight letters fill the area and leave no terminator; the seven that are sent leave room
       // for one on the receiving side.
       putText(r, 1, "ABCDEFGH", 8);
     },
     "02 000C 00 12  0001 07 41424344454647  F6",
     [](MessageRecord* r) {
       *r = {FAMILY_TK, tkUSERTYPE_RESPONSE, {1}};
       putText(r, 1, "ABCDEFG", 8);
     }},
    {"wpHIT_SCORED_ON_BADGUY: an array of two",
     [](MessageRecord* r) {
       *r = {FAMILY_WP, wpHIT_SCORED_ON_BADGUY, {0x102, 2, 3, 4, 0x500, 5, 6, 0xFFFFFFFE}};
     },
     "02 000F 10 02  00000102 02 03 04 0500 05 06 FFFE  2B", nullptr},
    {"wpHIT_SCORED_ON_BADGUY: an empty array sends its count byte",
     [](MessageRecord* r) { *r = {FAMILY_WP, wpHIT_SCORED_ON_BADGUY, {0x102, 0}}; },
     "02 0007 10 02  00000102 00  15", nullptr},
    {"wpHIT_SCORED_ON_BADGUY: a count above NN goes out as 0",
     [](MessageRecord* r) { *r = {FAMILY_WP, wpHIT_SCORED_ON_BADGUY, {0x102, 17, 3, 4, 0x500}}; },
     "02 0007 10 02  00000102 00  15",
     [](MessageRecord* r) { *r = {FAMILY_WP, wpHIT_SCORED_ON_BADGUY, {0x102, 0}}; }},
    {"utilBINARY_PACKET: a block",
     [](MessageRecord* r) {
       *r = {FAMILY_UTIL, utilBINARY_PACKET, {9, 3}};
       putText(r, 2, "\xDE\xAD\x01", 3);
     },
     "02 0008 11 0B  09 0003 DEAD01  B4", nullptr},
    {"piUSER_UPDATE: spaced groups, words at their limits",
     [](MessageRecord* r) {
       *r = {FAMILY_PI, piUSER_UPDATE,
             {0x00010203, 0x80000000, 10, (uint32_t)-10, 0x7FFFFFFF, 1, (uint32_t)-1, 2, (uint32_t)-2, 3,
              (uint32_t)-3, 4, (uint32_t)-4, 0x7FFF, (uint32_t)-32768, 0, 0x1234}};
     },
     "02 002E 0E 00  00010203 80000000  0000000A FFFFFFF6 7FFFFFFF"
     "  0001 FFFF 0002  FFFE 0003 FFFD  0004 FFFC 7FFF  8000 0000 1234  4D",
     nullptr},
    {"bgUPDATE: two arrays of records",
     [](MessageRecord* r) {
       *r = {FAMILY_BG, bgUPDATE, {1000, 1, 2, (uint32_t)-1, 1, (uint32_t)-10, 0x7F, 1, 2, 3, 4, 5, (uint32_t)-6}};
       r->slot[253] = 1;  // far samples: 4 + 1 + 31 x 8 slots on
       // The second array starts at slot 253 however few elements the first one holds. The frame
       // carries only the used elements, so the first array takes 1 + 21 bytes and this one 1 + 7.
       r->slot[254] = 0x80, r->slot[255] = 0x100, r->slot[256] = 0x200, r->slot[257] = (uint32_t)-1;
     },
     "02 0030 0F 01  000003E8 00000001 00000002 FFFFFFFF"
     "  01 FFF6 7F 0001 0002 0003 00000004 00000005 FFFFFFFA  01 80 0100 0200 FFFF  F7",
     nullptr},
};

class FrameShapes : public MessageLayerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameShapes, FrameMatchesTheHandWrittenBytesAndUnpacksBack) {
  const FrameCase& c = GetParam();
  MessageRecord sent{};
  c.fill(&sent);
  std::vector<uint8_t> want = hexBytes(c.frame);
  ASSERT_EQ(nmSendFramed(3, &sent, SentFrames::send), (int)want.size());
  ASSERT_EQ(SentFrames::frames().size(), 1u);
  EXPECT_EQ(SentFrames::frames()[0], want);
  EXPECT_EQ(SentFrames::connections()[0], 3);

  MessageRecord expected{}, got{};
  (c.expect ? c.expect : c.fill)(&expected);
  const MessageDef* row = nmFindMessage((int)sent.family, (int)sent.id);
  ASSERT_NE(row, nullptr);
  int used = 0;
  // Five bytes precede the payload and the sum follows it, so a ten-byte frame has four.
  int payload = (int)want.size() - 6;
  // The input is the hand-written frame, not the one just sent, so unpacking is checked
  // independently of packing.
  EXPECT_EQ(nmUnpack(want.data() + 5, payload, row->format, got.slot, &used), payload);
  // Slots of array elements that were not sent count as used too: bgUPDATE gives 378 with one
  // element in each array.
  EXPECT_EQ(used, nmSlotCount(row->format));
  EXPECT_EQ(memcmp(got.slot, expected.slot, sizeof got.slot), 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, FrameShapes, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           // Test names may hold only letters, digits and underscores, which rules
                           // out the labels. A row inserted in the middle renumbers those after
                           // it.
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(MessageLayerTest, TheLargestFrameIsOnlinePlayersWith255Ids) {
  MessageRecord r{FAMILY_PC, pcSEND_ONLINE_PLAYERS, {1, 255}};
  // All four bytes of an id equal i, so the last one, 254, can be recognised by its first byte.
  for (int i = 0; i < 255; i++) r.slot[2 + i] = 0x01010101u * (uint32_t)i;
  // Six bytes of framing, the leading byte, the count byte and 255 x 4 bytes of ids.
  ASSERT_EQ(nmSendFramed(1, &r, SentFrames::send), 1028);
  const std::vector<uint8_t>& f = SentFrames::frames()[0];
  EXPECT_EQ(f[1], 0x04);  // L = 1,024
  EXPECT_EQ(f[2], 0x00);
  EXPECT_EQ(f[5], 1);
  EXPECT_EQ(f[6], 255);
  EXPECT_EQ(f[7 + 4 * 254], 254);
}

TEST_F(MessageLayerTest, UnknownMessagesAreNotSent) {
  // A record holds the family in 32 bits but the frame has one byte for it. Cut to that byte,
  // 0x1000 would become 0, which is the registered tk family, so the full value has to be checked.
  MessageRecord unregistered{1, 0, {}}, pastTheRows{FAMILY_HTH, 4, {}}, hugeFamily{0x1000, 0, {}};
  EXPECT_EQ(nmSendFramed(1, &unregistered, SentFrames::send), 0);
  EXPECT_EQ(nmSendFramed(1, &pastTheRows, SentFrames::send), 0);
  EXPECT_EQ(nmSendFramed(1, &hugeFamily, SentFrames::send), 0);
  EXPECT_TRUE(SentFrames::frames().empty());
}

TEST_F(MessageLayerTest, ABlockLengthAboveItsAreaIsSentCappedNeverReadBeyondTheRecord) {
  MessageRecord r{FAMILY_UTIL, utilBINARY_PACKET, {1, 0xFFFF}};
  ASSERT_EQ(nmSendFramed(1, &r, SentFrames::send), 6 + 1 + 2 + 0x300);
  // The length on the wire must be the capped one, or the receiver would look for 0xFFFF bytes. It
  // follows the one-byte value at offset 5.
  EXPECT_EQ(utGetBE16(SentFrames::frames()[0].data() + 6), 0x300);
}

// Unpacking hostile payloads: never beyond the bytes given, never beyond the
// slots of the format.
struct UnpackCase {
  const char* label;
  const char* format;
  const char* payload;
  int result;  // bytes read, or -1 refused
};

// Oversized counts are treated differently by kind. A text count is capped: FF for s08 reads 7
// letters, and with its count byte and the following b that makes 9. An array count above its
// limit reads no element, so the 07 after it goes to b. A block longer than its area refuses the
// whole payload, although the sending side caps it.
const UnpackCase kUnpacks[] = {
    {"short scalar", "bwl", "01 0002 000000", -1},
    {"empty payload", "b", "", -1},
    {"text length beyond the payload", "s08", "05 4142", -1},
    {"text length above NN-1: only the capped count is read", "s08 b", "FF 41424344454647 09", 9},
    {"array count above NN: no element is read", "a02(l) b", "03 07", 2},
    {"array element cut short", "a02(l)", "02 00000001 0000", -1},
    {"block longer than its area", "m004 b", "0005 0102030405 09", -1},
    {"block length beyond the payload", "m010", "0008 0102", -1},
    {"trailing bytes are left alone", "b", "01 02 03", 1},
};

class HostileUnpack : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(HostileUnpack, StaysInsideThePayloadAndTheRecord) {
  const UnpackCase& c = GetParam();
  std::vector<uint8_t> in = hexBytes(c.payload);
  std::vector<uint8_t> exact(in);  // a heap copy of exactly the payload: ASan sees any over-read
  int slots = nmSlotCount(c.format);
  ASSERT_GT(slots, 0);
  // Exactly as many slots as the format needs, so a write past them leaves the heap block.
  std::vector<uint32_t> out((size_t)slots, 0xAAAAAAAA);
  EXPECT_EQ(nmUnpack(exact.data(), (int32_t)exact.size(), c.format, out.data(), nullptr), c.result) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Payloads, HostileUnpack, ::testing::ValuesIn(kUnpacks));

// Sizes in a format are hexadecimal. A text s20 takes 32 bytes, or 8 slots, and at most a count
// byte and 31 letters on the wire. A block m300 takes one slot for its length and 0x300 / 4 = 192
// for its bytes, 193 in all, and 2 + 768 bytes on the wire.
TEST(FormatText, SlotCountsAndWireSizes) {
  struct {
    const char* format;
    int slots, wire;
  } cases[] = {
      {"", 0, 0},
      {"bcuwl", 5, 10},
      {"s20", 8, 32},
      {"SFC sfc", 63, 252},  // upper-case letters are other characters; digits of either case
      {"a1f(wbwwwlll)", 1 + 31 * 8, 1 + 31 * 21},
      {"m300", 193, 770},
      {"llll a1f(wbwwwlll)  a1f(bwww)", 378, 16 + 1 + 31 * 21 + 1 + 31 * 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nmSlotCount(c.format), c.slots) << c.format;
    EXPECT_EQ(nmWireMax(c.format), c.wire) << c.format;
  }
  // Among these are sizes with too few digits, 0x13 = 19 bytes, which is no whole number of slots,
  // a zero size, arrays without a complete element list, and an array inside an array.
  for (const char* bad : {"s1", "s13", "a04", "a04(b", "m12", "m013", "a02(a02(b))", "s00"})
    EXPECT_EQ(nmSlotCount(bad), -1) << bad;
  // No format at all is an error, while the empty format above is valid with 0 slots.
  EXPECT_EQ(nmSlotCount(nullptr), -1);
}

}  // namespace
