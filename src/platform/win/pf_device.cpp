/*
 * Holds the one selected drawing back end, with the recorder standing in while none is set.
 */
#include "platform/win/pf_device.h"

#include "platform/win/pf_device_record.h"

static const PfDeviceBackend* gDeviceBackend = nullptr;

void pfSetDeviceBackend(const PfDeviceBackend* backend) { gDeviceBackend = backend; }

const PfDeviceBackend* pfGetDeviceBackend() { return gDeviceBackend ? gDeviceBackend : pfRecordingDevice(); }
