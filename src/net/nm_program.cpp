// Compiled formats: the frame path's packing and unpacking without reading
// the format text. A run of scalar fields moves each field with one 4-byte
// big-endian store or load (NmScalar) wherever that stays within the payload,
// and byte by byte at its edges.
#include "net/nm_program.h"

#include <cstring>

#include "net/msg_format.h"
#include "net/nm_internal.h"
#include "core/alloc.h"
#include "core/byteorder.h"

namespace {

// One family's programs in one block: the programs, then the operations,
// then the scalar fields.
struct FamilyPrograms {
  void* block;
  NmProgram* programs;
  int32_t count;
  NmKernel* kernels;  // a block of their own, or null
};
FamilyPrograms gPrograms[NM_FAMILY_COUNT];

struct Builder {
  NmOp* ops;
  int32_t opCount, opRoom;
  NmScalar* fields;
  int32_t fieldCount, fieldRoom;
};

// The scalar of a format letter: width 0 for a letter that is none.
NmScalar scalarOf(char kind) {
  int width = kind == 'b' || kind == 'c' ? 1 : kind == 'u' || kind == 'w' ? 2 : kind == 'l' ? 4 : 0;
  if (!width) return NmScalar{0, 0, 0, 0, 0, 0};
  uint32_t mask = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
  uint32_t sign = kind == 'c' || kind == 'w' ? 1u << (8 * width - 1) : 0;
  return NmScalar{0, (uint8_t)width, 0, 1u << (32 - 8 * width), mask, sign};
}

// Compiles the fields between p and end: the slots they take, or -1.
int compile(Builder& b, const char* p, const char* end, const NmScalar* fieldBase) {
  NmField f;
  int r, slots = 0, run = -1;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    if (b.opCount >= b.opRoom) return -1;
    NmScalar scalar = scalarOf(f.kind);
    if (scalar.width) {
      if (b.fieldCount >= b.fieldRoom) return -1;
      if (run < 0) {
        run = b.opCount++;
        b.ops[run] = NmOp{NM_OP_RUN, 0, 0, 0, 0, 0, (uint16_t)(b.fields + b.fieldCount - fieldBase)};
      }
      scalar.at = b.ops[run].wire;
      b.fields[b.fieldCount++] = scalar;
      b.ops[run].size++;
      b.ops[run].wire = (uint16_t)(b.ops[run].wire + scalar.width);
      slots += 1;
      continue;
    }
    run = -1;
    int index = b.opCount++;
    NmOp op{0, 0, (uint16_t)f.size, 0, 0, 0, 0};
    if (f.kind == 's') {
      op.kind = NM_OP_TEXT;
      slots += f.size / 4;
    } else if (f.kind == 'm') {
      op.kind = NM_OP_BLOCK;
      slots += 1 + f.size / 4;
    } else {
      op.kind = NM_OP_ARRAY;
      int elem = compile(b, f.elem, f.elemEnd, fieldBase);
      if (elem < 0 || elem > NM_MAX_SLOTS) return -1;
      op.elemSlots = (uint16_t)elem;
      op.elemOps = (uint16_t)(b.opCount - index - 1);
      slots += 1 + f.size * elem;
    }
    if (slots > NM_MAX_SLOTS) return -1;
    b.ops[index] = op;
  }
  return r < 0 ? -1 : slots;
}

// Big-endian words through one unaligned access each.
inline void putWord(uint8_t* w, uint32_t v) {
  v = __builtin_bswap32(v);
  memcpy(w, &v, 4);
}
inline uint32_t getWord(const uint8_t* q) {
  uint32_t v;
  memcpy(&v, q, 4);
  return __builtin_bswap32(v);
}

// Packs a run of count fields at w: the word stores need 3 bytes of room
// behind the run.
inline void packRun(uint8_t* __restrict w, const NmScalar* __restrict f, int count, const uint32_t* __restrict s,
                    bool words) {
  if (words) {
#pragma GCC unroll 8
    for (int i = 0; i < count; i++) putWord(w + f[i].at, s[i] * f[i].scale);
    return;
  }
  for (int i = 0; i < count; i++) {
    uint8_t* at = w + f[i].at;
    switch (f[i].width) {
      case 1: *at = (uint8_t)s[i]; break;
      case 2: utPutBE16(at, (uint16_t)s[i]); break;
      default: utPutBE32(at, s[i]); break;
    }
  }
}

