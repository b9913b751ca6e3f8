// The Sound page: one trackbar per labelled level of "sound.cfg"; applied
// volumes take effect at once.
#include "core/config.h"
#include "devices/sound.h"
#include "platform/win/pf_propsheet.h"
#include "ui/setup_internal.h"

namespace {

// Shows the sound levels that have a label, packed into consecutive rows of controls, and on apply
// reads them back, writes the file and sets the volumes.
enum { IDC_LEVEL = 1100, IDC_LABEL = 1200 };

SoundSettings gSound;

bool labelled(int n) { return gSound.labels[n] && gSound.labels[n][0]; }

void open(PfWindow page) {
  cfReadSound(&gSound);
  int shown = 0;
  for (int n = 0; n < CF_SOUND_LEVELS; n++) {
    if (!labelled(n)) continue;
    pfSetDlgItemText(page, IDC_LABEL + shown, gSound.labels[n]);
    suSetTrackbar(page, IDC_LEVEL + shown, 0, 100, gSound.levels[n]);
    shown++;
  }
  for (int n = shown; n < CF_SOUND_LEVELS; n++) {
    suShow(page, IDC_LABEL + n, 0);
    suShow(page, IDC_LEVEL + n, 0);
  }
  suShowOverlayNotes(page);
}

int apply(PfWindow page) {
  // Must count rows just as open did: with labels only on levels 0 and 2, level 2 sits in row 1.
  // Unlabelled levels are written back as read.
  int shown = 0;
  for (int n = 0; n < CF_SOUND_LEVELS; n++)
    if (labelled(n)) gSound.levels[n] = suTrackbar(page, IDC_LEVEL + shown++);
  cfWriteSound(&gSound);
  sdApplyVolumes(&gSound);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, nullptr, nullptr, nullptr};

}  // namespace

PfResult suSoundPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
