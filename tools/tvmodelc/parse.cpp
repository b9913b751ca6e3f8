// The model text: one statement a line, "#" starts a comment.
#include "model_source.h"
#include "solids.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// The words of the current statement and a cursor into them. mcParse refills words and resets at
// for each line; the readers below consume words from at onwards. A reader that returns false has
// already written the error, so its caller only has to return false as well.
struct Parser {
  std::vector<std::string> words;
  size_t at = 0;
  int line = 0;
  std::string* error;

  // Returns false in every case, so that a caller can report and give up in a single return
  // statement.
  bool fail(const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
  }
  bool more() const { return at < words.size(); }
  // Reads one word as a whole number and steps past it only on success. The range runs from
  // INT32_MIN to UINT32_MAX so that one reader serves both signed coordinates and unsigned colors:
  // 0xFF0000FF (4278190335) passes, 4294967296 does not. A double holds each of these values
  // exactly.
  bool number(double* out) {
    if (!more()) return fail("a number is missing");
    const std::string& w = words[at];
    char* end;
    errno = 0;
    long long v = strtoll(w.c_str(), &end, 0);
    // *end is not zero when text follows the digits, as in "12ft"; errno catches values too large
    // even for long long.
    if (*end || errno || v < INT32_MIN || v > (long long)UINT32_MAX) return fail("\"" + w + "\" is not a number");
    at++;
    *out = (double)v;
    return true;
  }
  bool integer(int64_t* out, int64_t low, int64_t high) {
    double v;
    if (!number(&v)) return false;
    // number() has already moved past the word, so the one to quote is at - 1.
    if (v < low || v > high) return fail("\"" + words[at - 1] + "\" is out of range");
    *out = (int64_t)v;
    return true;
  }
  bool point(McPoint* p) { return number(&p->x) && number(&p->y) && number(&p->z); }
  // The attributes that may end a solid's line.
  bool attributes(McPolygon* t) {
    // Takes everything up to the end of the line, so it has to be the last reader called for a
    // statement. No words at all is fine and keeps the defaults; a key given twice keeps its last
    // value.
    while (more()) {
      std::string key = words[at++];
      int64_t v;
      if (key == "part") {
        if (!integer(&v, 0, 255)) return false;
        t->part = (uint8_t)v;
      } else if (key == "color" || key == "shade") {
        if (!integer(&v, 0, UINT32_MAX)) return false;
        (key == "color" ? t->color : t->shade) = (uint32_t)v;
      } else if (key == "flags") {
        if (!integer(&v, 0, 255)) return false;
        t->flags = (uint8_t)v;
      } else if (key == "attr") {
        if (!integer(&v, INT16_MIN, INT16_MAX)) return false;
        t->attribute = (int16_t)v;
      } else if (key == "texture") {
        // -1 is the field's default, so a source may also spell it out.
        if (!integer(&v, -1, INT32_MAX)) return false;
        t->texture = (int32_t)v;
      } else {
        return fail("unknown attribute \"" + key + "\"");
      }
    }
    return true;
  }
  bool nodeOptions(McNode* n) {
    while (more()) {
      std::string key = words[at++];
      int64_t v;
      if (key == "kind") {
        if (!integer(&v, -128, 127)) return false;
        n->kind = (int32_t)v;
      } else if (key == "flags") {
        if (!integer(&v, 0, UINT32_MAX)) return false;
        n->flags = (uint32_t)v;
      } else if (key == "lod") {
        if (!integer(&v, 0, INT32_MAX)) return false;
        n->lod = (int32_t)v;
      } else if (key == "radius") {
        if (!integer(&v, 0, INT32_MAX)) return false;
        n->radius = (int32_t)v;
      } else if (key == "at") {
        for (int i = 0; i < 3; i++) {
          if (!integer(&v, INT32_MIN, INT32_MAX)) return false;
          n->position[i] = (int32_t)v;
        }
      } else {
        return fail("unknown node option \"" + key + "\"");
      }
    }
    return true;
  }
};

// The node the path of child indices leads to.
McNode* nodeAt(McModel* m, const std::vector<size_t>& path) {
  // path must not be empty; the callers test that first.
  McNode* n = &m->nodes[path[0]];
  for (size_t i = 1; i < path.size(); i++) n = &n->children[path[i]];
  return n;
}

}  // namespace

