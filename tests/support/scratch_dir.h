// A fresh folder for one test, made the current folder while the test runs.
// CTest runs the tests of a suite in parallel processes, so a test that
// touches files works in a folder of its own.
#pragma once
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class ScratchDir {
 public:
  ScratchDir() {
    old_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = old_ / ("scratch-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_, path_;
};
