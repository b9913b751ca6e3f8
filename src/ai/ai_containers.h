// The AI's collections: a fixed-capacity array of objects, a singly linked
// list with a cursor, the target list of contact ids, and the registry of
// named sites.
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"

// A fixed-capacity array of object pointers; an owning array deletes its
// items when they are removed or the array is cleared. It never grows.
class PtrArray : public AiObject {
 public:
  PtrArray(int capacity = 0, bool owns = false);
  ~PtrArray() override;
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;
  int Kind() const override { return kAiPtrArray; }
  // Drops the items (deleting owned ones) and makes room for capacity.
  void Init(int capacity, bool owns);
  // The first empty slot below the count, else a new slot; -1 when full.
  int Add(AiObject* item);
  // Empties a slot (deleting an owned item): the index, or -1 outside the
  // used slots or for an empty slot. The count does not shrink.
  int RemoveAt(int index);
  AiObject* At(int index) const;
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Empties every slot and keeps the array.
  void Clear();
  // Empties and frees the array.
  void Free();

 private:
  AiObject** items_ = nullptr;
  int capacity_ = 0, count_ = 0;
  bool owns_ = false;
};

// A singly linked list of data pointers with a cursor.
struct AiListNode {
  AiListNode* next;
  void* data;
  void (*destroy)(void*);  // null: the data is freed with free()
};

struct AiList {
  AiListNode *head, *cursor, *tail;
  int selfAllocated;
  int count;
};

// A list in *list, or a new one when list is null (freed by aiListFree).
AiList* aiListNew(AiList* list);
int aiListAppend(AiList* list, void* data, void (*destroy)(void*));
// Unlinks the first node holding data and destroys the data when asked:
// 1 when found.
int aiListRemove(AiList* list, void* data, int destroy);
// Frees the nodes (destroying the data when asked) and a self-allocated list.
void aiListFree(AiList* list, int destroy);
// Empties the list and keeps it.
void aiListEmpty(AiList* list, int destroy);
void aiListRewind(AiList* list);
void* aiListNext(AiList* list);
void* aiListFind(AiList* list, bool (*test)(const void* data, const void* key), const void* key);

// One contact of a pilot.
struct TargetEntry {
  int32_t id;
  float threat;
};

class TargetList {
 public:
  TargetList();
  ~TargetList();
  TargetList(const TargetList&) = delete;
  TargetList& operator=(const TargetList&) = delete;
  // The entry of the id, added when missing.
  TargetEntry* Add(int32_t id);
  // 1 when the id was there.
  int Remove(int32_t id);
  void Clear();
  TargetEntry* Find(int32_t id);
  TargetEntry* First();
  TargetEntry* Next();
  int Count() const { return count_; }

 private:
  AiList list_;
  int count_ = 0;
};

// A named site with up to four reference points.
struct NamedSiteDef {
  const char* name;
  double position[3];
  int pointCount;
  RefFrameDef points[4];
};

class NamedSite : public AiObject {
 public:
  explicit NamedSite(const NamedSiteDef& def);
  const char* Name() const { return name_; }
  // The point of a number, null when it does not exist.
  RefFrame* Point(int number) const;

 private:
  char name_[32] = {};
  PtrArray points_;
  Vec3 position_;
};

// Adds a site (refused, -1, when four are registered); the site's index.
int aiAddSite(const NamedSiteDef& def);
// The point of a number of the site of that name, null when either is missing.
RefFrame* aiFindSitePoint(const char* name, int number);
void aiClearSites();
