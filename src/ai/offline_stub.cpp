/*
 * Notes each call in the step log; start and enable turn a nonzero answer into -1.
 */
#include "ai/offline.h"

#include "core/steplog.h"

int ofStart() { return ssLogStep("ofStart") ? -1 : 0; }
int ofStop() { return ssLogStep("ofStop"), 0; }
void ofTick() { ssLogStep("ofTick"); }
int stEnable() { return ssLogStep("stEnable") ? -1 : 0; }
int stDisable() { return ssLogStep("stDisable"), 0; }
void stDrawPanel() { ssLogStep("stDrawPanel"); }
