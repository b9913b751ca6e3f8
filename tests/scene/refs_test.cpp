/*
 * Fills the table of reference handles, then checks that setting a node hook fails while it is
 * full and works once a handle is freed.
 */
#include "model_support.h"
#include "scene/nodes.h"
#include "scene/refs.h"

#include <vector>

namespace {

TEST(SceneRefs, HandlesRunOutAndComeBack) {
  static int records[2];
  int32_t base = obRefCount();
  std::vector<int32_t> handles;
  // Handle 0 means none, so the loop ends when the table is full.
  for (int32_t h; (h = obRefNew(&records[0])) != 0;) handles.push_back(h);
  EXPECT_EQ((int32_t)handles.size(), OB_MAX_REFS - base);
  EXPECT_EQ(obRefNew(nullptr), 0);
  // A full table: a node keeps the hook it had.
  SceneModel* m = convertText("node POST kind 8\n box 0 0 0 10 10 10\nend\n", "POST");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  EXPECT_EQ(obSetNodeHook(n, (NodeHook*)&records[1]), 0);
  EXPECT_EQ(n->hook, 0);
  obRefFree(handles.back());
  EXPECT_EQ(obSetNodeHook(n, (NodeHook*)&records[1]), 1);
  EXPECT_EQ(obNodeHook(n), (NodeHook*)&records[1]);
  EXPECT_EQ(n->hook, handles.back());  // the handle given back is used again
  // This handle now belongs to the node's hook and is given back by setting a null hook; freeing
  // it in the loop too would release it twice.
  handles.pop_back();
  for (int32_t h : handles) obRefFree(h);
  EXPECT_EQ(obSetNodeHook(n, nullptr), 1);
  EXPECT_EQ(n->hook, 0);
  obFreeObject(m);
  EXPECT_EQ(obRefCount(), base);
  EXPECT_EQ(obRefGet(0), nullptr);
  EXPECT_EQ(obRefGet(-5), nullptr);
  obRefFree(0);
}

}  // namespace
