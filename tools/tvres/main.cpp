// tvres: builds a resource library from a listing of its entries.
#include "dlg_compile.h"
#include "platform/os/pf_file.h"
#include "platform/res/pf_reswrite.h"
#include <strings.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvres LISTING LIBRARY\n"
    "       tvres -L FOLDER [-L FOLDER]... LISTING LIBRARY\n"
    "\n"
    "Writes the resource library LIBRARY from LISTING, a text file with one\n"
    "entry a line (blank lines and lines starting with # are skipped):\n"
    "\n"
    "  TYPE NAME FILE        the resource is the file's bytes\n"
    "  TYPE NAME \"TEXT\"      the resource is the text (escapes \\\" \\\\ \\n)\n"
    "\n"
    "TYPE is BITMAP, DIALOG, STRING, a number from 1 to 65535, or a type name\n"
    "of up to 19 characters (WAV, PLANETEXT). NAME is a number from 1 to 65535\n"
    "or a name of up to 31 characters. Names are kept in upper case and found\n"
    "without regard to case. A BITMAP file is a .bmp file; its 14-byte file\n"
    "header is left out. A DIALOG file whose name ends in .rc is a dialog in\n"
    "the data kit's dialog language and is compiled (see tools/tvres/dlg_compile.h).\n"
    "Files are found relative to the listing's folder, then in each -L FOLDER\n"
    "in the order given (for files made by the build).\n"
    "\n"
    "  -L FOLDER   another folder to find files in\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

struct Item {
  std::string typeName, name;  // empty when numbered
  // 0 stands for "named", as numbers start at 1; main picks the string or the number by whether
  // the string is empty.
  uint16_t typeId = 0, id = 0;
  std::vector<uint8_t> data;
  int line = 0;
};

static std::string gListing;
// main fills this before the first parseLine; findFile calls front() on it, so it must not be
// empty.
static std::vector<std::filesystem::path> gFolders;  // the listing's, then -L

static int fail(int line, const std::string& why) {
  if (line > 0) fprintf(stderr, "tvres: %s:%d: %s\n", gListing.c_str(), line, why.c_str());
  else fprintf(stderr, "tvres: %s\n", why.c_str());
  return 1;
}

// A number 1..65535 as an id; 0 when the word is not one.
static uint16_t idOf(const std::string& word) {
  // At most five digits get through, which keeps strtol far from overflow: 00042 gives 42, 000001
  // is refused for its length, and 65536 fails the range test below.
  if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != std::string::npos) return 0;
  long v = strtol(word.c_str(), nullptr, 10);
  return v >= 1 && v <= 65535 ? (uint16_t)v : 0;
}

// Kept apart from idOf so that parseLine can report 70000 as out of range and not take it for a
// name.
static int isNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// Splits off the next blank-separated word, or a quoted text (unescaped).
static int nextToken(const std::string& line, size_t* pos, std::string* out, int* quoted, std::string* why) {
  // The result is 1 with a token, 0 at the end of the line, or -1 with *why set. *pos moves only
  // when a token was found.
  size_t p = line.find_first_not_of(" \t", *pos);
  out->clear();
  *quoted = 0;
  if (p == std::string::npos) return 0;
  // A quote opens a text only at the start of a token; further on it is an ordinary character, so
  // ab"c stays one word.
  if (line[p] != '"') {
    size_t end = line.find_first_of(" \t", p);
    if (end == std::string::npos) end = line.size();
    *out = line.substr(p, end - p);
    *pos = end;
    return 1;
  }
  *quoted = 1;
  for (p++; p < line.size(); p++) {
    char c = line[p];
    if (c == '"') {
      *pos = p + 1;
      return 1;
    }
    if (c == '\\') {
      if (++p >= line.size()) break;
      c = line[p] == 'n' ? '\n' : line[p];
      // Tests line[p] and not c, which already holds a line feed when the escape was \n.
      if (line[p] != 'n' && line[p] != '"' && line[p] != '\\') {
        *why = "unknown escape in text";
        return -1;
      }
    }
    *out += c;
  }
  *why = "text without its closing quote";
  return -1;
}

// The largest file a resource is made of (a library stays below 4 GB).
static const long long kMaxItemBytes = 1LL << 30;

// Reads a regular file of at most kMaxItemBytes: a PfInputResult.
static int readFile(const std::filesystem::path& path, std::vector<uint8_t>* out) {
  std::string bytes;
  int result = pfReadInputFile(path.c_str(), kMaxItemBytes, &bytes);
  out->assign(bytes.begin(), bytes.end());
  return result;
}

