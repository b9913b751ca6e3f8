// Compiled formats: each row's format turned, once when its family is
// registered, into a short list of operations the frame path runs in place
// of reading the format text field by field. The results are byte for byte
// those of nmPackBounded and nmUnpack.
#pragma once
#include <cstdint>

// A run of scalar fields, a text, a raw block or an array whose element
// operations follow it.
struct NmOp {
  uint8_t kind;        // NM_OP_*
  uint8_t kernel;      // run: 1 + its vector kernel in the family's kernels, or 0
  uint16_t size;       // run: fields; text NN; block NNN; array NN
  uint16_t wire;       // run: its bytes on the wire
  uint16_t elemSlots;  // array: slots of one element
  uint16_t elemOps;    // array: operations of the element, right behind this one
  uint16_t fields;     // run: index of its first scalar field
};
enum { NM_OP_RUN = 1, NM_OP_TEXT, NM_OP_BLOCK, NM_OP_ARRAY };

// One scalar field of a run, with the constants that move it as a 4-byte
// big-endian word: packing stores slot * scale at the field's start (the
// bytes beyond the field are written again by the next field); unpacking
// loads the word that ends with the field and keeps ((word & mask) ^ sign)
// - sign, which sign-extends a signed field.
struct NmScalar {
  uint16_t at;     // the field's first byte within its run
  uint8_t width;   // 1, 2 or 4 bytes
  uint8_t pad;
  uint32_t scale;  // 1 << (32 - 8 * width)
  uint32_t mask;   // the field's bits
  uint32_t sign;   // its sign bit when signed, else 0
};

// The run of an array's element moved by byte shuffles, where the processor
// has them (SSSE3). Packing: each wire vector is the OR of every slot vector
// shuffled by its mask (the element's slots 16 bytes at a time, its wire
// bytes 16 at a time); unpacking the other way round, and the sign masks
// fill the upper bytes of signed fields with copies of their top byte, whose
// top bit then fills them.
enum { NM_KERNEL_VECTORS = 4 };
struct NmKernel {
  uint8_t vectors;  // slot vectors: fields / 4
  uint8_t chunks;   // wire vectors: wire bytes / 16, rounded up
  alignas(16) uint8_t pack[NM_KERNEL_VECTORS][NM_KERNEL_VECTORS][16];    // [slot vector][wire vector]; 0x80: none
  alignas(16) uint8_t unpack[NM_KERNEL_VECTORS][NM_KERNEL_VECTORS][16];  // [wire vector][slot vector]
  alignas(16) uint8_t sign[NM_KERNEL_VECTORS][NM_KERNEL_VECTORS][16];    // [wire vector][slot vector]
};

// One row's program: its operations and the scalar fields of its runs.
struct NmProgram {
  const char* format;  // the format it was compiled from
  const NmOp* ops;
  int32_t count;
  const NmScalar* fields;
  const NmKernel* kernels;  // the family's
};

// Compiles the rows of a family (replacing its earlier programs): 0, or -1
// when memory runs out or a format is malformed (the family then has none).
int nmCompileFamily(int family, const struct MessageDef* rows, int count);
// The program of a registered row, or null when there is none or the row's
// format changed since it was compiled.
const NmProgram* nmProgram(uint32_t family, uint32_t id);

// As nmPackBounded and nmUnpack (without the slot count).
int nmPackProgram(uint8_t* out, int32_t room, const NmProgram* program, const uint32_t* slots);
int nmUnpackProgram(const uint8_t* in, int32_t count, const NmProgram* program, uint32_t* slots);
