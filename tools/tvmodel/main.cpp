// tvmodel: prints a model member of an archive: its nodes, polygons and parts.
#include "model_print.h"

#include "scene/model.h"
#include "core/pack.h"

#include <cstdio>
#include <cstring>

static const char kUsage[] =
    "usage: tvmodel ARCHIVE MEMBER\n"
    "\n"
    "Loads the model MEMBER of ARCHIVE as the program does (a damaged model is\n"
    "refused) and prints it: one line for the model, one per node (children\n"
    "indented), one per polygon in tree order with its part, flags, size,\n"
    "normal, colours, texture, tree links and vertices, and the number of\n"
    "polygons of each part id.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    fprintf(stderr, "tvmodel: an archive and a member name are needed\n%s", kUsage);
    return 2;
  }
  PackFile* archive = pkOpen(argv[1], 0);
  if (!archive) {
    fprintf(stderr, "tvmodel: cannot read the archive %s\n", argv[1]);
    return 1;
  }
  if (!pkHasMember(archive, argv[2])) {
    fprintf(stderr, "tvmodel: %s has no member %s\n", argv[1], argv[2]);
    pkClose(archive);
    return 1;
  }
  SceneModel* model = obLoadModel(archive, nullptr, argv[2]);
  pkClose(archive);
  if (!model) {
    fprintf(stderr, "tvmodel: %s in %s is not a usable model\n", argv[2], argv[1]);
    return 1;
  }
  tmPrintModel(stdout, model);
  obFreeObject(model);
  return 0;
}
