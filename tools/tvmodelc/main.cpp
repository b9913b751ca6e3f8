// tvmodelc: compiles a model text into a GSC1 model member.
#include "model_source.h"
#include "platform/os/pf_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "tool_cli.h"

// The limits quoted here are plain text. The parser and the solid builders enforce their own
// copies (part 0 to 255, 3 to 64 sides), so a limit changed there has to be changed here too.
static const char kUsage[] =
    "usage: tvmodelc SOURCE OUTPUT\n"
    "\n"
    "Compiles a model text into a GSC1 model file (a member for tvpack).\n"
    "\n"
    "The text holds one statement a line; \"#\" starts a comment; numbers are\n"
    "whole world units (120 to the foot), decimal or 0x hexadecimal; y is up.\n"
    "\n"
    "  model placed     (optional, first) the nodes stand at their world\n"
    "                   positions: a solid node must lie in one grid cell\n"
    "  node NAME [kind K] [flags F] [lod D] [at X Y Z] [radius R]\n"
    "                   opens a node (NAME 1 to 7 characters; kind 7 and up is\n"
    "                   solid and gets a BSP tree, 0 to 6 flat, below 0 water;\n"
    "                   radius defaults to the farthest vertex); a node opened\n"
    "                   inside another is its child, the first child being\n"
    "                   the next level of detail\n"
    "  end              closes the node\n"
    "  vertices X Y Z X Y Z ...\n"
    "                   numbers the node's first vertices in this order (once,\n"
    "                   before its polygons); other vertices are numbered in the\n"
    "                   order the polygons first use them\n"
    "  box X0 Y0 Z0 X1 Y1 Z1 [ATTRIBUTES]\n"
    "  wedge X0 Y0 Z0 X1 Y1 Z1 [ATTRIBUTES]\n"
    "                   a ramp over that box: full height at Z0, down to Y0 at Z1\n"
    "  prism Y0 Y1 X Z X Z X Z ... [ATTRIBUTES]\n"
    "                   an outline of at least 3 corners extruded from Y0 to Y1\n"
    "  cylinder Y0 Y1 X Z RADIUS SIDES [ATTRIBUTES]\n"
    "                   an upright cylinder of 3 to 64 sides around (X, Z)\n"
    "  poly X Y Z X Y Z X Y Z ... [ATTRIBUTES]\n"
    "                   one flat convex polygon; its front is the side of\n"
    "                   (p1 - p0) x (p2 - p0)\n"
    "\n"
    "ATTRIBUTES, for every polygon of the solid: part P (0-255), color C and\n"
    "shade C (0xAABBGGRR), flags F (1 ground test, 2 double-sided, 4 and 8 no\n"
    "hit test), attr A, texture T (offset of its texture-coordinate record).\n"
    "\n"
    "Refused: a polygon of size 0, a vertical ground-test polygon, a placed\n"
    "object spanning two grid cells, a name too long, more than 3000 vertices\n"
    "in a node.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// A model source is a text of modest size.
static const long long kMaxSourceBytes = 64 << 20;

// Ends with 0 once the member is written and with 1 when reading, compiling or writing fails;
// usage errors end with whatever tlUsageError returns.
int main(int argc, char** argv) {
  // A result of 0 or more is the exit status of a run that is already finished; a negative one
  // lets the compile go on.
  int standard = tlStandardOption(argc, argv, "tvmodelc", kUsage);
  if (standard >= 0) return standard;
  // Looked at before the argument count, so that "tvmodelc --foo" is told about its option and not
  // about a wanting file.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvmodelc", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 3) return tlUsageError("tvmodelc", kUsage, "a source and an output file are needed");
  std::string text;
  if (int result = pfReadInputFile(argv[1], kMaxSourceBytes, &text); result != PF_INPUT_OK) {
    fprintf(stderr, "tvmodelc: cannot read %s: %s\n", argv[1], pfInputResultText(result));
    return 1;
  }
  McModel model;
  std::vector<uint8_t> member;
  std::string error;
  // The || runs mcCompile only on a model that was parsed to its end. Both leave their reason in
  // the same error text, and a parse error already starts with its line number.
  if (!mcParse(text, &model, &error) || !mcCompile(model, &member, &error)) {
    fprintf(stderr, "tvmodelc: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Opened only after the compile has succeeded, because opening empties the file: a source with
  // an error leaves an earlier output as it was.
  std::ofstream out(argv[2], std::ios::binary);
  out.write((const char*)member.data(), (std::streamsize)member.size());
  // One test covers three steps: a failed open or write leaves the stream in a failed state, which
  // the flush does not clear, and the flush itself brings out errors of data that was still
  // buffered.
  if (!out.flush()) {
    fprintf(stderr, "tvmodelc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