bool mcParse(const std::string& text, McModel* model, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  // Child indices from the top level down, not pointers: adding a node can move the others of its
  // list in memory, which would leave pointers dangling. {1, 0} is the first child of the second
  // top-level node.
  std::vector<size_t> path;  // the open nodes
  Parser p;
  p.error = error;
  bool first = true;
  while (std::getline(in, raw)) {
    p.line++;
    std::string body = raw.substr(0, raw.find('#'));
    std::istringstream words(body);
    p.words.clear();
    p.at = 0;
    for (std::string w; words >> w;) p.words.push_back(w);
    // Blank and comment lines leave before first is cleared, so they may stand above "model".
    if (p.words.empty()) continue;
    std::string verb = p.words[p.at++];
    bool wasFirst = first;
    first = false;
    if (verb == "model") {
      if (!wasFirst) return p.fail("\"model\" must be the first statement");
      while (p.more()) {
        if (p.words[p.at++] != "placed") return p.fail("unknown model option \"" + p.words[p.at - 1] + "\"");
        model->placed = true;
      }
    } else if (verb == "node") {
      if (!p.more()) return p.fail("the node has no name");
      McNode n;
      n.name = p.words[p.at++];
      n.line = p.line;
      if (!p.nodeOptions(&n)) return false;
      // The node joins its list at once, and its index there becomes the last step of path. The
      // statements that follow therefore go to it until its "end" removes that step.
      std::vector<McNode>& list = path.empty() ? model->nodes : nodeAt(model, path)->children;
      list.push_back(n);
      path.push_back(list.size() - 1);
    } else if (verb == "end") {
      if (path.empty()) return p.fail("\"end\" without a node");
      if (p.more()) return p.fail("text after \"end\"");
      path.pop_back();
    } else if (verb == "vertices") {
      // Fixes the numbering of the node's first vertices, for models whose
      // readers address vertices by number.
      if (path.empty()) return p.fail("\"vertices\" outside a node");
      McNode* node = nodeAt(model, path);
      // Polygons that came earlier would already have claimed the first numbers, hence the test of
      // both lists.
      if (!node->vertices.empty() || !node->polygons.empty())
        return p.fail("\"vertices\" must come once, before the node's polygons");
      while (p.more()) {
        McPoint q;
        if (!p.point(&q)) return false;
        node->vertices.push_back(q);
      }
      if (node->vertices.empty()) return p.fail("\"vertices\" lists no vertex");
    } else if (verb == "box" || verb == "wedge" || verb == "cylinder" || verb == "prism" || verb == "poly") {
      if (path.empty()) return p.fail("\"" + verb + "\" outside a node");
      McNode* node = nodeAt(model, path);
      McPolygon tmpl;
      std::string why;
      bool made;
      if (verb == "box" || verb == "wedge") {
        McPoint a, b;
        if (!p.point(&a) || !p.point(&b) || !p.attributes(&tmpl)) return false;
        made = verb == "box" ? mcAddBox(node, a, b, tmpl, &why) : mcAddWedge(node, a, b, tmpl, &why);
      } else if (verb == "cylinder") {
        double y0, y1, x, z, radius, sides;
        if (!p.number(&y0) || !p.number(&y1) || !p.number(&x) || !p.number(&z) || !p.number(&radius) ||
            !p.number(&sides) || !p.attributes(&tmpl))
          return false;
        made = mcAddCylinder(node, y0, y1, x, z, radius, (int)sides, tmpl, &why);
      } else {
        double y0 = 0, y1 = 0;
        if (verb == "prism" && (!p.number(&y0) || !p.number(&y1))) return false;
        std::vector<McPoint> points;
        size_t width = verb == "prism" ? 2 : 3;
        // The corner list ends at the first word with a character that no number can have. Each
        // attribute name has one ("part" has p, "shade" has s). A new attribute spelled only with
        // a to f and x, such as "face", would be taken for a coordinate and refused.
        while (p.more() && p.words[p.at].find_first_not_of("-+0123456789xXabcdefABCDEF") == std::string::npos) {
          McPoint q = {0, 0, 0};
          // A prism corner is an X Z pair and its y stays 0, since mcAddPrism sets the heights; a
          // poly corner has all three coordinates.
          if (width == 2 ? !(p.number(&q.x) && p.number(&q.z)) : !p.point(&q)) return false;
          points.push_back(q);
        }
        if (!p.attributes(&tmpl)) return false;
        made = verb == "prism" ? mcAddPrism(node, y0, y1, points, tmpl, &why) : mcAddPolygon(node, points, tmpl, &why);
      }
      // The solid builders know nothing of lines; fail() puts the line number in front of their
      // reason.
      if (!made) return p.fail(why);
    } else {
      return p.fail("unknown statement \"" + verb + "\"");
    }
  }
  if (!path.empty()) {
    // At the end of the text the line counter stands on the last line. It is set back to where the
    // innermost open node began, so the message leads to the node that lacks its "end".
    p.line = nodeAt(model, path)->line;
    return p.fail("node \"" + nodeAt(model, path)->name + "\" has no \"end\"");
  }
  if (model->nodes.empty()) return p.fail("the model has no node");
  return true;
}
