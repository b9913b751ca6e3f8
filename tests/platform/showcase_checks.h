// What the dialog of every control must show to be legible, checked on any
// picture of its client area: each control's ink, marks and colours where
// its place says. The faults found, as lines ("" when none).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

using PixelAt = std::function<uint32_t(int32_t x, int32_t y)>;

std::string showcaseFaults(const PixelAt& at, bool aircraftDropped);
