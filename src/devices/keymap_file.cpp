// Reading and writing the key map and the stick map.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/config_io.h"
#include "core/keys.h"
#include "devices/keymap.h"

namespace {

void printReport(const char* message) { fputs(message, stdout); }
void (*gReportSink)(const char*) = printReport;

// With a word, the format takes %s and then %d; without one, only %d. Longer texts are cut to 199
// characters.
void report(const char* format, const char* word, int line) {
  char text[200];
  if (word)
    snprintf(text, sizeof text, format, word, line);
  else
    snprintf(text, sizeof text, format, line);
  gReportSink(text);
}

// Words after the eighth are ignored; a stick map line needs at most six: tag, action and four
// keys.
enum { MAX_WORDS = 8, WORD_SIZE = 40 };

// A line's words, upper-cased, split at runs of blanks and commas; 0 for a
// comment. A word longer than WORD_SIZE - 1 is cut (and then matches no name).
int splitWords(char* line, char words[MAX_WORDS][WORD_SIZE]) {
  // Only a # in the first column marks a comment. Runs of separators leave no empty word, so a
  // name followed by a bare comma gives a count of 1, which kmLoadKeyMap takes as unbound.
  if (line[0] == '#') return 0;
  int count = 0;
  const char* p = line;
  while (*p && count < MAX_WORDS) {
    while (*p == ' ' || *p == '\t' || *p == ',') p++;
    if (!*p) break;
    int n = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != ',') {
      if (n < WORD_SIZE - 1) words[count][n++] = (char)toupper((unsigned char)*p);
      p++;
    }
    words[count][n] = 0;
    count++;
  }
  return count;
}

// Keeps the rule that a function has at most one key, by scanning every key and slot.
void clearFunction(int32_t function) {
  for (auto& key : gKeyMap.bindings)
    for (uint8_t& slot : key)
      if (slot == function) slot = KF_VOID;
}

// Any other word, a misspelled modifier included, means the plain slot, with no report.
int32_t slotOf(const char* word) {
  if (strcmp(word, "SHIFT") == 0) return KM_SHIFT;
  if (strcmp(word, "CTRL") == 0) return KM_CTRL;
  if (strcmp(word, "ALT") == 0) return KM_ALT;
  return KM_PLAIN;
}

// The comma is part of the suffix, so splitWords sees the modifier as a word of its own on
// loading.
const char* const kSlotSuffix[KM_SLOTS] = {"", ",SHIFT", ",CTRL", ",ALT"};

}  // namespace

void kmSetReportSink(void (*sink)(const char*)) { gReportSink = sink ? sink : printReport; }

int32_t kmLookupKey(int32_t event) {
  // One slot is chosen with no falling back: Shift and Ctrl together look only in the Shift slot
  // and give KF_VOID if it is empty. The mask keeps the index within 0..255.
  int32_t slot = event & KB_SHIFT ? KM_SHIFT : event & KB_ALT ? KM_ALT : event & KB_CTRL ? KM_CTRL : KM_PLAIN;
  return gKeyMap.bindings[event & 0xFF][slot];
}

int kmBind(int32_t code, int32_t slot, int32_t function) {
  if (code < 0 || code >= KM_KEYS || slot < 0 || slot >= KM_SLOTS || function < 0 || function >= KF_COUNT)
    return -1;
  gKeyMap.bindings[code][slot] = KF_VOID;
  // The old key must be cleared before the new one is written, or the scan would wipe the new
  // binding as well. With the defaults, binding KF_GEAR to plain code 5 empties code 34 and leaves
  // KF_JUMP_4 without a key.
  if (function != KF_VOID) clearFunction(function);
  gKeyMap.bindings[code][slot] = (uint8_t)function;
  return 0;
}

void kmKeyText(int32_t function, char* out, int size) { kmBindingText(gKeyMap.bindings, function, out, size); }

void kmBindingText(const uint8_t (*bindings)[KM_SLOTS], int32_t function, char* out, int size) {
  out[0] = 0;
  if (function <= KF_VOID || function >= KF_COUNT) return;
  for (int32_t code = 0; code < KM_KEYS; code++)
    for (int32_t slot = 0; slot < KM_SLOTS; slot++)
      if (bindings[code][slot] == function && kmKeyName(code)) {
        snprintf(out, (size_t)size, "%s%s", kmKeyName(code), kSlotSuffix[slot]);
        return;
      }
}

int kmLoadKeyMap(const char* name) {
  FILE* file = cfOpen(name, "rb");
  if (!file) return -1;
  char line[CF_LINE_SIZE];
  char words[MAX_WORDS][WORD_SIZE];
  // Lines before any heading are read as key functions.
  bool holdDowns = false;
  int reported = 0;
  for (int number = 1; cfReadLine(file, line, sizeof line); number++) {
    int count = splitWords(line, words);
    if (count == 0) continue;
    if (strcmp(words[0], "HOLDDOWNS") == 0) {
      holdDowns = true;
      continue;
    }
    if (strcmp(words[0], "KEYFUNCTIONS") == 0) {
      holdDowns = false;
      continue;
    }
    if (holdDowns) {
      int32_t id = kmFindHoldDown(words[0]);
      if (id < 0) {
        report("Unknown hold-down key >%s< on line %d\n", words[0], number), reported++;
      } else if (count < 2) {
        // No key on the line clears the hold-down; an unknown key leaves the old one.
        gKeyMap.holdDown[id] = 0;
      } else if (int32_t key = kmFindKey(words[1]); key >= 0) {
        gKeyMap.holdDown[id] = key;
      } else {
        report("Invalid key code >%s< on line %d\n", words[1], number), reported++;
      }
      continue;
    }
    int32_t function = kmFindFunction(words[0]);
    if (function < 0) {
      report("Unknown key function >%s< on line %d\n", words[0], number), reported++;
      continue;
    }
    if (count < 2) {
      // A function written without a key was unbound by the player.
      if (function != KF_VOID) clearFunction(function);
      continue;
    }
    int32_t key = kmFindKey(words[1]);
    if (key < 0) {
      report("Invalid key code >%s< on line %d\n", words[1], number), reported++;
      continue;
    }
    // Later lines win: one naming the same key and slot takes it from the earlier function.
    kmBind(key, count > 2 ? slotOf(words[2]) : KM_PLAIN, function);
  }
  fclose(file);
  return reported;
}

