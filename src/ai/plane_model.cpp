/*
 * Nudges an aircraft by reading its position and attitude, changing one of the two and writing
 * both back through the model's own virtual calls.
 */
#include "ai/plane_model.h"

// Reads the model's position and attitude, lets change alter them and
// writes them back.
template <typename Change>
static void adjust(PlaneModel* model, Change change) {
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  change(&p, &a);
  model->SetPositionAttitude(p, a);
}

void aiModelAddPitch(PlaneModel* model, float d) {
  adjust(model, [d](Attitude3*, Point3* a) { a->x = aiAngleAdd(a->x, d); });
}

void aiModelAddYaw(PlaneModel* model, float d) {
  adjust(model, [d](Attitude3*, Point3* a) { a->z = aiAngleAdd(a->z, d); });
}

void aiModelSetRoll(PlaneModel* model, float r) {
  adjust(model, [r](Attitude3*, Point3* a) { a->y = aiAngleAdd(r, 0); });
}

void aiModelMoveForward(PlaneModel* model, float distance) {
  adjust(model, [model, distance](Attitude3* p, Point3*) {
    Vec3 step;
    // The step turns by whatever rotation the model holds now; the player model caches its
    // matrices, so there an attitude just set counts only after a rebuild.
    model->BodyToWorld(Vec3(0, distance, 0), &step);
    *p = Vec3(p->x + step.x, p->y + step.y, p->z + step.z);
  });
}