// Unpacks a run of count fields at q: the word loads need 3 bytes of the
// payload before the run.
inline void unpackRun(const uint8_t* __restrict q, const NmScalar* __restrict f, int count, uint32_t* __restrict s,
                      bool words) {
  if (words) {
#pragma GCC unroll 8
    for (int i = 0; i < count; i++) {
      uint32_t x = getWord(q + f[i].at + f[i].width - 4) & f[i].mask;
      s[i] = (x ^ f[i].sign) - f[i].sign;
    }
    return;
  }
  for (int i = 0; i < count; i++) {
    const uint8_t* at = q + f[i].at;
    uint32_t x = f[i].width == 1 ? *at : f[i].width == 2 ? utGetBE16(at) : utGetBE32(at);
    s[i] = (x ^ f[i].sign) - f[i].sign;
  }
}

void packElements(const NmKernel& k, int wire, int elemSlots, uint32_t count, const uint32_t* slots, uint8_t* out);
void unpackElements(const NmKernel& k, int wire, int elemSlots, uint32_t count, const uint8_t* in, uint32_t* slots);

// How many of count elements of wire bytes, from offset at of a buffer of
// size bytes, a kernel touching 16 x chunks bytes from each start can move.
uint32_t kernelElements(int32_t at, int32_t size, int wire, int chunks, uint32_t count) {
  int32_t room = size - at - 16 * chunks;
  if (room < 0) return 0;
  uint32_t fit = (uint32_t)(room / wire) + 1;
  return fit < count ? fit : count;
}

int pack(uint8_t* out, int32_t room, const NmOp* op, const NmOp* end, const NmScalar* fields, const NmKernel* kernels,
         const uint32_t* slots) {
  int32_t written = 0;
  const uint32_t* s = slots;
  for (; op < end; op++) {
    int32_t left = room - written;
    uint8_t* w = out + written;
    switch (op->kind) {
      case NM_OP_RUN:
        if (left < op->wire) return -1;
        packRun(w, fields + op->fields, op->size, s, left >= op->wire + 3);
        written += op->wire, s += op->size;
        break;
      case NM_OP_TEXT: {
        const uint8_t* text = (const uint8_t*)s;
        const void* nul = memchr(text, 0, (size_t)op->size - 1);
        int n = nul ? (int)((const uint8_t*)nul - text) : op->size - 1;
        if (left < 1 + n) return -1;
        *w = (uint8_t)n;
        memcpy(w + 1, text, (size_t)n);
        written += 1 + n, s += op->size / 4;
        break;
      }
      case NM_OP_BLOCK: {
        uint32_t n = s[0] > op->size ? op->size : s[0];  // never beyond the block area
        if (left < 2 + (int32_t)n) return -1;
        utPutBE16(w, (uint16_t)n);
        memcpy(w + 2, s + 1, n);
        written += 2 + (int32_t)n, s += 1 + op->size / 4;
        break;
      }
      case NM_OP_ARRAY: {
        if (left < 1) return -1;
        uint32_t k = s[0] > op->size ? 0 : s[0];  // a count above NN goes out as 0
        *w = (uint8_t)k;
        written += 1;
        const NmOp* elem = op + 1;
        if (op->elemOps == 1 && elem->kind == NM_OP_RUN) {
          // The common case: elements of scalars only, a fixed size each.
          if (room - written < (int32_t)k * elem->wire) return -1;
          bool words = room - written >= (int32_t)k * elem->wire + 3;
          uint32_t i = 0;
          if (elem->kernel && kernels) {
            const NmKernel& kernel = kernels[elem->kernel - 1];
            i = kernelElements(written, room, elem->wire, kernel.chunks, k);
            packElements(kernel, elem->wire, op->elemSlots, i, s + 1, out + written);
          }
          for (; i < k; i++)
            packRun(out + written + i * elem->wire, fields + elem->fields, elem->size, s + 1 + i * op->elemSlots, words);
          written += (int32_t)k * elem->wire;
        } else {
          for (uint32_t i = 0; i < k; i++) {
            int n = pack(out + written, room - written, elem, elem + op->elemOps, fields, kernels, s + 1 + i * op->elemSlots);
            if (n < 0) return -1;
            written += n;
          }
        }
        s += 1 + op->size * op->elemSlots;
        op += op->elemOps;
        break;
      }
    }
  }
  return written;
}

