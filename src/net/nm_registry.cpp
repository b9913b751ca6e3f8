// The registry of message families: each family index holds its table of
// definition rows. Registrations live in static storage and survive the
// channel table's shutdown.
#include "net/message_layer.h"
#include "net/nm_internal.h"
#include "net/nm_program.h"

MessageFamilyEntry gMessageFamilies[NM_FAMILY_COUNT];

int nmRegisterFamily(int family, MessageDef* rows, int count) {
  if (family < 0 || family >= NM_FAMILY_COUNT || count < 0 || count > 256 || (count > 0 && !rows)) return -1;
  for (int i = 0; i < count; i++) {
    int slots = nmSlotCount(rows[i].format);
    if (slots < 0 || slots > NM_MAX_SLOTS) return -1;  // no format, malformed, or larger than a record
  }
  gMessageFamilies[family].count = count;
  gMessageFamilies[family].rows = count > 0 ? rows : nullptr;
  nmCompileFamily(family, rows, count);  // without programs the formats are read as text
  return 0;
}

MessageDef* nmRow(uint32_t family, uint32_t id) {
  if (family >= NM_FAMILY_COUNT) return nullptr;
  const MessageFamilyEntry& entry = gMessageFamilies[family];
  if (!entry.rows || id >= (uint32_t)entry.count) return nullptr;
  return &entry.rows[id];
}

const MessageDef* nmFindMessage(int family, int id) { return nmRow((uint32_t)family, (uint32_t)id); }

int nmSetHandler(int family, int id, MessageHandler handler) {
  MessageDef* row = nmRow((uint32_t)family, (uint32_t)id);
  if (!row) return -1;
  row->handler = handler;
  return 0;
}
