// A 640 x 480 display with its flip chain and the 3D device started on it;
// DeviceTest uses the recording back end, whose record starts empty.
#pragma once
#include "platform/win/pf_device_record.h"
#include "platform/win/pf_surface.h"
#include "render/device.h"
#include "render/display_present.h"
#include "render/display_state.h"
#include "render/view_light.h"

#include <gtest/gtest.h>
#include <vector>

// Opens a 640 x 480 display with its flip chain in gDisplay, light and fog
// as at the start, and starts the device on the back end given.
inline void openDeviceDisplay(const PfDeviceBackend* backend) {
  pfResetDisplay();
  ASSERT_EQ(pfOpenDisplay(-1), PF_SURFACE_OK);
  ASSERT_EQ(pfSetDisplayMode(640, 480, 16), PF_SURFACE_OK);
  gDisplay = DisplayState{};
  ASSERT_EQ(pfCreatePrimary(&gDisplay.surfaces[0].surface, &gDisplay.surfaces[1].surface), PF_SURFACE_OK);
  gDisplay.width = 640;
  gDisplay.height = 480;
  rnResetLightFog();
  pfSetDeviceBackend(backend);
  ASSERT_EQ(rnInitDevice(640, 480, 0, 0), 0) << "the device did not start on " << pfGetDeviceBackend()->name;
}

inline void closeDeviceDisplay() {
  rnReleaseDevice();
  grResetPresent();
  pfSetDeviceBackend(nullptr);
  pfResetDisplay();
  gDisplay = DisplayState{};
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pfRecordSetCaps(0);
    openDeviceDisplay(nullptr);
    pfRecordClear();
  }
  void TearDown() override {
    closeDeviceDisplay();
    pfRecordClear();
  }
  // The recorded entries of one kind, in order.
  static std::vector<const PfRecordEntry*> entries(PfRecordKind kind) {
    std::vector<const PfRecordEntry*> out;
    for (int32_t i = 0; i < pfRecordCount(); i++)
      if (pfRecordEntry(i)->kind == kind) out.push_back(pfRecordEntry(i));
    return out;
  }
  // The vertices of every primitive recorded, one list each.
  static std::vector<std::vector<PfTlVertex>> draws() {
    std::vector<std::vector<PfTlVertex>> out;
    for (const PfRecordEntry* e : entries(PF_REC_DRAW)) {
      const PfTlVertex* v = pfRecordVertices(e);
      out.emplace_back(v, v + e->count);
    }
    return out;
  }
};
