// Archive files written byte by byte from the container's format, so tests
// of the readers do not depend on a writer under test: a 19,208-byte
// directory (version, member count, 600 entries of name[12], writer word,
// offset, size, free word, changed flag; all big-endian), then the data.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace archive_bytes {

const size_t kDirectorySize = 19208;

inline size_t entryAt(int i) { return 8 + 32 * (size_t)i; }

inline void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
}

inline uint32_t get32(const std::string& b, size_t at) {
  return (uint32_t)(uint8_t)b[at] << 24 | (uint32_t)(uint8_t)b[at + 1] << 16 | (uint32_t)(uint8_t)b[at + 2] << 8 |
         (uint8_t)b[at + 3];
}

// A directory of version 3 with the count and all entries zero.
inline std::string directory(uint32_t count) {
  std::string b(kDirectorySize, '\0');
  put32(b, 0, 3);
  put32(b, 4, count);
  return b;
}

inline void setEntry(std::string& b, int i, const std::string& name, uint32_t offset, uint32_t size,
                     uint32_t word = 0, uint32_t changed = 0) {
  size_t at = entryAt(i);
  memcpy(&b[at], name.data(), name.size() < 12 ? name.size() : 12);
  put32(b, at + 16, offset);
  put32(b, at + 20, size);
  put32(b, at + 24, word);
  put32(b, at + 28, changed);
}

// A member of an archive being made: its name and bytes.
struct Member {
  std::string name;
  const char* bytes;
  size_t size;
};

// Makes in *out an archive of the members, their data one after another
// behind the directory in the order given; *out keeps its memory from one
// archive to the next.
inline void archiveInto(std::string* out, const std::vector<Member>& members) {
  size_t total = kDirectorySize;
  for (const Member& m : members) total += m.size;
  out->assign(kDirectorySize, '\0');
  out->reserve(total);
  put32(*out, 0, 3);
  put32(*out, 4, (uint32_t)members.size());
  for (size_t i = 0; i < members.size(); i++) {
    setEntry(*out, (int)i, members[i].name, (uint32_t)out->size(), (uint32_t)members[i].size);
    out->append(members[i].bytes, members[i].size);
  }
}

// The same as a new text.
inline std::string archive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<Member> list;
  for (const auto& m : members) list.push_back({m.first, m.second.data(), m.second.size()});
  std::string b;
  archiveInto(&b, list);
  return b;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace archive_bytes
