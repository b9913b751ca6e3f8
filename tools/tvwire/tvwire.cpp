// tvwire: looks at captures of the message protocol and builds frames.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/msgdefs.h"
#include "platform/os/pf_file.h"
#include "wire_tool.h"

namespace {

const char kUsage[] =
    "usage: tvwire [--hex] [FILE]\n"
    "       tvwire build MESSAGE [FIELD...]\n"
    "\n"
    "Prints every frame of FILE (standard input when FILE is missing or \"-\")\n"
    "as family, id, message name and fields, one frame per line; bytes that\n"
    "start no valid frame are counted as skipped. --hex adds each frame's bytes.\n"
    "\n"
    "build writes one frame of MESSAGE (a name such as piUSER_UPDATE) to\n"
    "standard output, its fields given in format order: numbers in decimal or\n"
    "0x hex; texts as they stand (\\\\, \\\" and \\xNN escapes); blocks as hex\n"
    "digits; an array as its count followed by the fields of each element.\n"
    "The printed form of a frame, less its brackets and bars, builds it again.\n";

int error(const std::string& text) {
  fprintf(stderr, "tvwire: %s\n", text.c_str());
  return 1;
}

int writeStdout(int, const uint8_t* bytes, int32_t count) {
  return (int)fwrite(bytes, 1, (size_t)count, stdout);
}

int build(int argc, char** argv) {
  if (argc < 1) return error("build needs a message name (try --help)");
  int family = 0;
  const MessageDef* row = twFindByName(argv[0], &family);
  if (!row) return error(std::string("no message is called \"") + argv[0] + "\"");
  static MessageRecord record;
  record.family = (uint32_t)family;
  record.id = row->id;
  std::string problem = twParseFields(row->format, row->name, argc - 1, argv + 1, record.slot);
  if (!problem.empty()) return error(problem);
  if (nmSendFramed(1, &record, writeStdout) == 0) return error(std::string(row->name) + ": the frame is too long");
  if (fflush(stdout) != 0) return error(std::string("cannot write the frame: ") + strerror(errno));
  return 0;
}

int print(const char* path, bool hex) {
  FILE* in = stdin;
  if (path && strcmp(path, "-") != 0) {
    int result = pfOpenInputFile(path, 1LL << 30, &in);
    if (result != PF_INPUT_OK) return error(std::string("cannot read ") + path + ": " + pfInputResultText(result));
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool failed = ferror(in);
  if (in != stdin) fclose(in);
  if (failed) return error(std::string("cannot read ") + (path ? path : "standard input"));
  fputs(twPrintStream(bytes, hex).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (nmRegisterAllFamilies() != 0) return error("the message tables are damaged");
  if (argc > 1 && strcmp(argv[1], "build") == 0) return build(argc - 2, argv + 2);
  bool hex = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(kUsage, stdout);
      return 0;
    }
    if (strcmp(argv[i], "--hex") == 0) {
      hex = true;
    } else if (argv[i][0] == '-' && argv[i][1]) {
      return error(std::string("unknown option ") + argv[i] + " (try --help)");
    } else if (path) {
      return error("only one input file can be given (try --help)");
    } else {
      path = argv[i];
    }
  }
  return print(path, hex);
}