int unpack(const uint8_t* in, int32_t count, const NmOp* op, const NmOp* end, const NmScalar* fields,
           const NmKernel* kernels, uint32_t* slots) {
  int32_t read = 0;
  uint32_t* s = slots;
  for (; op < end; op++) {
    int32_t left = count - read;
    const uint8_t* q = in + read;
    switch (op->kind) {
      case NM_OP_RUN:
        if (left < op->wire) return -1;
        unpackRun(q, fields + op->fields, op->size, s, read >= 3);
        read += op->wire, s += op->size;
        break;
      case NM_OP_TEXT: {
        if (left < 1) return -1;
        int n = q[0] > op->size - 1 ? op->size - 1 : q[0];  // only the capped count is consumed
        if (left < 1 + n) return -1;
        uint8_t* text = (uint8_t*)s;
        memcpy(text, q + 1, (size_t)n);
        text[n] = 0;
        read += 1 + n, s += op->size / 4;
        break;
      }
      case NM_OP_BLOCK: {
        if (left < 2) return -1;
        int n = utGetBE16(q);
        if (n > op->size || left < 2 + n) return -1;
        s[0] = (uint32_t)n;
        memcpy(s + 1, q + 2, (size_t)n);
        read += 2 + n, s += 1 + op->size / 4;
        break;
      }
      case NM_OP_ARRAY: {
        if (left < 1) return -1;
        uint32_t k = q[0] > op->size ? 0 : q[0];  // a count above NN arrives as 0, no element read
        s[0] = k;
        read += 1;
        const NmOp* elem = op + 1;
        if (op->elemOps == 1 && elem->kind == NM_OP_RUN) {
          if (count - read < (int32_t)k * elem->wire) return -1;
          bool words = read >= 3;  // the count byte and what came before it
          uint32_t i = 0;
          if (elem->kernel && kernels) {
            const NmKernel& kernel = kernels[elem->kernel - 1];
            i = kernelElements(read, count, elem->wire, kernel.chunks, k);
            unpackElements(kernel, elem->wire, op->elemSlots, i, in + read, s + 1);
          }
          for (; i < k; i++)
            unpackRun(in + read + i * elem->wire, fields + elem->fields, elem->size, s + 1 + i * op->elemSlots, words);
          read += (int32_t)k * elem->wire;
        } else {
          for (uint32_t i = 0; i < k; i++) {
            int n = unpack(in + read, count - read, elem, elem + op->elemOps, fields, kernels, s + 1 + i * op->elemSlots);
            if (n < 0) return -1;
            read += n;
          }
        }
        s += 1 + op->size * op->elemSlots;
        op += op->elemOps;
        break;
      }
    }
  }
  return read;
}


// ---- Vector kernels ------------------------------------------------------

typedef char V16 __attribute__((vector_size(16)));
typedef signed char V16S __attribute__((vector_size(16)));

bool vectorsHere() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
const bool gVectors = vectorsHere();

// The run of an array's element that a kernel can move: whole slot vectors,
// at most NM_KERNEL_VECTORS of them and of wire vectors.
bool kernelFits(const NmOp& run) {
  return run.kind == NM_OP_RUN && run.size % 4 == 0 && run.size / 4 <= NM_KERNEL_VECTORS &&
         run.wire <= 16 * NM_KERNEL_VECTORS;
}

