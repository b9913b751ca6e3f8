// Video.cfg: screen size, console font, display adapter and options; and the
// console font size that follows from them.
#include "core/config.h"

#include "core/config_io.h"

#include <cstring>

// Font size cached for cfGetFontSize; the height and width mean something only while sFontKnown is
// true.
static bool sFontKnown;
static int sFontHeight, sFontWidth;

// The console font size for the font word and the screen width.
static void setFontSize(VideoConfig* video) {
  bool wide = video->width == 1024;
  // Just the first five characters are compared, so "large" followed by a blank still selects the
  // large font.
  if (strncmp(video->fontSize, "small", 5) == 0) {
    sFontHeight = wide ? 14 : 13;
    sFontWidth = wide ? 7 : 6;
  } else if (strncmp(video->fontSize, "large", 5) == 0) {
    sFontHeight = wide ? 20 : 18;
    sFontWidth = wide ? 10 : 9;
  } else {
    // An unknown word is replaced in the struct too, so a later cfWriteVideo of it stores
    // "medium".
    if (strncmp(video->fontSize, "medium", 5) != 0) {
      memset(video->fontSize, 0, sizeof video->fontSize);
      snprintf(video->fontSize, sizeof video->fontSize, "medium");
    }
    sFontHeight = wide ? 17 : 15;
    sFontWidth = wide ? 8 : 7;
  }
  sFontKnown = true;
}

static void readFile(VideoConfig* out, FILE* file) {
  char line[CF_LINE_SIZE];
  int32_t size[2];
  // Only 1024,768 is accepted; a line such as "800,600" leaves the 640 by 480 set by cfReadVideo.
  if (cfReadLine(file, line, sizeof line) && cfParseInts(line, size, 2, ',') == 2 && size[0] == 1024 &&
      size[1] == 768) {
    out->width = 1024;
    out->height = 768;
  }
  if (cfReadLine(file, line, sizeof line)) cfParseInts(line, out->pageValues, 2, ' ');
  cfReadLine(file, out->fontSize, sizeof out->fontSize);
  cfReadInt(file, &out->compactConsole);
  cfReadLine(file, out->device, sizeof out->device);
  cfReadInt(file, &out->pageValue);
  cfReadInt(file, &out->color32);
  cfReadInt(file, &out->deviceOption);
}

// Sets defaults, lets the file override them, then derives the font size, which is therefore known
// even without a file.
void cfReadVideo(VideoConfig* out) {
  memset(out, 0, sizeof *out);
  out->width = 640;
  out->height = 480;
  out->pageValues[1] = 2;
  snprintf(out->fontSize, sizeof out->fontSize, "medium");
  out->pageValue = -1;
  FILE* file = cfOpen("Video.cfg", "rb");
  if (file) {
    readFile(out, file);
    fclose(file);
  }
  setFontSize(out);
}

// Saving leaves the cached font size alone; it changes at the next cfReadVideo.
int cfWriteVideo(const VideoConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "Video.cfg") != 0) return -1;
  fprintf(writer.file, "%d,%d\n%d %d\n", in->width, in->height, in->pageValues[0], in->pageValues[1]);
  cfPutText(writer.file, in->fontSize, sizeof in->fontSize);
  fprintf(writer.file, "%d\n", in->compactConsole);
  cfPutText(writer.file, in->device, sizeof in->device);
  fprintf(writer.file, "%d\n%d\n%d\n", in->pageValue, in->color32, in->deviceOption);
  return cfEndWrite(&writer);
}

void cfReset() {
  sFontKnown = false;
  sFontHeight = sFontWidth = 0;
}

void cfGetFontSize(int* height, int* width) {
  if (!sFontKnown) {
    // The struct is thrown away; cfReadVideo is called for its side effect on the cached size.
    VideoConfig video;
    cfReadVideo(&video);
  }
  *height = sFontHeight;
  *width = sFontWidth;
}
