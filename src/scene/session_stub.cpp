#include "scene/scene.h"

#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/view_light.h"
#include "core/steplog.h"

void plFindSpecialTypes() { ssLogStep("plFindSpecialTypes"); }
void plResetSpecialTypes() { ssLogStep("plResetSpecialTypes"); }
