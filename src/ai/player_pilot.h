// The player inside an AI flight: an AI pilot whose aircraft is the
// player's own, seen through a player model, so that wingmen can form on
// him, drones and gunners can target him and flights can order him like any
// other member. The AI never flies it: its update keeps the model's values
// current, follows the waypoint while the flight navigates and gives the
// tower's take-off texts.
#pragma once
#include "ai/ai_pilot.h"
#include "ai/player_model.h"

constexpr float kTowerEverySeconds = 5;
constexpr float kEngageTimerSeconds = 10;

class PlayerPilot : public AiPilot {
 public:
  // Over the player's record (gCurrentPlane when none is given); side the
  // player's country.
  explicit PlayerPilot(PlaneRecord* record = nullptr);
  int Kind() const override { return kAiPlayerPilot; }
  void Update(double dt) override;
  int IsAlive() const override { return 1; }
  void TakeStickInput() override;
  int IsPlayer() const override { return 1; }
  const char* PlaneName() const override;
  float Altitude() const override;
  void ForwardVector(Vec3* out) const override;
  void ReleaseBomb() override {}
  void ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) override;
  void SetupGunParams(GunRecord*) override {}
  void RadioText(int32_t side, const char* text) override;
  void CreateGunners() override {}
  PlayerModel& Model() { return playerModel; }

 private:
  PlayerModel playerModel;
};