static bool endsWith(const std::string& s, const char* tail) {
  size_t n = strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The first of the search folders that holds the file (the listing's folder
// when none does, so that the error names it).
static std::filesystem::path findFile(const std::string& name) {
  // Joining an absolute name to a folder yields the name itself, so such a file is looked up as it
  // stands.
  for (const std::filesystem::path& folder : gFolders)
    if (std::filesystem::exists(folder / name)) return folder / name;
  return gFolders.front() / name;
}

// Compiles a dialog source into the item's bytes; 0, or 1 after the error.
static int compileDialog(const std::filesystem::path& path, Item* item) {
  // The text is copied out first because dlgCompile writes its result into item->data, the same
  // vector it came from.
  std::string source(item->data.begin(), item->data.end());
  DlgError error;
  if (dlgCompile(source, &item->data, &error)) return 0;
  if (error.line > 0) fprintf(stderr, "tvres: %s:%d: %s\n", path.string().c_str(), error.line, error.text.c_str());
  else fprintf(stderr, "tvres: %s: %s\n", path.string().c_str(), error.text.c_str());
  return 1;
}

static int parseLine(const std::string& line, int number, Item* item) {
  size_t pos = 0;
  std::string type, name, source, extra, why;
  int quoted = 0, q = 0;
  // main passes no blank lines, so a type is there to find. A quoted one is refused, and an
  // unclosed quote is reported with nextToken's own reason.
  if (nextToken(line, &pos, &type, &q, &why) < 0 || q) return fail(number, why.empty() ? "bad type" : why);
  if (nextToken(line, &pos, &name, &q, &why) <= 0 || q) return fail(number, "an entry needs TYPE NAME FILE");
  int r = nextToken(line, &pos, &source, &quoted, &why);
  if (r < 0) return fail(number, why);
  if (r == 0) return fail(number, "an entry needs TYPE NAME FILE");
  // A further token and a broken text both give a nonzero result. An unquoted file name with a
  // blank in it is split and ends up here.
  if (nextToken(line, &pos, &extra, &q, &why) != 0) return fail(number, "text after the file");
  item->line = number;
  // The three known words become numbers, so BITMAP and its number are one type and get the same
  // treatment below. Other words stay as text and leave typeId at 0.
  if (strcasecmp(type.c_str(), "BITMAP") == 0) item->typeId = RT_BITMAP;
  else if (strcasecmp(type.c_str(), "DIALOG") == 0) item->typeId = RT_DIALOG;
  else if (strcasecmp(type.c_str(), "STRING") == 0) item->typeId = RT_STRING;
  else if (isNumber(type) && !(item->typeId = idOf(type))) return fail(number, "type number outside 1..65535");
  else if (!isNumber(type)) item->typeName = type;
  if (isNumber(name) && !(item->id = idOf(name))) return fail(number, "name number outside 1..65535");
  if (!isNumber(name)) item->name = name;
  if (quoted) {
    item->data.assign(source.begin(), source.end());
  } else if (int result = readFile(findFile(source), &item->data); result != PF_INPUT_OK) {
    return fail(number, "cannot read " + findFile(source).string() + ": " + pfInputResultText(result));
  }
  // A quoted text, or a DIALOG file with another ending, goes in as plain bytes. compileDialog
  // prints its own message with the line in the dialog source, so fail is not called here.
  if (item->typeId == RT_DIALOG && !quoted && endsWith(source, ".rc") && compileDialog(findFile(source), item))
    return 1;
  if (item->typeId == RT_BITMAP && !quoted) {
    // The size test comes first: it guards the two reads after it and makes sure something is left
    // once the 14 bytes are cut.
    if (item->data.size() <= 14 || item->data[0] != 'B' || item->data[1] != 'M')
      return fail(number, source + " is not a .bmp file");
    item->data.erase(item->data.begin(), item->data.begin() + 14);
  }
  return 0;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvres", kUsage);
  if (standard >= 0) return standard;
  std::vector<std::filesystem::path> extra;
  int arg = 1;
  // Folders are taken only ahead of the two file names: the loop stops at the first argument that
  // is not -L, and a later -L goes to the option test below.
  for (; arg < argc && strcmp(argv[arg], "-L") == 0; arg += 2) {
    if (arg + 1 >= argc) return tlUsageError("tvres", kUsage, "-L needs a folder");
    extra.push_back(argv[arg + 1]);
  }
  for (int i = arg; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvres", kUsage, std::string("unknown option ") + argv[i]);
  if (argc - arg != 2) return tlUsageError("tvres", kUsage, "expected a listing and a library");
  gListing = argv[arg];
  const char* library = argv[arg + 1];
  std::string listing;
  if (int result = pfReadInputFile(gListing.c_str(), kMaxItemBytes, &listing); result != PF_INPUT_OK)
    return fail(0, "cannot read " + gListing + ": " + pfInputResultText(result));
  std::istringstream in(listing);
  // Goes in first so that the listing's folder is searched before the -L ones. For a bare name
  // such as list.txt the parent path is empty, and files are then looked for in the current
  // folder.
  gFolders.push_back(std::filesystem::path(gListing).parent_path());
  gFolders.insert(gFolders.end(), extra.begin(), extra.end());
  std::vector<Item> items;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Skipped lines still advance number in the loop header, so messages give the line as an
    // editor counts it.
    if (start == std::string::npos || line[start] == '#') continue;
    Item item;
    if (parseLine(line, number, &item) != 0) return 1;
    items.push_back(std::move(item));
  }
  // Built only once items has stopped growing, since the entries point into the items' data. Item
  // i becomes entry i, which lets `bad` below lead back to a line of the listing.
  std::vector<PfResEntry> entries;
  for (const Item& it : items) {
    PfResId type = it.typeName.empty() ? pfResNum(it.typeId) : pfResNamed(it.typeName.c_str());
    PfResId name = it.name.empty() ? pfResNum(it.id) : pfResNamed(it.name.c_str());
    if (it.data.size() > 0xFFFFFFFFu) return fail(it.line, "file too large");
    entries.push_back(PfResEntry{type, name, it.data.data(), (uint32_t)it.data.size()});
  }
  int bad = -1;
  switch (pfResWrite(library, entries.data(), (int)entries.size(), &bad)) {
    case PF_RESW_OK: return 0;
    case PF_RESW_DUPLICATE: return fail(items[bad].line, "a resource of this type and name is listed already");
    case PF_RESW_BAD_NAME: return fail(items[bad].line, "type name longer than 19 or name longer than 31 characters");
    case PF_RESW_TOO_MANY: return fail(0, "too many entries, or the library would pass 4 GB");
    default: return fail(0, std::string("cannot write ") + library);
  }
}
