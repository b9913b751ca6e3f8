#include "ai/plane_model.h"

void aiModelAddPitch(PlaneModel* model, float d) {
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  a.x = aiAngleAdd(a.x, d);
  model->SetPositionAttitude(p, a);
}

void aiModelAddYaw(PlaneModel* model, float d) {
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  a.z = aiAngleAdd(a.z, d);
  model->SetPositionAttitude(p, a);
}

void aiModelSetRoll(PlaneModel* model, float r) {
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  a.y = aiAngleAdd(r, 0);
  model->SetPositionAttitude(p, a);
}

void aiModelMoveForward(PlaneModel* model, float distance) {
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  Vec3 step;
  model->BodyToWorld(Vec3(0, distance, 0), &step);
  model->SetPositionAttitude(Vec3(p.x + step.x, p.y + step.y, p.z + step.z), a);
}
