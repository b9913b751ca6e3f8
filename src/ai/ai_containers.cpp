/*
 * Holds the AI's objects in slot arrays and its plain data in linked lists, and builds the target
 * list and the site registry on them. PtrArray empties slots without moving the others, so an
 * index stays valid until its item is removed. TargetList puts malloc'ed entries in an AiList and
 * keeps its own count beside the list's. The registry owns its sites and each site owns its
 * points, so clearing the registry deletes them all.
 */
#include "ai/ai_containers.h"

#include <cstdlib>
#include <cstring>

PtrArray::PtrArray(int capacity, bool owns) { Init(capacity, owns); }

PtrArray::~PtrArray() { Free(); }

// Old items are cleared before owns_ changes, so the old ownership decides whether they are
// deleted. The new slots start out null, which Clear() needs because it visits the full capacity.
void PtrArray::Init(int capacity, bool owns) {
  if (items_) {
    Clear();
    delete[] items_;
    items_ = nullptr;
  }
  if (capacity < 0) capacity = 0;
  items_ = capacity ? new AiObject*[capacity]() : nullptr;
  capacity_ = capacity;
  count_ = 0;
  owns_ = owns;
}

// With slots 0 to 2 used, RemoveAt(1) followed by Add returns 1 and the count stays 3. On -1 the
// item is not taken over, even by an owning array.
int PtrArray::Add(AiObject* item) {
  for (int i = 0; i < count_; i++)
    if (!items_[i]) {
      items_[i] = item;
      return i;
    }
  if (count_ >= capacity_) return -1;
  items_[count_] = item;
  return count_++;
}

int PtrArray::RemoveAt(int index) {
  if (index < 0 || index >= count_ || !items_[index]) return -1;
  if (owns_) delete items_[index];
  items_[index] = nullptr;
  return index;
}

AiObject* PtrArray::At(int index) const { return index < 0 || index >= count_ ? nullptr : items_[index]; }

void PtrArray::Clear() {
  for (int i = 0; i < capacity_; i++) {
    if (owns_) delete items_[i];
    items_[i] = nullptr;
  }
  count_ = 0;
}

void PtrArray::Free() {
  Clear();
  delete[] items_;
  items_ = nullptr;
  capacity_ = 0;
}

AiList* aiListNew(AiList* list) {
  int self = 0;
  if (!list) {
    list = (AiList*)malloc(sizeof(AiList));
    if (!list) return nullptr;
    self = 1;
  }
  memset(list, 0, sizeof *list);
  // Set after the memset, which would wipe it; aiListFree reads it to decide whether the list
  // itself is freed.
  list->selfAllocated = self;
  return list;
}

// On failure the list is unchanged and the data still belongs to the caller.
int aiListAppend(AiList* list, void* data, void (*destroy)(void*)) {
  AiListNode* node = (AiListNode*)malloc(sizeof(AiListNode));
  if (!node) return 0;
  node->next = nullptr;
  node->data = data;
  node->destroy = destroy;
  if (list->tail)
    list->tail->next = node;
  else
    list->head = node;
  list->tail = node;
  list->count++;
  return 1;
}

static void destroyData(AiListNode* node) {
  if (node->destroy)
    node->destroy(node->data);
  else
    free(node->data);
}

int aiListRemove(AiList* list, void* data, int destroy) {
  AiListNode *previous = nullptr, *node = list->head;
  while (node && node->data != data) previous = node, node = node->next;
  if (!node) return 0;
  if (previous)
    previous->next = node->next;
  else
    list->head = node->next;
  // Removing the last node moves the tail back, to null if the list is now empty, so the next
  // append doesn't write through a freed node.
  if (list->tail == node) list->tail = previous;
  // Moves a cursor off the node about to be freed, so a walk in progress goes on with the one
  // after it.
  if (list->cursor == node) list->cursor = node->next;
  list->count--;
  if (destroy) destroyData(node);
  free(node);
  return 1;
}

