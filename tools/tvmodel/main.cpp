// tvmodel: prints a model member of an archive: its nodes, polygons and parts.
#include "model_print.h"
#include "scene/model.h"
#include "core/pack.h"

#include <cstdio>
#include <cstring>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvmodel ARCHIVE MEMBER\n"
    "\n"
    "Loads the model MEMBER of ARCHIVE as the program does (a damaged model is\n"
    "refused) and prints it: one line for the model, one per node (children\n"
    "indented), one per polygon in tree order with its part, flags, size,\n"
    "normal, colours, texture, tree links and vertices, and the number of\n"
    "polygons of each part id.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// Returns 0 after printing and 1 when the archive, the member or the model cannot be used; bad
// arguments return what tlUsageError gives.
int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvmodel", kUsage);
  // A negative value means that no standard option was given and the run goes on.
  if (standard >= 0) return standard;
  // Options are looked at before the argument count, so a mistyped one is named in the message.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvmodel", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 3) return tlUsageError("tvmodel", kUsage, "an archive and a member name are needed");
  PackFile* archive = pkOpen(argv[1], 0);
  if (!archive) {
    fprintf(stderr, "tvmodel: cannot read the archive %s\n", argv[1]);
    return 1;
  }
  // Tested apart from loading, so that a missing member and an unusable model get different
  // messages.
  if (!pkHasMember(archive, argv[2])) {
    fprintf(stderr, "tvmodel: %s has no member %s (tvpack list %s names its members)\n", argv[1], argv[2], argv[1]);
    pkClose(archive);
    return 1;
  }
  SceneModel* model = obLoadModel(archive, nullptr, argv[2]);
  // Closed before the result is tested, so both outcomes release the archive.
  pkClose(archive);
  if (!model) {
    fprintf(stderr, "tvmodel: %s in %s is not a usable model\n", argv[2], argv[1]);
    return 1;
  }
  tmPrintModel(stdout, model);
  obFreeObject(model);
  return 0;
}
