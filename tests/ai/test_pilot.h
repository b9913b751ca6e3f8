// An AI pilot on a recording plane model whose body axes are the world's:
// for tests of the target geometry, the threat evaluation and the orders.
#pragma once
#include <string>
#include <vector>

#include "ai/ai_pilot.h"
#include "fake_model.h"

class TestAiPilot : public AiPilot {
 public:
  explicit TestAiPilot(FakeModel* m) : AiPilot(m), fake(m) {}
  void TakeStickInput() override {}
  void ReleaseBomb() override { releases++; }
  void ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) override {
    *offset = Vec3(point.x - fake->position.x, point.y - fake->position.y, point.z - fake->position.z);
    *angles = aiVectorAngles(*offset);
  }
  void SetupGunParams(GunRecord*) override {}
  void RadioText(int32_t, const char* text) override { radio.push_back(text); }
  void CreateGunners() override {}
  FakeModel* fake;
  int releases = 0;
  std::vector<std::string> radio;
};
