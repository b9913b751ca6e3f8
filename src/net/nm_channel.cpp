// The channel table: one entry per connection index plus the local channel,
// with handler overrides and the receive stream buffer of each; dispatch.
#include "net/nm_internal.h"
#include "core/alloc.h"

MessageLayer gMessageLayer;

MessageChannel* nmChannel(int connection) {
  if (!gMessageLayer.channels) return nullptr;
  if (connection == LocalConnection) return &gMessageLayer.channels[gMessageLayer.count];
  if (connection < 0 || connection >= gMessageLayer.count) return nullptr;
  return &gMessageLayer.channels[connection];
}

int nmShutdown() {
  if (gMessageLayer.channels) {
    for (int i = 0; i <= gMessageLayer.count; i++) {
      MessageChannel& channel = gMessageLayer.channels[i];
      if (channel.overrides) {
        for (MessageHandler* handlers : channel.overrides->handlers) utFree(handlers);
        utFree(channel.overrides);
      }
      ntFreeStreamBuffer(channel.stream);
    }
    utFree(gMessageLayer.channels);
  }
  gMessageLayer.channels = nullptr;
  gMessageLayer.count = 0;
  gMessageLayer.generation++;
  return 0;
}

int nmInit(int n) {
  nmShutdown();
  if (n < 0) n = 0;
  gMessageLayer.channels = (MessageChannel*)utAlloc((int32_t)sizeof(MessageChannel) * (n + 1));
  if (!gMessageLayer.channels) utFatal("Out of memory for the message channels.");
  gMessageLayer.count = n;
  return 0;
}

int nmSetChannelHandler(int connection, int family, int id, MessageHandler handler) {
  MessageChannel* channel = nmChannel(connection);
  if (!channel || !nmRow((uint32_t)family, (uint32_t)id)) return -1;
  if (!channel->overrides) {
    channel->overrides = (ChannelOverrides*)utAlloc((int32_t)sizeof(ChannelOverrides));
    if (!channel->overrides) return -1;
  }
  ChannelOverrides* o = channel->overrides;
  if (!o->handlers[family] || id >= o->counts[family]) {
    // First override of the family, or the family has grown since: a fresh
    // array sized by its rows now, keeping the overrides set before.
    int count = gMessageFamilies[family].count;
    MessageHandler* handlers = (MessageHandler*)utAlloc((int32_t)sizeof(MessageHandler) * count);
    if (!handlers) return -1;
    for (int i = 0; i < o->counts[family] && i < count; i++) handlers[i] = o->handlers[family][i];
    utFree(o->handlers[family]);
    o->handlers[family] = handlers;
    o->counts[family] = count;
  }
  o->handlers[family][id] = handler;
  return 0;
}

int nmDispatch(int connection, MessageRecord* record) {
  MessageDef* row = nmRow(record->family, record->id);
  if (!row) return 0;
  MessageHandler handler = nullptr;
  MessageChannel* channel = nmChannel(connection);
  if (channel && channel->overrides) {
    const ChannelOverrides* o = channel->overrides;
    if (o->handlers[record->family] && (int32_t)record->id < o->counts[record->family])
      handler = o->handlers[record->family][record->id];
  }
  if (!handler) handler = row->handler;
  return handler ? handler(connection, record) : 0;
}

int nmResetChannel(int connection, const uint8_t*, int32_t, int) {
  MessageChannel* channel = nmChannel(connection);
  if (!channel) return -1;
  channel->awaiting = 0;
  // A channel without a buffer has nothing to clear: it gets one with its
  // first data, so connections that never receive cost no buffer.
  if (channel->stream) ntStreamClear(channel->stream);
  return 0;
}
