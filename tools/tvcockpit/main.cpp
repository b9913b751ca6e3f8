// tvcockpit: compiles cockpit art descriptions into the program's cockpit
// art files (cockpits/<PLANE><digit>.VEW, 1 for 640 wide, 3 for 1024) and
// gunsight files (<PLANE><digit>.gst, DEFGST<digit>.gst), and lists them.
#include "art_text.h"
#include "vew_file.h"

#include "tool_cli.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

// The item lines mirror the branches of artParse word for word in order of arguments, so a change
// to one needs the same change here.
static const char kUsage[] =
    "usage: tvcockpit build FOLDER DESCRIPTION...\n"
    "       tvcockpit dump FILE.VEW\n"
    "\n"
    "build  writes, for every plane each description names and for the screen\n"
    "       widths 640 and 1024, FOLDER/cockpits/<PLANE><1|3>.VEW and, when the\n"
    "       description has a sight, FOLDER/<PLANE><1|3>.gst; and the default\n"
    "       sights FOLDER/DEFGST1.gst and FOLDER/DEFGST3.gst.\n"
    "dump   prints a cockpit art file's name, images, sections and instruments.\n"
    "\n"
    "Descriptions are text, one item a line, '//' starts a comment; pixel\n"
    "positions are those of a 640 x 480 screen and are scaled for 1024 x 768:\n"
    "  planes NAME...                     the planes that share this art\n"
    "  colours #PANEL #TRIM               panel and frame colours\n"
    "  image N needle LENGTH THICK #RGB   a needle image (pivot at its left end)\n"
    "  image N compass WIDTH HEIGHT       a compass card strip\n"
    "  section S front|side|rear|up|nose|aim|down\n"
    "  needle GAUGE X Y R INMIN INMAX OUTMIN OUTMAX LOOK [LABEL]\n"
    "  altimeter X Y R LOOK LOOK LOOK [LABEL]\n"
    "  twin 10|11 X Y R OUTMIN OUTMAX LOOK LOOK [LABEL]\n"
    "  lamp GAUGE X Y R INMIN INMAX LOOK LOOK [LABEL]\n"
    "  strip GAUGE X Y INMIN INMAX @IMAGE WINDOW [LABEL]\n"
    "  horizon X Y W H SKY GROUND LINE\n"
    "  number GAUGE X Y W H LOOK [LABEL]\n"
    "  gunsight INNER RANGE_AND_LADDER PICTURE\n"
    "  clock X Y R [LABEL]\n"
    "  sight X0 Y0 X1 Y1                  a gunsight segment (y up from the centre)\n"
    "A LOOK is #RRGGBB, @IMAGE or 0; '_' in a label is a blank.\n"
    "\n"
    "  -h, --help   this text\n"
    "  --version    the tool's version\n";

// Takes regular files of up to 16 MiB, so a folder or a pipe is refused before it is opened. An
// empty file succeeds with an empty string: copying nothing marks s as failed, but not in, which
// is what the result tests.
static bool readFile(const std::string& path, std::string* out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (16 << 20)) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return (bool)in || in.eof();
}

// Writes beside the target and renames at the end, so a failed write leaves an existing file as it
// was.
static bool writeFile(const std::string& path, const void* data, size_t size) {
  std::string temp = path + ".tmp";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose stands first so that it runs even after a short write. It also flushes the last
  // buffered bytes, so its failure means that the data did not arrive.
  ok = fclose(f) == 0 && ok;
  return ok && rename(temp.c_str(), path.c_str()) == 0;
}

static int usage(const char* what) { return tlUsageError("tvcockpit", kUsage, what); }

// Stops at the first error with status 1; files written before it stay in place, and the default
// sights, which come last, are then not written.
static int build(const std::string& folder, int argc, char** argv) {
  // The result is ignored because the folder usually exists already; a real failure shows up when
  // the first file is written. Only the last level is created, so the parent folder must exist.
  mkdir(folder.c_str(), 0755);
  std::string cockpits = folder + "/cockpits";
  mkdir(cockpits.c_str(), 0755);
  for (int i = 0; i < argc; i++) {
    std::string text, error;
    if (!readFile(argv[i], &text)) {
      fprintf(stderr, "tvcockpit: cannot read %s\n", argv[i]);
      return 1;
    }
    // Made anew for each description, since artParse adds to what it is given and would take a
    // section number used by two files for a repeat.
    ArtDescription d;
    if (!artParse(text, argv[i], &d, &error)) {
      fprintf(stderr, "tvcockpit: %s\n", error.c_str());
      return 1;
    }
    for (const std::string& plane : d.planes)
      for (int32_t width : {640, 1024}) {
        char digit = width == 640 ? '1' : '3';
        std::vector<uint8_t> file;
        if (!vewBuild(d, plane, width, &file, &error)) {
          fprintf(stderr, "tvcockpit: %s\n", error.c_str());
          return 1;
        }
        std::string path = cockpits + "/" + plane + digit + ".VEW";
        if (!writeFile(path, file.data(), file.size())) {
          fprintf(stderr, "tvcockpit: cannot write %s\n", path.c_str());
          return 1;
        }
        // Sights go into the folder itself, not into cockpits. A description without a sight line
        // writes none for its planes.
        if (d.hasGunsight) {
          std::string sight = vewGunsightText(d, width), spath = folder + "/" + plane + digit + ".gst";
          if (!writeFile(spath, sight.data(), sight.size())) {
            fprintf(stderr, "tvcockpit: cannot write %s\n", spath.c_str());
            return 1;
          }
        }
      }
  }
  // The default sights depend on the width alone, not on any description.
  for (int32_t width : {640, 1024}) {
    std::string sight = vewDefaultGunsightText(width);
    std::string path = folder + "/DEFGST" + (width == 640 ? "1" : "3") + ".gst";
    if (!writeFile(path, sight.data(), sight.size())) {
      fprintf(stderr, "tvcockpit: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvcockpit", kUsage);
  // A negative result means that no standard option was given and the work goes on; any other
  // value is the exit status.
  if (standard >= 0) return standard;
  // Checked over all arguments before the command is looked at, so a file name that looks like an
  // option is refused too.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return usage((std::string("unknown option ") + argv[i]).c_str());
  // At least one description is required. For "tvcockpit build out a.txt b.txt" argc is 5, so
  // build gets a count of 2 and a list starting at a.txt.
  if (argc >= 4 && !strcmp(argv[1], "build")) return build(argv[2], argc - 3, argv + 3);
  if (argc == 3 && !strcmp(argv[1], "dump")) {
    std::string bytes, out, error;
    if (!readFile(argv[2], &bytes)) {
      fprintf(stderr, "tvcockpit: cannot read %s\n", argv[2]);
      return 1;
    }
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    if (!vewDump(file, &out, &error)) {
      fprintf(stderr, "tvcockpit: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    // Printed as plain text rather than as a format, so a % in a name or label does no harm.
    fputs(out.c_str(), stdout);
    return 0;
  }
  return usage(argc < 2 ? "expected a command" : "unknown command or wrong number of arguments");
}