int kmSaveKeyMap(const char* name) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, name) != 0) return -1;
  FILE* f = writer.file;
  fputs("HOLDDOWNS\n", f);
  for (int32_t id = 0; id < HD_COUNT; id++) {
    const char* key = kmKeyName(gKeyMap.holdDown[id]);
    // The name is written even without a key, so that loading clears the entry instead of leaving
    // the default.
    fprintf(f, "%s,%s\n", kmHoldDownName(id), key ? key : "");
  }
  fputs("KEYFUNCTIONS\n", f);
  // Starts past KF_VOID. Unbound functions are written too, since a line without a key is what
  // unbinds a built-in default on loading.
  for (int32_t function = 1; function < KF_COUNT; function++) {
    fprintf(f, "%s,", kmFunctionName(function));
    // A function has one binding after any load; a key without a name
    // cannot be written and is left out.
    bool written = false;
    for (int32_t code = 0; code < KM_KEYS && !written; code++)
      for (int32_t slot = 0; slot < KM_SLOTS && !written; slot++)
        if (gKeyMap.bindings[code][slot] == function && kmKeyName(code)) {
          fprintf(f, "%s%s", kmKeyName(code), kSlotSuffix[slot]);
          written = true;
        }
    fputc('\n', f);
  }
  return cfEndWrite(&writer);
}

int kmLoadStickMap(const char* name) {
  FILE* file = cfOpen(name, "rb");
  if (!file) {
    report("%s file not found\n", name, 0);
    return -1;
  }
  char line[CF_LINE_SIZE];
  char words[MAX_WORDS][WORD_SIZE];
  // Entries before the first SET line go to set 1.
  int32_t set = 0;
  int reported = 0;
  for (int number = 1; cfReadLine(file, line, sizeof line); number++) {
    int count = splitWords(line, words);
    if (count == 0) continue;
    if (strncmp(words[0], "SET", 3) == 0 && words[0][3] >= '1' && words[0][3] <= '4' && !words[0][4]) {
      set = words[0][3] - '1';
      continue;
    }
    if (strcmp(words[0], "STICKY_SELECT") == 0) {
      // A file can only switch this on; kmResetDefaults clears it.
      gKeyMap.stickySelect = 1;
      continue;
    }
    int32_t tag = kmFindStickTag(words[0]);
    if (tag < 0) {
      report("Invalid stick function tag >%s< on line %d\n", words[0], number), reported++;
      continue;
    }
    StickEntry& e = gKeyMap.stickSets[set][tag];
    if (count < 2 || (strcmp(words[1], "HOLD") != 0 && strcmp(words[1], "STROKE") != 0)) {
      report("missing Stroke or hold on line %d\n", nullptr, number), reported++;
      continue;
    }
    // Stored before the key check, so a line without keys still changes hold or stroke.
    e.stroke = strcmp(words[1], "STROKE") == 0 ? SA_STROKE : SA_HOLD;
    if (count < 3) {
      report("No key code specified on line %d\n", nullptr, number), reported++;
      continue;
    }
    // Goes through all four keys, so a line with one key clears the other three. An unknown key
    // stops the loop, and that key and the ones after it keep their old values.
    for (int k = 0; k < KM_STICK_KEYS; k++) {
      if (2 + k >= count) {
        e.keys[k] = 0;
        continue;
      }
      int32_t key = kmFindKey(words[2 + k]);
      if (key < 0) {
        report("Invalid key code >%s< on line %d\n", words[2 + k], number), reported++;
        break;
      }
      e.keys[k] = key;
    }
  }
  fclose(file);
  return reported;
}

int kmSaveStickMap(const char* name) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, name) != 0) return -1;
  FILE* f = writer.file;
  if (gKeyMap.stickySelect) fputs("STICKY_SELECT\n", f);
  for (int32_t set = 0; set < KM_STICK_SETS; set++) {
    // Numbered from 1, as kmLoadStickMap expects: set 0 is written as SET1.
    fprintf(f, "\nSET%d\n", set + 1);
    for (int32_t tag = 0; tag < KM_STICK_TAGS; tag++) {
      const StickEntry& e = gKeyMap.stickSets[set][tag];
      if (!e.keys[0]) continue;
      fprintf(f, "%s,%s", kmStickTagName(tag), e.stroke == SA_STROKE ? "STROKE" : "HOLD");
      // Zero keys and keys without a name are left out, so the keys after them move up on reading
      // back.
      for (int32_t key : e.keys)
        if (key && kmKeyName(key)) fprintf(f, ",%s", kmKeyName(key));
      fputc('\n', f);
    }
  }
  return cfEndWrite(&writer);
}