void buildKernel(NmKernel* k, const NmOp& run, const NmScalar* f) {
  memset(k, 0x80, sizeof *k);
  k->vectors = (uint8_t)(run.size / 4);
  k->chunks = (uint8_t)((run.wire + 15) / 16);
  for (int i = 0; i < run.size; i++) {
    const NmScalar& field = f[i];
    for (int v = 0; v < 4; v++) {  // value byte v of slot i, the lowest first
      int slotByte = 4 * i + v;
      if (v < field.width) {
        int wireByte = field.at + field.width - 1 - v;  // big-endian on the wire
        k->pack[slotByte / 16][wireByte / 16][wireByte % 16] = (uint8_t)(slotByte % 16);
        k->unpack[wireByte / 16][slotByte / 16][slotByte % 16] = (uint8_t)(wireByte % 16);
      } else if (field.sign) {
        int top = field.at;  // the field's first wire byte holds its sign
        k->sign[top / 16][slotByte / 16][slotByte % 16] = (uint8_t)(top % 16);
      }
    }
  }
}

// Kernels for the element runs of the family's arrays (null when there are
// none, the processor has no shuffles or memory runs out: the runs are then
// moved field by field).
NmKernel* makeKernels(NmProgram* programs, int count) {
  if (!gVectors) return nullptr;
  int wanted = 0;
  for (int i = 0; i < count; i++)
    for (int o = 0; o < programs[i].count; o++) {
      const NmOp& op = programs[i].ops[o];
      if (op.kind == NM_OP_ARRAY && op.elemOps == 1 && kernelFits(programs[i].ops[o + 1])) wanted++;
    }
  if (wanted == 0 || wanted > 255) return nullptr;
  NmKernel* kernels = (NmKernel*)utAlloc((int32_t)(wanted * (int)sizeof(NmKernel)));
  if (!kernels) return nullptr;
  int made = 0;
  for (int i = 0; i < count; i++)
    for (int o = 0; o < programs[i].count; o++) {
      NmOp* ops = (NmOp*)programs[i].ops;
      if (ops[o].kind == NM_OP_ARRAY && ops[o].elemOps == 1 && kernelFits(ops[o + 1])) {
        buildKernel(&kernels[made], ops[o + 1], programs[i].fields + ops[o + 1].fields);
        ops[o + 1].kernel = (uint8_t)++made;
      }
    }
  return kernels;
}

__attribute__((target("ssse3"))) inline V16 shuffle(V16 v, const uint8_t* mask) {
  return __builtin_ia32_pshufb128(v, *(const V16*)(const void*)mask);
}

template <int V, int C>
__attribute__((target("ssse3"))) void packWith(const NmKernel& k, int wire, int elemSlots, uint32_t count,
                                               const uint32_t* slots, uint8_t* out) {
  for (uint32_t e = 0; e < count; e++) {
    V16 in[V], chunk[C] = {};
    for (int v = 0; v < V; v++) memcpy(&in[v], slots + e * (uint32_t)elemSlots + 4 * v, 16);
    for (int v = 0; v < V; v++)
      for (int c = 0; c < C; c++) chunk[c] |= shuffle(in[v], k.pack[v][c]);
    for (int c = 0; c < C; c++) memcpy(out + e * (uint32_t)wire + 16 * c, &chunk[c], 16);
  }
}

template <int V, int C>
__attribute__((target("ssse3"))) void unpackWith(const NmKernel& k, int wire, int elemSlots, uint32_t count,
                                                 const uint8_t* in, uint32_t* slots) {
  for (uint32_t e = 0; e < count; e++) {
    V16 chunk[C], out[V] = {};
    for (int c = 0; c < C; c++) memcpy(&chunk[c], in + e * (uint32_t)wire + 16 * c, 16);
    for (int c = 0; c < C; c++)
      for (int v = 0; v < V; v++) {
        out[v] |= shuffle(chunk[c], k.unpack[c][v]);
        out[v] |= (V16)((V16S)shuffle(chunk[c], k.sign[c][v]) < (V16S){});
      }
    for (int v = 0; v < V; v++) memcpy(slots + e * (uint32_t)elemSlots + 4 * v, &out[v], 16);
  }
}