void aiListEmpty(AiList* list, int destroy) {
  AiListNode* node = list->head;
  while (node) {
    // Read first, since the node is gone after free.
    AiListNode* next = node->next;
    if (destroy) destroyData(node);
    free(node);
    node = next;
  }
  list->head = list->cursor = list->tail = nullptr;
  list->count = 0;
}

void aiListFree(AiList* list, int destroy) {
  if (!list) return;
  aiListEmpty(list, destroy);
  if (list->selfAllocated) free(list);
}

void aiListRewind(AiList* list) { list->cursor = list->head; }

// The cursor moves on before the data is returned, so a caller may remove the entry it just got
// and keep walking.
void* aiListNext(AiList* list) {
  if (!list->cursor) return nullptr;
  void* data = list->cursor->data;
  list->cursor = list->cursor->next;
  return data;
}

// Leaves the cursor alone, so a search doesn't disturb a walk.
void* aiListFind(AiList* list, bool (*test)(const void*, const void*), const void* key) {
  for (AiListNode* node = list->head; node; node = node->next)
    if (test(node->data, key)) return node->data;
  return nullptr;
}

TargetList::TargetList() { aiListNew(&list_); }

TargetList::~TargetList() { Clear(); }

static bool sameId(const void* data, const void* key) {
  return ((const TargetEntry*)data)->id == *(const int32_t*)key;
}

TargetEntry* TargetList::Find(int32_t id) { return (TargetEntry*)aiListFind(&list_, sameId, &id); }

// A known id returns its existing entry with its threat unchanged. The null destroy function makes
// the list release entries with free(), matching the malloc here.
TargetEntry* TargetList::Add(int32_t id) {
  if (TargetEntry* e = Find(id)) return e;
  TargetEntry* e = (TargetEntry*)malloc(sizeof(TargetEntry));
  if (!e) return nullptr;
  e->id = id;
  e->threat = 0;
  if (!aiListAppend(&list_, e, nullptr)) {
    free(e);
    return nullptr;
  }
  count_++;
  return e;
}

int TargetList::Remove(int32_t id) {
  TargetEntry* e = Find(id);
  if (!e || !aiListRemove(&list_, e, 1)) return 0;
  count_--;
  return 1;
}

void TargetList::Clear() {
  aiListEmpty(&list_, 1);
  count_ = 0;
}

// The list has a single cursor, so a second walk started inside the first one moves both.
TargetEntry* TargetList::First() {
  aiListRewind(&list_);
  return (TargetEntry*)aiListNext(&list_);
}

TargetEntry* TargetList::Next() { return (TargetEntry*)aiListNext(&list_); }

NamedSite::NamedSite(const NamedSiteDef& def)
    : points_(4, true), position_((float)def.position[0], (float)def.position[1], (float)def.position[2]) {
  // name_ starts zeroed and its last byte is never written, so a long name is cut to 31 characters
  // and stays terminated.
  if (def.name) strncpy(name_, def.name, sizeof name_ - 1);
  for (int i = 0; i < def.pointCount && i < 4; i++) points_.Add(new RefFrame(def.points[i]));
}

RefFrame* NamedSite::Point(int number) const { return (RefFrame*)points_.At(number); }

static PtrArray& sites() {
  static PtrArray registry(256, true);
  return registry;
}

static const int kMaxSites = 4;

// Counts the filled slots rather than using Count(), which includes emptied ones.
int aiAddSite(const NamedSiteDef& def) {
  int used = 0;
  for (int i = 0; i < sites().Count(); i++) used += sites().At(i) != nullptr;
  if (used >= kMaxSites) return -1;
  return sites().Add(new NamedSite(def));
}

RefFrame* aiFindSitePoint(const char* name, int number) {
  if (!name) return nullptr;
  for (int i = 0; i < sites().Count(); i++) {
    NamedSite* s = (NamedSite*)sites().At(i);
    // The first site with the name decides, even if it lacks that point and a later site shares
    // the name.
    if (s && !strcmp(s->Name(), name)) return s->Point(number);
  }
  return nullptr;
}

void aiClearSites() { sites().Clear(); }
