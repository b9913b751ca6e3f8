// tvwire: looks at captures of the message protocol and builds frames.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/msgdefs.h"
#include "platform/os/pf_file.h"
#include "tool_cli.h"

#include "wire_tool.h"

namespace {

// The last line of the build paragraph is a promise between two files: what the printing side
// writes for texts, blocks and arrays, the building side has to read back, so escapes and the
// <...> form change in both together.
const char kUsage[] =
    "usage: tvwire [--hex] [FILE]\n"
    "       tvwire build MESSAGE [FIELD...]\n"
    "       tvwire names\n"
    "\n"
    "Prints every frame of FILE (standard input when FILE is missing or \"-\")\n"
    "as family, id, message name and fields, one frame per line; bytes that\n"
    "start no valid frame are counted as skipped. --hex adds each frame's bytes.\n"
    "\n"
    "build writes one frame of MESSAGE (a name such as piUSER_UPDATE) to\n"
    "standard output, its fields given in format order: numbers in decimal or\n"
    "0x hex; texts as they stand (\\\\, \\\" and \\xNN escapes); blocks as hex\n"
    "digits; an array as its count followed by the fields of each element.\n"
    "The printed form of a frame, less its brackets and bars, builds it again.\n"
    "\n"
    "names prints every message name with its field format (b byte, c signed\n"
    "byte, u 16-bit, w signed 16-bit, l 32-bit, sNN text, aNN(f) array, mNNN\n"
    "block; NN and NNN hexadecimal).\n"
    "\n"
    "Without FILE on a terminal, tvwire does not wait for typed input: give \"-\"\n"
    "to read frames from standard input.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

int error(const std::string& text) { return tlFailure("tvwire", text); }

int usageError(const std::string& text) { return tlUsageError("tvwire", kUsage, text); }

// One line a message: name and field format.
void listMessages(FILE* out, const char* prefix) {
  for (const MessageFamilyInfo& info : gMessageFamilyInfo) {
    // A null prefix lists the messages of all families; otherwise the family's prefix has to match
    // as a whole string.
    if (prefix && strcmp(info.prefix, prefix) != 0) continue;
    // A message with a null or empty format has no fields, so its name is printed alone.
    for (int i = 0; i < info.count; i++)
      if (info.rows[i].format && info.rows[i].format[0])
        fprintf(out, "  %-36s %s\n", info.rows[i].name, info.rows[i].format);
      else
        fprintf(out, "  %s\n", info.rows[i].name);
  }
}

// The family prefix a refused name starts with, or null.
const char* knownPrefix(const char* name) {
  // The first family in table order whose prefix begins the name wins, so if one prefix began
  // another, their order would decide.
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    if (strncmp(name, info.prefix, strlen(info.prefix)) == 0) return info.prefix;
  return nullptr;
}

// The sink that build hands to nmSendFramed. The first argument is ignored and the bytes go to
// stdout's buffer; a failed write returns a smaller count than it was asked for.
int writeStdout(int, const uint8_t* bytes, int32_t count) {
  return (int)fwrite(bytes, 1, (size_t)count, stdout);
}

// Expects argv to start at the message name, with the field values behind it. The steps are
// lookup, parsing the values into a record, framing and flushing; standard output stays empty
// until the values have been accepted.
int build(int argc, char** argv) {
  if (argc < 1) return usageError("build needs a message name (tvwire names lists them)");
  int family = 0;
  const MessageDef* row = twFindByName(argv[0], &family);
  if (!row) {
    // A recognised prefix narrows the list to one family; with null, all of them are listed.
    const char* prefix = knownPrefix(argv[0]);
    fprintf(stderr, "tvwire: no message is called \"%s\"; the %smessages (name, field format) are:\n", argv[0],
            prefix ? (std::string(prefix) + " ").c_str() : "");
    listMessages(stderr, prefix);
    return TOOL_USAGE;
  }
  // Static storage starts zeroed, so slots that the values don't reach, such as the tail of a
  // short block, are 0. It is not cleared here because build runs once per process.
  static MessageRecord record;
  record.family = (uint32_t)family;
  record.id = row->id;
  std::string problem = twParseFields(row->format, row->name, argc - 1, argv + 1, record.slot);
  if (!problem.empty()) return usageError(problem + " (format " + (row->format ? row->format : "") + ")");
  if (nmSendFramed(1, &record, writeStdout) == 0) return error(std::string(row->name) + ": the frame is too long");
  // The frame may still sit in stdout's buffer; flushing here turns a full disk or a closed output
  // into an error instead of losing it at exit.
  if (fflush(stdout) != 0) return error(std::string("cannot write the frame: ") + strerror(errno));
  return 0;
}

int print(const char* path, bool hex) {
  FILE* in = stdin;
  if (path && strcmp(path, "-") != 0) {
    int result = pfOpenInputFile(path, 1LL << 30, &in);
    if (result != PF_INPUT_OK) return error(std::string("cannot read ") + path + ": " + pfInputResultText(result));
  }
  // The whole input is gathered before it is cut, since a frame may straddle the 65,536-byte
  // boundary between two reads.
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it has to
  // be asked before fclose ends the stream.
  bool failed = ferror(in);
  if (in != stdin) fclose(in);
  if (failed) return error(std::string("cannot read ") + (path ? path : "standard input"));
  fputs(twPrintStream(bytes, hex).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A result of 0 or more is the exit status of an option already handled; a negative one means
  // that the command line is still to be read.
  int standard = tlStandardOption(argc, argv, "tvwire", kUsage);
  if (standard >= 0) return standard;
  // Comes before the subcommands because building, listing and printing all look messages up in
  // the family tables.
  if (nmRegisterAllFamilies() != 0) return error("the message tables are damaged");
  // Subcommands count only as the first argument; after --hex the word "build" is a file name. For
  // "tvwire build NAME 5", argc is 4 and build gets 2 values, NAME and 5.
  if (argc > 1 && strcmp(argv[1], "build") == 0) return build(argc - 2, argv + 2);
  if (argc > 1 && strcmp(argv[1], "names") == 0) {
    if (argc > 2) return usageError("names takes no arguments");
    listMessages(stdout, nullptr);
    return 0;
  }
  bool hex = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--hex") == 0) {
      hex = true;
    } else if (tlIsOption(argv[i])) {
      return usageError(std::string("unknown option ") + argv[i]);
    } else if (path) {
      return usageError("only one input file can be given");
    } else {
      path = argv[i];
    }
  }
  // A terminal gives no capture: waiting there would look like a hang.
  if (!path && isatty(0)) return usageError("give a capture FILE, or \"-\" to read standard input");
  // The hint goes to stderr so that standard output carries nothing but the printed frames.
  if (path && strcmp(path, "-") == 0 && isatty(0))
    fputs("tvwire: reading frames from standard input (end with Ctrl+D)\n", stderr);
  return print(path, hex);
}
