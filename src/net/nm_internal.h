// The message layer's own state, shared by its files.
#pragma once
#include <cstdint>

#include "net/connection.h"
#include "net/message_layer.h"

// One family of the registry: no rows means not registered.
struct MessageFamilyEntry {
  int32_t count;
  MessageDef* rows;
};
extern MessageFamilyEntry gMessageFamilies[NM_FAMILY_COUNT];

// Per-channel handler overrides: per family null or an array of count handlers.
struct ChannelOverrides {
  MessageHandler* handlers[NM_FAMILY_COUNT];
  int32_t counts[NM_FAMILY_COUNT];
};

struct MessageChannel {
  ChannelOverrides* overrides;  // null until the first override
  StreamBuffer* stream;         // created on the first receive
  // Unread bytes the stream must hold before a scan can cut anything (a
  // frame start waiting for its length or its end); 0 when a scan is due.
  int32_t awaiting;
};

struct MessageLayer {
  MessageChannel* channels;  // count + 1 entries; the last is the local channel
  int32_t count;
  uint32_t generation;  // changes with every nmInit and nmShutdown
};
extern MessageLayer gMessageLayer;

// The row of a registered message, or null.
MessageDef* nmRow(uint32_t family, uint32_t id);
// The channel of a connection index (LocalConnection: the local one), or null.
MessageChannel* nmChannel(int connection);
