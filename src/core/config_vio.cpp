// vio.cfg: the head tracker's settings, kept in the program's folder itself.
#include "core/config.h"

#include "platform/os/pf_path.h"
#include "core/config_io.h"

#include <cstring>

static const char kVioFile[] = "vio.cfg";

// A missing file is no error: the result is 0 with every setting zero.
int cfReadVio(VioConfig* out) {
  memset(out, 0, sizeof *out);
  FILE* file = pfOpenExact(kVioFile, "rb");
  if (!file) return 0;
  int32_t yaw = 0, pitch = 0;
  cfReadInt(file, &out->enable);
  cfReadInt(file, &out->comPort);
  cfReadInt(file, &yaw);
  cfReadInt(file, &pitch);
  cfReadInt(file, &out->percent);
  out->yawSector = (float)yaw;
  out->pitchSector = (float)pitch;
  fclose(file);
  return 0;
}

// The angles are written as whole degrees.
static int32_t wholeDegrees(float angle) {
  // Written as a negated test so that NaN lands here too and gives 0, while values at or below the
  // lower limit give INT32_MIN.
  if (!(angle > -2147483648.0f)) return angle < 0 ? INT32_MIN : 0;
  if (angle >= 2147483648.0f) return INT32_MAX;
  // The cast drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
  return (int32_t)angle;
}

int cfWriteVio(const VioConfig* in) {
  CfWriter writer;
  if (cfBeginWrite(&writer, kVioFile) != 0) return -1;
  fprintf(writer.file, "%d\n%d\n%d\n%d\n%d\n", in->enable, in->comPort, wholeDegrees(in->yawSector),
          wholeDegrees(in->pitchSector), in->percent);
  return cfEndWrite(&writer);
}
