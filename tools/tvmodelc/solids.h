// The solids of the model text, turned into the polygons of a node. Each
// face gets its normal pointing out of the solid.
#pragma once
#include "model_source.h"

#include <string>
#include <vector>

// tmpl carries the attributes every face of the solid gets. On failure the
// node is left as it was and error says why.
bool mcAddBox(McNode* node, McPoint a, McPoint b, const McPolygon& tmpl, std::string* error);
// A ramp over the box from a to b: full height at a.z, down to a.y at b.z.
bool mcAddWedge(McNode* node, McPoint a, McPoint b, const McPolygon& tmpl, std::string* error);
// An outline of (x, z) corners extruded from y0 to y1; a concave outline's
// caps are cut into triangles.
bool mcAddPrism(McNode* node, double y0, double y1, const std::vector<McPoint>& outline,
                const McPolygon& tmpl, std::string* error);
// An upright cylinder of the given number of sides (3 to 64) around (x, z).
bool mcAddCylinder(McNode* node, double y0, double y1, double x, double z, double radius, int sides,
                   const McPolygon& tmpl, std::string* error);
// One flat convex polygon; its normal is (p1 - p0) x (p2 - p0).
bool mcAddPolygon(McNode* node, const std::vector<McPoint>& points, const McPolygon& tmpl, std::string* error);
