/*
 * Prints a loaded model as text by walking its node tree depth first. For each node, number first
 * gives its polygons their numbers, then printNodes writes them in that order, so that links can
 * name polygons printed later. The polygon counts per part gather in one map across all nodes and
 * are printed last.
 */
#include "model_print.h"

#include <map>
#include <vector>

namespace {

// Front and back links recurse while next links loop, so a long coplanar chain does not deepen the
// stack. A polygon already numbered ends the walk. If A has front B and next C, they become 0, 1
// and 2.
void number(ModelPolygon* p, std::map<ModelPolygon*, int>* ids, std::vector<ModelPolygon*>* order) {
  while (p && !ids->count(p)) {
    (*ids)[p] = (int)order->size();
    order->push_back(p);
    number(obPolyFront(p), ids, order);
    number(obPolyBack(p), ids, order);
    p = obPolyNext(p);
  }
}

void printNodes(FILE* out, SceneNode* n, int depth, std::map<int, int>* parts) {
  for (; n; n = obSibling(n)) {
    VertexBlock* b = obVertexBlock(n);
    fprintf(out, "%*snode %s kind %d flags 0x%x at %d %d %d radius %d lod %d vertices %d\n", 2 * depth, "", n->name,
            n->kind, n->flags, n->position.x, n->position.y, n->position.z, n->radius, n->lodDistance,
            b ? b->count : 0);
    // Numbers start again at 0 for each node.
    std::map<ModelPolygon*, int> ids;
    std::vector<ModelPolygon*> order;
    number(obPolygonTree(n), &ids, &order);
    auto id = [&ids](ModelPolygon* q) { return q ? ids[q] : -1; };
    const int32_t* v = obWorkVertices(n);
    for (ModelPolygon* p : order) {
      (*parts)[p->part]++;
      fprintf(out,
              "%*spolygon %d part %d flags 0x%x size %d normal %d %d %d color 0x%08x shade 0x%08x attr %d texture %d "
              "front %d back %d next %d:",
              2 * depth + 2, "", ids[p], p->part, p->flags, p->size, p->normal[0], p->normal[1], p->normal[2], p->color,
              p->shade, p->attribute, p->texture, id(obPolyFront(p)), id(obPolyBack(p)), id(obPolyNext(p)));
      const uint16_t* index = obPolyIndices(p);
      for (int i = 0; i < p->count; i++) {
        // The bits outside the mask are not part of the vertex number.
        int k = index[i] & OB_INDEX_MASK;
        fprintf(out, " (%d %d %d)", v[3 * k], v[3 * k + 1], v[3 * k + 2]);
      }
      fputc('\n', out);
    }
    printNodes(out, obChild(n), depth + 1, parts);
  }
}

}  // namespace

void tmPrintModel(FILE* out, SceneModel* model) {
  fprintf(out, "model %.20s nodes %d\n", model->name, model->nodeCount);
  std::map<int, int> parts;
  printNodes(out, obFirstNode(model), 0, &parts);
  fprintf(out, "parts");
  for (const auto& [part, count] : parts) fprintf(out, " %d:%d", part, count);
  fputc('\n', out);
}
