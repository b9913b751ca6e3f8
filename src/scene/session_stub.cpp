/*
 * Two calls that do nothing but note their own names in the step log, in the order called.
 */
#include "scene/scene.h"

#include "platform/win/pf_gdi.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/view_light.h"
#include "core/steplog.h"

void plFindSpecialTypes() { ssLogStep("plFindSpecialTypes"); }
void plResetSpecialTypes() { ssLogStep("plResetSpecialTypes"); }