typedef void (*PackKernel)(const NmKernel&, int, int, uint32_t, const uint32_t*, uint8_t*);
typedef void (*UnpackKernel)(const NmKernel&, int, int, uint32_t, const uint8_t*, uint32_t*);

#define TV_KERNELS(F) \
  {F<1, 1>, F<1, 2>, F<1, 3>, F<1, 4>, F<2, 1>, F<2, 2>, F<2, 3>, F<2, 4>, \
   F<3, 1>, F<3, 2>, F<3, 3>, F<3, 4>, F<4, 1>, F<4, 2>, F<4, 3>, F<4, 4>}
const PackKernel kPack[16] = TV_KERNELS(packWith);
const UnpackKernel kUnpack[16] = TV_KERNELS(unpackWith);
#undef TV_KERNELS

// Packs count elements of the kernel's run from slots (stride elemSlots) to
// out (stride wire); writes 16 x chunks bytes from each element's start.
void packElements(const NmKernel& k, int wire, int elemSlots, uint32_t count, const uint32_t* slots, uint8_t* out) {
  if (count) kPack[(k.vectors - 1) * 4 + k.chunks - 1](k, wire, elemSlots, count, slots, out);
}

// Unpacks count elements; reads 16 x chunks bytes from each element's start.
void unpackElements(const NmKernel& k, int wire, int elemSlots, uint32_t count, const uint8_t* in, uint32_t* slots) {
  if (count) kUnpack[(k.vectors - 1) * 4 + k.chunks - 1](k, wire, elemSlots, count, in, slots);
}

}  // namespace

int nmCompileFamily(int family, const MessageDef* rows, int count) {
  if (family < 0 || family >= NM_FAMILY_COUNT) return -1;
  FamilyPrograms& set = gPrograms[family];
  utFree(set.block);
  utFree(set.kernels);
  set = FamilyPrograms{nullptr, nullptr, 0, nullptr};
  if (count <= 0) return 0;
  // Every field takes at least one character of its format: the text's
  // length bounds both its operations and its scalar fields.
  int64_t chars = 0;
  for (int i = 0; i < count; i++) chars += (int64_t)strlen(rows[i].format) + 1;
  int64_t size = (int64_t)count * (int64_t)sizeof(NmProgram) + chars * (int64_t)(sizeof(NmOp) + sizeof(NmScalar));
  if (size > (1 << 24)) return -1;
  void* block = utAlloc((int32_t)size);
  if (!block) return -1;
  NmProgram* programs = (NmProgram*)block;
  Builder b{(NmOp*)(programs + count), 0, (int32_t)chars, nullptr, 0, (int32_t)chars};
  b.fields = (NmScalar*)(b.ops + chars);
  for (int i = 0; i < count; i++) {
    int firstOp = b.opCount;
    const NmScalar* fields = b.fields + b.fieldCount;
    if (compile(b, rows[i].format, nmFormatEnd(rows[i].format), fields) < 0) {
      utFree(block);
      return -1;
    }
    programs[i] = NmProgram{rows[i].format, b.ops + firstOp, b.opCount - firstOp, fields, nullptr};
  }
  NmKernel* kernels = makeKernels(programs, count);
  for (int i = 0; i < count; i++) programs[i].kernels = kernels;
  set = FamilyPrograms{block, programs, count, kernels};
  return 0;
}

const NmProgram* nmProgram(uint32_t family, uint32_t id) {
  const MessageDef* row = nmRow(family, id);
  if (!row || id >= (uint32_t)gPrograms[family].count) return nullptr;
  const NmProgram* program = &gPrograms[family].programs[id];
  return program->format == row->format ? program : nullptr;
}

int nmPackProgram(uint8_t* out, int32_t room, const NmProgram* program, const uint32_t* slots) {
  return pack(out, room, program->ops, program->ops + program->count, program->fields, program->kernels, slots);
}

int nmUnpackProgram(const uint8_t* in, int32_t count, const NmProgram* program, uint32_t* slots) {
  if (count < 0) return -1;
  return unpack(in, count, program->ops, program->ops + program->count, program->fields, program->kernels, slots);
}
