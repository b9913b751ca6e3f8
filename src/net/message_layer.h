// The message layer: one framed protocol on every connection.
//
// A message is described by its family's definition table: a row per id with
// a format string. The layer converts between the host form of a message (a
// MessageRecord of 32-bit slots) and its wire form, frames outgoing messages,
// scans received bytes into frames with resynchronisation and hands each to
// the handler registered for its family and id, with per-connection overrides.
//
// Format letters: b unsigned byte, c signed byte, u unsigned 16-bit, w signed
// 16-bit, l 32-bit, sNN text of at most NN-1 characters, aNN(f) array of at
// most NN elements of format f, mNNN raw block of at most NNN bytes (NN and
// NNN hexadecimal, multiples of 4). Any other character is skipped.
//
// Wire frame: 0x02, L (16-bit big-endian: 2 + payload length), family byte,
// id byte, payload, checksum (8-bit sum of the L bytes from the family byte).
#pragma once
#include <cstdint>

enum {
  LocalConnection = 0x7FFFFFFF,  // the loopback channel: sends are dispatched at once
  NM_FAMILY_COUNT = 33,          // family indices 0..32
  NM_MAX_HOST_SIZE = 1512,       // largest host form of any message (bgUPDATE)
  NM_MAX_SLOTS = NM_MAX_HOST_SIZE / 4,
  NM_STREAM_CAPACITY = 30000,    // each channel's receive stream buffer
  NM_MAX_FRAME = 4 + 0x7FFF      // a frame's length field never has its top bit set
};

// The host form of one message: family, id, then the fields in format order,
// one 32-bit slot per scalar; texts and blocks lie inline in the slots.
struct MessageRecord {
  uint32_t family;
  uint32_t id;
  uint32_t slot[NM_MAX_SLOTS];
};
static_assert(sizeof(MessageRecord) == 8 + 1512, "a record holds any message");

// A message handler: 0 goes on; any other value makes the receiving side
// close the connection. The connection is LocalConnection for a record
// delivered on the local channel.
typedef int (*MessageHandler)(int connection, MessageRecord* record);

// One row of a family's definition table.
struct MessageDef {
  uint32_t id;             // equal to the row's position
  const char* format;
  const char* name;        // "piUSER_UPDATE", ...
  uint32_t hostSize;       // bytes after the 8-byte header: 4 x the format's slot count
  MessageHandler handler;  // the default handler, or null
};

// A transport's send: called once with a whole frame; the result is not used.
typedef int (*NmTransportSend)(int connection, const uint8_t* bytes, int32_t count);

// Channels: the table of n + 1 channels (entry n is the local one). A second
// nmInit releases the earlier table first. Both return 0.
int nmInit(int n);
int nmShutdown();

// Stores a family's rows (registering again replaces them): 0, or -1 when a
// row has no format or a format is malformed or larger than a record.
int nmRegisterFamily(int family, MessageDef* rows, int count);
// The row's default handler (null removes it): 0, or -1 for an unknown message.
int nmSetHandler(int family, int id, MessageHandler handler);
// An override of one message on one channel (LocalConnection: the local
// channel): 0, or -1 for an unknown message or channel.
int nmSetChannelHandler(int connection, int family, int id, MessageHandler handler);
// The row of a registered message, or null.
const MessageDef* nmFindMessage(int family, int id);

// The one send entry of all families. LocalConnection: dispatched on the
// local channel at once, result 1. Otherwise the frame goes out through ntSend:
// the frame length, or 0 when nothing was sent.
int nmSend(int connection, MessageRecord* record);
// Frames the record and calls send once with the whole frame: L + 4, or 0
// for an unknown message or a frame too long for the length field.
int nmSendFramed(int connection, const MessageRecord* record, NmTransportSend send);

// Connection callbacks (connection, bytes, count, event) of every message
// connection. nmResetChannel (on-connect) clears the channel's stream buffer
// (made on the first receive); nmReceive (on-data) appends the bytes and
// dispatches every complete frame: 0, or -1 when a handler returned non-zero
// (the connection is then closed).
int nmResetChannel(int connection, const uint8_t* bytes, int32_t count, int event);
int nmReceive(int connection, const uint8_t* bytes, int32_t count, int event);

// Looks at the start of received bytes: NM_CUT_FRAME with *length the size
// of the checked frame there; NM_CUT_GARBAGE with *length bytes before the
// next start byte; NM_CUT_BAD with *length 1 when the start byte begins no
// valid frame (a length below 2, with its top bit set or longer than
// capacity, or a wrong checksum); NM_CUT_WAIT when more bytes are needed.
// Never reads beyond count bytes.
enum { NM_CUT_WAIT = 0, NM_CUT_FRAME = 1, NM_CUT_GARBAGE = 2, NM_CUT_BAD = 3 };
int nmCutFrame(const uint8_t* bytes, int32_t count, int32_t capacity, int32_t* length);
// The same with the checksum from running sums: sums[i] is the sum (mod 256)
// of the bytes before bytes[i], count + 1 of them (a scan of a whole stream
// computes them once and passes sums + offset along with bytes + offset).
int nmCutFrameSummed(const uint8_t* bytes, const uint8_t* sums, int32_t count, int32_t capacity, int32_t* length);

// Hands a record to its handler (channel override first, then the row's
// default): the handler's result, or 0 for an unknown message or no handler.
int nmDispatch(int connection, MessageRecord* record);

// Formats. nmSlotCount: the host slots of a format, or -1 when it is malformed.
// nmWireMax: the most payload bytes the format can produce, or -1.
int nmSlotCount(const char* format);
int nmWireMax(const char* format);
// Packs host slots by the format into out (which holds nmWireMax bytes):
// bytes written; *slotCount gets the slots walked. -1 for a malformed format.
int nmPack(uint8_t* out, const char* format, const uint32_t* slots, int* slotCount);
// The same into at most room bytes: -1 when the payload would not fit.
int nmPackBounded(uint8_t* out, int32_t room, const char* format, const uint32_t* slots, int* slotCount);
// Unpacks at most count bytes into host slots (which hold nmSlotCount slots):
// bytes read, or -1 when the payload is shorter than the format, a block is
// longer than its area or the format is malformed.
int nmUnpack(const uint8_t* in, int32_t count, const char* format, uint32_t* slots, int* slotCount);

// Reading and writing text fields of a record (the slots hold the bytes).
inline char* nmText(MessageRecord* record, int slot) { return (char*)&record->slot[slot]; }
inline const char* nmText(const MessageRecord* record, int slot) { return (const char*)&record->slot[slot]; }
