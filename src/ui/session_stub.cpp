/*
 * Creates the dialog fonts for the configured video width and answers the arena and download calls
 * with fixed results, a message box or an installed terrain script.
 */
#include "ui/ui.h"

#include "core/config.h"
#include "core/program_vars.h"
#include "core/steplog.h"
#include "render/font_atlas.h"
#include "core/console.h"
#include "core/session_flags.h"

#include "platform/pf_text.h"

namespace {

// Null until apScriptDownloadTerrain sets it; apDownloadTerrain then hands it the request.
TerrainDownloadScript gTerrainDownloadScript;

}  // namespace

void uiInit() {
  ssLogStep("uiInit");
  VideoConfig video;
  cfReadVideo(&video);
  uiCreateDialogFonts(video.width);
}


int apSelectArena(char*, const char*, const char*, LaunchRecord*, int32_t) {
  return ssLogStep("apSelectArena") ? -1 : 0;
}

// The comma expression logs the step, then yields 1 whatever the log returned.
int apDownloadBanner(int) { return ssLogStep("apDownloadBanner"), 1; }

void apScriptDownloadTerrain(TerrainDownloadScript script) { gTerrainDownloadScript = script; }

// With a script installed its result is returned as it is and no box appears.
int apDownloadTerrain(const char* terrain) {
  ssLogStep("apDownloadTerrain");
  if (gTerrainDownloadScript) return gTerrainDownloadScript(terrain);
  apMessageBox("Terrain downloads are not available in this version of Talvenor.", "Download Error", AP_BOX_OK);
  return -1;
}

int apDownloadUpdate(const char*, int32_t) {
  ssLogStep("apDownloadUpdate");
  apMessageBox("Updates cannot be downloaded in this version of Talvenor.", "Download Error", AP_BOX_OK);
  return -1;
}
