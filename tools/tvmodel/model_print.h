// The text form of a loaded model that tvmodel prints.
#pragma once
#include "scene/model.h"

#include <cstdio>

// One line for the model, one per node (indented by depth), one per polygon
// (numbered in tree order: a polygon, its front, back and coplanar links)
// and one line with the polygon count of every part id.
void tmPrintModel(FILE* out, SceneModel* model);
