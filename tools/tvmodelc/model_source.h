// A model as the text describes it, before it is written as a GSC1 member.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct McPoint {
  double x, y, z;
};

// One flat convex polygon with its attributes; positions are relative to the node.
struct McPolygon {
  std::vector<McPoint> points;
  McPoint normal;  // unit, the side it points to is the front
  uint8_t flags = 0;
  uint8_t part = 0;
  uint32_t color = 0;  // 0xAABBGGRR; written low byte first, as the program reads it
  uint32_t shade = 0;
  int16_t attribute = 0;
  int32_t texture = -1;
};

struct McNode {
  std::string name;
  int32_t kind = 7;
  uint32_t flags = 0;
  int32_t lod = 0;
  int32_t position[3] = {0, 0, 0};
  int32_t radius = -1;  // -1: the farthest vertex
  std::vector<McPoint> vertices;  // declared first, in this order, before the polygons' own
  std::vector<McPolygon> polygons;
  std::vector<McNode> children;
  int line = 0;
};

struct McModel {
  bool placed = false;  // nodes stand at their world positions
  std::vector<McNode> nodes;  // the top-level nodes, in order
};

// Reads the text; on failure returns false with "line N: why" in error.
bool mcParse(const std::string& text, McModel* model, std::string* error);
// The GSC1 member of the model (BSP built for solid nodes); false with the
// reason in error when the model is one the program could not use.
bool mcCompile(const McModel& model, std::vector<uint8_t>* member, std::string* error);
