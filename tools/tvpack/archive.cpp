#include "archive.h"

#include "core/byteorder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::string tpCheckName(const std::string& name) {
  if (name.empty()) return "an empty member name";
  if (name.size() > TP_NAME_SIZE) return "member name \"" + name + "\" is longer than 12 characters";
  if (name == "." || name == "..") return "member name \"" + name + "\" names a folder";
  if (name.find_first_of("/\\") != std::string::npos) return "member name \"" + name + "\" holds a folder separator";
  if (name.find('\0') != std::string::npos) return "a member name holds a zero byte";
  return "";
}

static std::string readWhole(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return "cannot read " + path;
  return "";
}

std::string tpReadDirectory(const std::string& path, std::vector<TpMember>& members) {
  members.clear();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open " + path;
  int64_t fileSize = in.tellg();
  in.seekg(0);
  if (fileSize < TP_DIRECTORY_SIZE) return path + " is not an archive: shorter than its 19,208-byte directory";
  std::vector<uint8_t> dir(TP_DIRECTORY_SIZE);
  if (!in.read(reinterpret_cast<char*>(dir.data()), TP_DIRECTORY_SIZE)) return "cannot read " + path;
  uint32_t count = utGetBE32(&dir[4]);
  if (count > TP_MAX_MEMBERS)
    return path + " is damaged: it lists " + std::to_string(count) + " members, more than 600";
  for (uint32_t i = 0; i < count; i++) {
    const uint8_t* e = &dir[8 + i * TP_ENTRY_SIZE];
    TpMember m;
    m.name.assign(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), TP_NAME_SIZE));
    m.offset = utGetBE32(e + 16);
    m.size = utGetBE32(e + 20);
    if ((int64_t)m.offset + m.size > fileSize)
      return path + " is damaged: member " + std::to_string(i) + " runs past the end of the file";
    members.push_back(m);
  }
  return "";
}

std::string tpReadMember(const std::string& path, const TpMember& member, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  data.resize(member.size);
  in.seekg(member.offset);
  if (!in.read(data.data(), (std::streamsize)member.size)) return "cannot read member " + member.name + " of " + path;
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
    for (size_t j = 0; j < i; j++)
      if (sources[j].name == sources[i].name) return "member name \"" + sources[i].name + "\" is given twice";
    std::string bytes;
    why = readWhole(sources[i].path, bytes);
    if (!why.empty()) return why;
    uint64_t offset = TP_DIRECTORY_SIZE + data.size();
    if (offset + bytes.size() > UINT32_MAX) return "the archive would exceed 4 GiB";
    uint8_t* e = &dir[8 + i * TP_ENTRY_SIZE];
    memcpy(e, sources[i].name.data(), sources[i].name.size());
    utPutBE32(e + 16, (uint32_t)offset);
    utPutBE32(e + 20, (uint32_t)bytes.size());
    data += bytes;
  }
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temp;
    out.write(reinterpret_cast<const char*>(dir.data()), (std::streamsize)dir.size());
    out.write(data.data(), (std::streamsize)data.size());
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return "cannot write " + temp;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return "cannot replace " + path;
  }
  return "";
}
