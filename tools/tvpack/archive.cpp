/*
 * Reads and writes archives: a directory of fixed size, then the members' data. tpReadDirectory
 * checks the directory and yields entries that tpReadMember uses to fetch data, opening the file
 * anew each time. tpWriteArchive builds the whole image in memory and replaces the target file in
 * one step at the end. The functions that can fail return an empty text for success and otherwise
 * the message to show.
 */
#include "archive.h"

#include "platform/os/pf_file.h"
#include "core/byteorder.h"

#include <cstdio>
#include <cstring>

std::string tpCheckName(const std::string& name) {
  if (name.empty()) return "an empty member name";
  if (name.size() > TP_NAME_SIZE) return "member name \"" + name + "\" is longer than 12 characters";
  if (name == "." || name == "..") return "member name \"" + name + "\" names a folder";
  if (name.find_first_of("/\\") != std::string::npos) return "member name \"" + name + "\" holds a folder separator";
  // The directory reader ends a name at its first zero byte, so such a name would come back
  // shortened.
  if (name.find('\0') != std::string::npos) return "a member name holds a zero byte";
  return "";
}

// The text of a refused input file, naming it.
static std::string inputError(const std::string& path, int result) {
  if (result == PF_INPUT_MISSING) return "cannot open " + path;
  return "cannot read " + path + ": " + pfInputResultText(result);
}

std::string tpReadDirectory(const std::string& path, std::vector<TpMember>& members) {
  members.clear();
  FILE* in = nullptr;
  int result = pfOpenInputFile(path.c_str(), INT64_MAX, &in);
  if (result != PF_INPUT_OK) return inputError(path, result);
  // A failed seek or tell gives -1, which is reported further down as a read error and not as a
  // file that is too short.
  int64_t fileSize = fseek(in, 0, SEEK_END) == 0 ? (int64_t)ftell(in) : -1;
  std::vector<uint8_t> dir(TP_DIRECTORY_SIZE);
  bool read = fileSize >= TP_DIRECTORY_SIZE && fseek(in, 0, SEEK_SET) == 0 &&
              fread(dir.data(), 1, TP_DIRECTORY_SIZE, in) == (size_t)TP_DIRECTORY_SIZE;
  fclose(in);
  if (fileSize >= 0 && fileSize < TP_DIRECTORY_SIZE)
    return path + " is not an archive: shorter than its 19,208-byte directory";
  if (!read) return "cannot read " + path;
  uint32_t count = utGetBE32(&dir[4]);
  // This limit also keeps the loop inside dir: entry 599 begins at 8 + 599 * 32 = 19176 and ends
  // at 19208, the directory's size.
  if (count > TP_MAX_MEMBERS)
    return path + " is damaged: it lists " + std::to_string(count) + " members, more than 600";
  for (uint32_t i = 0; i < count; i++) {
    const uint8_t* e = &dir[8 + i * TP_ENTRY_SIZE];
    TpMember m;
    // A name of the full 12 bytes has no zero after it, hence strnlen. Names are taken as stored,
    // without tpCheckName, so whoever makes a path of one has to check it first.
    m.name.assign(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), TP_NAME_SIZE));
    m.offset = utGetBE32(e + 16);
    m.size = utGetBE32(e + 20);
    // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and seem to
    // fit.
    if ((int64_t)m.offset + m.size > fileSize)
      return path + " is damaged: member " + std::to_string(i) + " runs past the end of the file";
    members.push_back(m);
  }
  return "";
}

std::string tpReadMember(const std::string& path, const TpMember& member, std::string& data) {
  FILE* in = nullptr;
  int result = pfOpenInputFile(path.c_str(), INT64_MAX, &in);
  if (result != PF_INPUT_OK) return inputError(path, result);
  // Expects an entry from tpReadDirectory on the same file, whose check has bounded the size by
  // the file's length. An empty member succeeds, as 0 bytes are asked for and 0 are read.
  data.resize(member.size);
  bool read = fseek(in, (long)member.offset, SEEK_SET) == 0 &&
              fread(data.data(), 1, member.size, in) == (size_t)member.size;
  fclose(in);
  if (!read) return "cannot read member " + member.name + " of " + path;
  return "";
}

std::string tpWriteArchive(const std::string& path, const std::vector<TpSource>& sources) {
  if (sources.size() > TP_MAX_MEMBERS) return "an archive holds at most 600 members";
  std::vector<uint8_t> dir(TP_DIRECTORY_SIZE, 0);
  utPutBE32(&dir[0], TP_VERSION);
  utPutBE32(&dir[4], (uint32_t)sources.size());
  std::string data;
  for (size_t i = 0; i < sources.size(); i++) {
    std::string why = tpCheckName(sources[i].name);
    if (!why.empty()) return why;
    // Compares with the earlier sources only, byte for byte, so names that differ in case are
    // different members.
    for (size_t j = 0; j < i; j++)
      if (sources[j].name == sources[i].name) return "member name \"" + sources[i].name + "\" is given twice";
    std::string bytes;
    // Only a regular file, and only one that still fits: its size is
    // checked before any of it is read.
    uint64_t room = (uint64_t)UINT32_MAX - TP_DIRECTORY_SIZE - data.size();
    int result = pfReadInputFile(sources[i].path.c_str(), (long long)room, &bytes);
    if (result == PF_INPUT_TOO_LARGE) return "the archive would exceed 4 GiB with " + sources[i].path;
    if (result != PF_INPUT_OK) return inputError(sources[i].path, result);
    // Offsets count from the start of the file: the first member is at 19208, and if it has 100
    // bytes the second is at 19308.
    uint64_t offset = TP_DIRECTORY_SIZE + data.size();
    if (offset + bytes.size() > UINT32_MAX) return "the archive would exceed 4 GiB";
    uint8_t* e = &dir[8 + i * TP_ENTRY_SIZE];
    // dir starts out zeroed, so a shorter name is padded with zeros; the entry's bytes 12 to 15
    // and 24 to 31 are not set and stay zero.
    memcpy(e, sources[i].name.data(), sources[i].name.size());
    utPutBE32(e + 16, (uint32_t)offset);
    utPutBE32(e + 20, (uint32_t)bytes.size());
    data += bytes;
  }
  // A new file renamed over the old one: a link planted at the archive's
  // name is refused, never written through.
  std::string image(dir.begin(), dir.end());
  image += data;
  int result = pfReplaceFile(path.c_str(), image.data(), image.size());
  if (result == -2) return "refusing to write " + path + ": it is a link";
  if (result != 0) return "cannot write " + path;
  return "";
}
