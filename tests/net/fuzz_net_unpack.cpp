// The unpacker over the registered formats: the first byte picks a message
// (rows of every family counted in turn, modulo their number), the rest is its
// payload. The payload is unpacked into a record block of exactly the row's
// host size, and whatever unpacks packs to bytes that unpack and pack to the
// same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/msgdefs.h"

namespace {

struct Row {
  const MessageDef* def;
  size_t wireMax;
};

std::vector<Row> allRows() {
  std::vector<Row> rows;
  if (nmRegisterAllFamilies() != 0) __builtin_trap();
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) rows.push_back({&info.rows[i], (size_t)nmWireMax(info.rows[i].format) + 1});
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Row> rows = allRows();
  if (size == 0 || rows.empty()) return 0;
  const Row& r = rows[data[0] % rows.size()];
  const MessageDef& row = *r.def;
  data++, size--;
  std::vector<uint8_t> payload(data, data + size);  // exactly the input, on the heap
  size_t slots = row.hostSize / 4 ? row.hostSize / 4 : 1;
  std::vector<uint32_t> first(slots, 0), second(slots, 0);
  int used = 0;
  int read = nmUnpack(payload.data(), (int32_t)payload.size(), row.format, first.data(), &used);
  if (read < 0) return 0;
  if ((size_t)read > size || (uint32_t)used * 4 != row.hostSize) __builtin_trap();
  std::vector<uint8_t> packed(r.wireMax), again(r.wireMax);
  int n = nmPack(packed.data(), row.format, first.data(), nullptr);
  if (n < 0 || nmUnpack(packed.data(), n, row.format, second.data(), nullptr) != n) __builtin_trap();
  int m = nmPack(again.data(), row.format, second.data(), nullptr);
  if (m != n || memcmp(packed.data(), again.data(), (size_t)n) != 0) __builtin_trap();
  return 0;
}
