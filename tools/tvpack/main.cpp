// tvpack: creates, lists and extracts the program's archive files.
#include "archive.h"
#include "platform/os/pf_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_cli.h"

// Also shown with usage errors. The 600 members and 12 characters repeat TP_MAX_MEMBERS and
// TP_NAME_SIZE as plain text and have to follow them.
static const char kUsage[] =
    "usage: tvpack create ARCHIVE FILE...\n"
    "       tvpack list ARCHIVE\n"
    "       tvpack extract ARCHIVE [MEMBER...] [-C DIR]\n"
    "\n"
    "Archives hold up to 600 members named by 1 to 12 characters.\n"
    "\n"
    "  create   writes ARCHIVE from the files in the order given; a member is\n"
    "           named after its file's base name, or NAME=FILE names it NAME\n"
    "           (write ./FILE for a file whose name holds \"=\")\n"
    "  list     prints one line per member: name, offset, size\n"
    "  extract  writes the members named (all when none is) as files into DIR\n"
    "           (default: the current folder)\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

static int fail(const std::string& why) { return tlFailure("tvpack", why); }

static int usageError(const std::string& why) { return tlUsageError("tvpack", kUsage, why); }

// The member name and file of a create argument: NAME=FILE, or FILE named
// after its base name.
static TpSource sourceOf(const std::string& arg) {
  size_t eq = arg.find('=');
  // The "=" separates a name only when it is not the first character and no "/" comes before it;
  // without any "/", find gives npos, which is greater than every position. "A=dir/b" stores dir/b
  // as A, while "./x=y" is a file whose member name is "x=y".
  if (eq != std::string::npos && eq > 0 && arg.find('/') > eq) return {arg.substr(0, eq), arg.substr(eq + 1)};
  size_t slash = arg.rfind('/');
  // A path that ends in "/" gives an empty name, which tpCheckName refuses later.
  return {slash == std::string::npos ? arg : arg.substr(slash + 1), arg};
}

// args holds what follows the command word: the archive first, then the files.
static int create(const std::vector<std::string>& args) {
  if (args.size() < 2) return usageError("create needs an archive and at least one file");
  std::vector<TpSource> sources;
  for (size_t i = 1; i < args.size(); i++) sources.push_back(sourceOf(args[i]));
  std::string why = tpWriteArchive(args[0], sources);
  return why.empty() ? 0 : fail(why);
}

// The name with bytes that are not printable shown as \xNN.
static std::string printable(const std::string& name) {
  std::string out;
  // unsigned char matters: a plain char may be negative for bytes from 0x80 up and would print as
  // \xFFFFFF8A in place of \x8A.
  for (unsigned char c : name) {
    // The backslash is escaped as well, so that a name containing the four characters \x0A cannot
    // be confused with one containing a newline.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += (char)c;
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

static int list(const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError("list needs exactly one archive");
  std::vector<TpMember> members;
  std::string why = tpReadDirectory(args[0], members);
  if (!why.empty()) return fail(why);
  // Ten digits hold any 32-bit number. An escaped name can be longer than 12 characters and then
  // pushes its columns to the right.
  for (const TpMember& m : members) printf("%-12s %10u %10u\n", printable(m.name).c_str(), m.offset, m.size);
  return 0;
}

static int extractOne(const std::string& archive, const TpMember& m, const std::filesystem::path& dir) {
  // The name comes from the archive as stored, so it is checked before it becomes part of a path:
  // a name with a separator, or "..", could lead out of dir.
  std::string why = tpCheckName(m.name);
  // The reason quotes the raw name, hence printable().
  if (!why.empty()) return fail("refusing to extract: " + printable(why));
  std::string data;
  why = tpReadMember(archive, m, data);
  if (!why.empty()) return fail(why);
  // Written to a new file renamed into place: never through a link.
  std::filesystem::path out = dir / m.name;
  int result = pfReplaceFile(out.c_str(), data.data(), data.size());
  if (result == -2) return fail("refusing to extract " + out.string() + ": a link is in the way");
  if (result != 0) return fail("cannot write " + out.string());
  return 0;
}

static int extract(const std::vector<std::string>& args) {
  std::string archive, dir = ".";
  std::vector<std::string> wanted;
  // Options and operands may be mixed: the first operand is the archive, later ones are member
  // names, and the last -C wins.
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "-C") {
      if (i + 1 >= args.size()) return usageError("-C needs a folder");
      dir = args[++i];
    } else if (tlIsOption(args[i].c_str())) {
      return usageError("unknown option " + args[i]);
    } else if (archive.empty()) {
      archive = args[i];
    } else {
      wanted.push_back(args[i]);
    }
  }
  if (archive.empty()) return usageError("extract needs an archive");
  std::vector<TpMember> members;
  std::string why = tpReadDirectory(archive, members);
  if (!why.empty()) return fail(why);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The outcome of create_directories is not looked at; what counts is whether a folder is there
  // now, be it new or old.
  if (!std::filesystem::is_directory(dir)) return fail("cannot create folder " + dir);
  if (wanted.empty()) {
    for (const TpMember& m : members)
      if (extractOne(archive, m, dir) != 0) return 1;
    return 0;
  }
  // Names are looked up and extracted one after the other, so an unknown second name is reported
  // when the first file is already written.
  for (const std::string& name : wanted) {
    const TpMember* found = nullptr;
    for (const TpMember& m : members)
      if (m.name == name) {
        found = &m;
        break;
      }
    if (!found) {
      std::string names;
      for (const TpMember& m : members) names += " " + printable(m.name);
      return fail("no member \"" + printable(name) + "\" in " + archive + "; its members:" + names);
    }
    if (extractOne(archive, *found, dir) != 0) return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvpack", kUsage);
  if (standard >= 0) return standard;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("no command given");
  std::string command = args[0];
  // Catches an option in place of the command; those after it are left to the command, as -C is to
  // extract.
  if (tlIsOption(command.c_str())) return usageError("unknown option " + command);
  // With the command word gone, args[0] is the archive for create and list.
  args.erase(args.begin());
  if (command == "create") return create(args);
  if (command == "list") return list(args);
  if (command == "extract") return extract(args);
  return usageError("unknown command \"" + command + "\"");
}
