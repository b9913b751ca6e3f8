// wstick.cfg: the joystick and mouse-stick settings, one keyword line per
// group, read by position (the keyword itself is not checked).
#include "core/config.h"

#include "core/config_io.h"

#include <cstring>

// Reads the next line's values after its keyword; how many were read (0 for
// a missing line).
static int readValues(FILE* file, int32_t* out, int count) {
  char line[CF_LINE_SIZE];
  if (!cfReadLine(file, line, sizeof line)) return 0;
  return cfParseInts(cfSkipWord(line), out, count, ' ');
}

// Fills the curve with 100 first, so points the line does not supply stay at 100, and caps the
// rest: a stored 130 becomes 100, a stored 80 stays.
static void readCurve(FILE* file, int32_t curve[10]) {
  for (int i = 0; i < 10; i++) curve[i] = 100;
  readValues(file, curve, 10);
  for (int i = 0; i < 10; i++)
    if (curve[i] > 100) curve[i] = 100;
}

// Lines are consumed in the order cfWriteStick puts them out; adding or moving one in only one of
// the two shifts the later groups onto the wrong lines. With no file the result is -1 and the
// whole struct is zero, without the defaults set further down.
int cfReadStick(StickConfig* out) {
  memset(out, 0, sizeof *out);
  FILE* file = cfOpen("wstick.cfg", "rb");
  if (!file) return -1;
  char line[CF_LINE_SIZE];
  readValues(file, out->origin, 4);
  readValues(file, out->jsMin, 4);
  readValues(file, out->jsMax, 4);
  readValues(file, &out->readMode, 1);
  // The stick type is the one value stored in hexadecimal, so it bypasses readValues and goes
  // through cfParseHex.
  if (cfReadLine(file, line, sizeof line)) {
    const char* p = cfSkipWord(line);
    cfParseHex(&p, &out->stickType);
  }
  readValues(file, out->hatPresets, 5);
  readValues(file, out->deadbands, 4);
  readValues(file, &out->maxSpike, 1);
  readValues(file, &out->maxReads, 1);
  for (auto& curve : out->scale) readCurve(file, curve);
  readValues(file, &out->useForceFeedback, 1);
  readValues(file, &out->ffPort, 1);
  readValues(file, &out->ffRate, 1);
  // Damping counts only as a complete set: if the line gives just two values, all three become
  // 100.
  if (readValues(file, out->damping, 3) != 3) out->damping[0] = out->damping[1] = out->damping[2] = 100;
  // The fourth element has no place in the file, since cfWriteStick stores three.
  out->damping[3] = 0;
  readValues(file, &out->holdMouseButtonToSteer, 1);
  // Set before the read so that a file ending early keeps 1 here, not the zero from memset.
  out->mouseYAxisBottomIsPitchUp = 1;
  readValues(file, &out->mouseYAxisBottomIsPitchUp, 1);
  readValues(file, &out->useMouse, 1);
  fclose(file);
  return 0;
}

static void writeValues(FILE* file, const char* keyword, const int32_t* values, int count, const char* end) {
  fputs(keyword, file);
  for (int i = 0; i < count; i++) fprintf(file, " %d", values[i]);
  fputs(end, file);
}

int cfWriteStick(const StickConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "wstick.cfg") != 0) return -1;
  FILE* f = writer.file;
  writeValues(f, "ORIGAN", in->origin, 4, "\n");
  writeValues(f, "JS_MIN", in->jsMin, 4, "\n");
  writeValues(f, "JS_MAX", in->jsMax, 4, "\n");
  writeValues(f, "READMODE", &in->readMode, 1, " \n");
  // A type of 26 is written as "0x1A".
  fprintf(f, "STICKTYPE 0x%X \n", (unsigned)in->stickType);
  writeValues(f, "HATPRESETS", in->hatPresets, 5, "\n");
  writeValues(f, "DEADBANDS", in->deadbands, 4, " \n");
  writeValues(f, "MAX_SPIKE", &in->maxSpike, 1, "  \n");
  writeValues(f, "MAXREADS", &in->maxReads, 1, "  \n");
  for (int i = 0; i < 3; i++) {
    char keyword[8];
    // "SCALE0" to "SCALE2" take seven bytes with the terminator, so they fit the eight.
    snprintf(keyword, sizeof keyword, "SCALE%d", i);
    writeValues(f, keyword, in->scale[i], 10, "\n");
  }
  writeValues(f, "USEFORCEFF", &in->useForceFeedback, 1, " \n");
  writeValues(f, "FFPORT", &in->ffPort, 1, " \n");
  writeValues(f, "FFRATE", &in->ffRate, 1, " \n");
  writeValues(f, "DAMPING", in->damping, 3, " \n");
  writeValues(f, "HOLD_MOUSE_BUTTON_TO_STEER", &in->holdMouseButtonToSteer, 1, "  \n");
  writeValues(f, "MOUSE_Y_AXIS_BOTTOM_IS_PITCH_UP", &in->mouseYAxisBottomIsPitchUp, 1, "  \n");
  writeValues(f, "UseMouse", &in->useMouse, 1, " \n");
  return cfEndWrite(&writer);
}
