// Models for the scene tests: compiled from the texts in tests/scene/models
// (or given inline) with the data kit's model compiler.
#pragma once
#include "model_source.h"
#include "scene/model.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

inline std::string modelSource(const std::string& file) {
  const char* root = getenv("TV_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/tests/scene/models/" + file, std::ios::binary);
  EXPECT_TRUE(in.good()) << file;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<uint8_t> compileModel(const std::string& text) {
  McModel model;
  std::vector<uint8_t> member;
  std::string error;
  if (!mcParse(text, &model, &error) || !mcCompile(model, &member, &error)) {
    ADD_FAILURE() << error;
    member.clear();
  }
  return member;
}

// Every polygon record of a tree, coplanar chain members' children included.
inline void allPolygons(ModelPolygon* p, std::vector<ModelPolygon*>* out) {
  for (; p; p = obPolyNext(p)) {
    out->push_back(p);
    allPolygons(obPolyFront(p), out);
    allPolygons(obPolyBack(p), out);
  }
}

// The instance converted straight from the compiled text.
inline SceneModel* convertText(const std::string& text, const char* name) {
  std::vector<uint8_t> member = compileModel(text);
  return member.empty() ? nullptr : obConvertModel(member.data(), (uint32_t)member.size(), name);
}
