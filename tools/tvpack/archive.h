// The archive container as the data kit writes and reads it: a 19,208-byte
// big-endian directory (version, member count, 600 entries of name[12],
// writer word, offset, size, free word, changed flag) followed by the data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum {
  TP_MAX_MEMBERS = 600,
  TP_NAME_SIZE = 12,
  TP_ENTRY_SIZE = 32,
  TP_DIRECTORY_SIZE = 8 + TP_MAX_MEMBERS * TP_ENTRY_SIZE,
  TP_VERSION = 3
};

struct TpMember {
  std::string name;
  uint32_t offset;
  uint32_t size;
};

struct TpSource {
  std::string name;  // member name
  std::string path;  // file holding its data
};

// An empty text when the name can be a member name that extracts safely
// (1 to 12 characters, no folder separator, not "." or ".."), else why not.
std::string tpCheckName(const std::string& name);

// Reads and checks an archive's directory: an empty text, or the error.
// Every member lies wholly inside the file when it succeeds.
std::string tpReadDirectory(const std::string& path, std::vector<TpMember>& members);
// Reads one member's data from the archive: an empty text, or the error.
std::string tpReadMember(const std::string& path, const TpMember& member, std::string& data);
// Writes an archive of the sources in order, without gaps, through a new
// temporary file beside it renamed into place (a link at the archive's name
// is refused): an empty text, or the error. Each source must be a regular
// file; its size is checked before it is read.
std::string tpWriteArchive(const std::string& path, const std::vector<TpSource>& sources);
