/*
 * Compiles dialog source text to the bytes of a dialog template. Line by line, tokenize cuts the
 * text into tokens, a Parser is set on them, and statement adds what they say to one Dialog, whose
 * flags decide which statements are accepted next. Only after the whole source has been read and
 * END was seen does a Writer put out the header and then the controls in source order. The first
 * fault stops the work: tokenizer and parser fill the caller's DlgError and return false, which is
 * passed straight up.
 */
#include "dlg_compile.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_winmsg.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Style names a source may use, with their window-system values.
struct StyleName {
  const char* name;
  uint32_t value;
};
// Parser::style searches this without regard to case. Entries of value 0, such as SS_LEFT, add no
// bits and only let a source spell out the default.
const StyleName kStyles[] = {
    {"WS_POPUP", WS_POPUP},       {"WS_CHILD", WS_CHILD},         {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED}, {"WS_BORDER", WS_BORDER},       {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_CAPTION", WS_CAPTION},   {"WS_SYSMENU", WS_SYSMENU},     {"WS_TABSTOP", WS_TABSTOP},
    {"WS_GROUP", WS_GROUP},     {"WS_VSCROLL", WS_VSCROLL},     {"WS_HSCROLL", WS_HSCROLL},
    {"DS_MODALFRAME", 0x80},      {"DS_SETFONT", DS_SETFONT},     {"DS_CENTER", 0x0800},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX}, {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"BS_PUSHLIKE", BS_PUSHLIKE},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST}, {"TBS_HORZ", TBS_HORZ},  {"TBS_VERT", TBS_VERT},
    {"UDS_WRAP", UDS_WRAP},       {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
    {"UDS_ALIGNLEFT", UDS_ALIGNLEFT}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS},
    {"UDS_HORZ", UDS_HORZ},       {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS}, {"LVS_REPORT", LVS_REPORT},
    {"LVS_SINGLESEL", LVS_SINGLESEL}, {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS}, {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
    {"SS_LEFT", 0x0},             {"SS_CENTER", 0x1},             {"SS_RIGHT", 0x2},
    {"SS_OWNERDRAW", 0xD},
    {"ES_LEFT", 0x0},             {"ES_AUTOHSCROLL", 0x80},       {"ES_PASSWORD", 0x20},
};

// A template names a class either by a 16-bit atom or by a string. An atom of 0 marks the second
// form, and className is then what gets written.
struct ClassName {
  const char* name;
  uint16_t atom;
  const char* className;  // for the classes named in the template
};
const ClassName kClasses[] = {
    {"BUTTON", PF_DLG_BUTTON, nullptr},   {"EDIT", PF_DLG_EDIT, nullptr},
    {"STATIC", PF_DLG_STATIC, nullptr},   {"LISTBOX", PF_DLG_LISTBOX, nullptr},
    {"SCROLLBAR", PF_DLG_SCROLLBAR, nullptr}, {"COMBOBOX", PF_DLG_COMBOBOX, nullptr},
    {"TABCONTROL", 0, PF_WC_TABCONTROL},  {"TRACKBAR", 0, PF_WC_TRACKBAR},
    {"UPDOWN", 0, PF_WC_UPDOWN},          {"LISTVIEW", 0, PF_WC_LISTVIEW},
    {"PROGRESS", 0, PF_WC_PROGRESS},
};

// controlLine ORs both bits into the style, so a source need not name them and has no way to clear
// them.
const uint32_t kControl = WS_CHILD | WS_VISIBLE;

// tokenize ends each list it completes with TK_END, even for a blank line, so a list is never
// empty and Parser can look at its current token without a bounds check.
enum TokenKind { TK_END, TK_WORD, TK_NUMBER, TK_TEXT, TK_COMMA, TK_BAR };

struct Token {
  TokenKind kind;
  std::string text;  // word, or the unescaped text
  long long number;
};

// Cuts a line into tokens, ending with TK_END; false with *error set when
// the line holds something that is not a token.
bool tokenize(const std::string& text, int number, std::vector<Token>* out, DlgError* error) {
  auto fail = [&](const std::string& why) {
    *error = DlgError{number, why};
    return false;
  };
  size_t at = 0;
  for (;;) {
    while (at < text.size() && isspace((unsigned char)text[at])) at++;
    Token t{TK_END, "", 0};
    if (at >= text.size() || text[at] == '#') {
      out->push_back(t);
      return true;
    }
    char c = text[at];
    size_t start = at;
    if (c == ',' || c == '|') {
      t.kind = c == ',' ? TK_COMMA : TK_BAR;
      at++;
    } else if (c == '"') {
      for (at++;; at++) {
        if (at >= text.size()) return fail("text without its closing quote");
        c = text[at];
        if (c == '"') break;
        // A text ends at its first NUL in the template: one inside would cut it short.
        if (c == '\0') return fail("a NUL inside a text");
        // The character after the backslash is taken here, past the closing-quote test above,
        // which is how an escaped quote stays inside the text.
        if (c == '\\') {
          if (++at >= text.size()) return fail("text without its closing quote");
          c = text[at];
          if (c == 'n') c = '\n';
          else if (c != '"' && c != '\\') return fail("unknown escape in text");
        }
        t.text += c;
      }
      at++;
      t.kind = TK_TEXT;
    } else if (c == '-' || isdigit((unsigned char)c)) {
      // The whole alphanumeric run is taken, not just the digits, so that 12ab fails as one bad
      // number and does not split into 12 and ab.
      for (at++; at < text.size() && isalnum((unsigned char)text[at]);) at++;
      std::string word = text.substr(start, at - start);
      char* end = nullptr;
      errno = 0;
      // Base 0 reads 0x80 as hexadecimal and a leading 0 as octal, so 010 is 8. errno, cleared
      // above, shows a value too large for long long; *end shows leftover characters, such as the
      // 9 in 09.
      t.number = strtoll(word.c_str(), &end, 0);
      if (*end || errno || word == "-") return fail("bad number \"" + word + "\"");
      t.kind = TK_NUMBER;
    } else if (isalpha((unsigned char)c) || c == '_') {
      while (at < text.size() && (isalnum((unsigned char)text[at]) || text[at] == '_')) at++;
      t.kind = TK_WORD;
      t.text = text.substr(start, at - start);
    } else {
      return fail(std::string("unexpected character '") + c + "'");
    }
    out->push_back(t);
  }
}

// Writes the template's little-endian fields.
struct Writer {
  std::vector<uint8_t>* out;
  void word(uint32_t v) {
    out->push_back((uint8_t)v);
    out->push_back((uint8_t)(v >> 8));
  }
  void dword(uint32_t v) {
    word(v & 0xFFFF);
    word(v >> 16);
  }
  // Pads to a multiple of 4 counted from the start of *out, so the template must begin at the
  // vector's first byte: 42 bytes become 44.
  void align() {
    while (out->size() % 4) out->push_back(0);
  }
  // UTF-8 to zero-terminated UTF-16; false for bytes that are not UTF-8.
  bool text(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      uint8_t b = (uint8_t)s[i];
      // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0
      // gives 3. A stray continuation byte such as 0x80 matches no pattern and gives -1.
      int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
      // The bytes left include the lead byte, so they must outnumber extra; otherwise the loop
      // below would read past a sequence cut off at the end.
      if (extra < 0 || s.size() - i <= (size_t)extra) return false;
      uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
      for (int k = 1; k <= extra; k++) {
        uint8_t cont = (uint8_t)s[i + (size_t)k];
        if ((cont & 0xC0) != 0x80) return false;
        c = c << 6 | (cont & 0x3Fu);
      }
      static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
      // Refuses over-long forms, values beyond Unicode and surrogates. C0 80, for one, decodes to
      // 0, below the 0x80 a two-byte form must reach, and would otherwise put a terminator inside
      // the text.
      if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
      // Values past 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
      // 0xD83D and then 0xDE00.
      if (c >= 0x10000) {
        word(0xD800 + ((c - 0x10000) >> 10));
        word(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        word(c);
      }
      i += (size_t)extra + 1;
    }
    word(0);
    return true;
  }
};

struct Control {
  std::string text, className;
  uint16_t atom = 0, id = 0;
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  // Kept for faults found after the line was parsed: a later control with the same id, or a text
  // that turns out not to be UTF-8.
  int line = 0;
};

struct Dialog {
  // These follow the source: DIALOG sets haveRect, BEGIN sets inBody, and END clears inBody and
  // sets ended. None of them goes back, so there is one body and nothing but blank or comment
  // lines after it.
  bool haveRect = false, inBody = false, ended = false;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  // 0x80 is DS_MODALFRAME in kStyles. These bits hold only for a source without a STYLE statement,
  // which replaces them as a whole.
  uint32_t style = 0x80 | WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle = 0;
  std::string caption, face;
  uint16_t points = 0;
  bool font = false;
  std::vector<Control> controls;
};

// Reads the tokens of one line.
class Parser {
 public:
  // The tokens are held by reference and the error by pointer, so both must outlive the parser;
  // dlgCompile makes a new one for each line.
  Parser(const std::vector<Token>& tokens, int line, DlgError* error) : tokens_(tokens), line_(line), error_(error) {}

  int line() const { return line_; }

  bool fail(const std::string& why) {
    *error_ = DlgError{line_, why};
    return false;
  }

  // The next token (TK_END at the end), and taking it.
  const Token& peek() const { return tokens_[at_]; }
  // The closing TK_END is handed out again and again without advancing, so a line that is too
  // short fails in the caller's test of the kind and cannot run off the vector.
  Token take() { return at_ + 1 < tokens_.size() ? tokens_[at_++] : tokens_[at_]; }

  bool comma() { return take().kind == TK_COMMA || fail("expected ','"); }
  bool end() { return peek().kind == TK_END || fail("unexpected text at the end of the line"); }

  bool number(long long least, long long most, const char* what, long long* out) {
    Token t = take();
    if (t.kind != TK_NUMBER) return fail(std::string("expected a number for ") + what);
    if (t.number < least || t.number > most) return fail(std::string(what) + " out of range");
    *out = t.number;
    return true;
  }

  bool coord(int16_t* out, const char* what) {
    long long v;
    if (!number(-32768, 32767, what, &v)) return false;
    *out = (int16_t)v;
    return true;
  }

  bool rect(int16_t* x, int16_t* y, int16_t* cx, int16_t* cy) {
    return coord(x, "x") && comma() && coord(y, "y") && comma() && coord(cx, "width") && comma() &&
           coord(cy, "height");
  }

  bool text(std::string* out) {
    Token t = take();
    if (t.kind != TK_TEXT) return fail("expected a quoted text");
    *out = t.text;
    return true;
  }

  // -1 and 65535 give the same id, and both escape the duplicate test in statement.
  bool id(uint16_t* out) {
    long long v;
    if (!number(-1, 65535, "id", &v)) return false;
    *out = (uint16_t)v;  // -1: 0xFFFF, a control nobody asks for
    return true;
  }

  // Names and numbers joined by "|".
  bool style(uint32_t* out) {
    *out = 0;
    // *out was cleared above, so the names replace its old value. `WS_POPUP | 0x80` goes round
    // twice; a bar with nothing after it makes take() return TK_END, which is refused as a missing
    // style.
    for (;;) {
      Token t = take();
      if (t.kind == TK_NUMBER) {
        if (t.number < 0 || t.number > 0xFFFFFFFFll) return fail("style out of range");
        *out |= (uint32_t)t.number;
      } else if (t.kind == TK_WORD) {
        const StyleName* found = nullptr;
        for (const StyleName& s : kStyles)
          if (strcasecmp(s.name, t.text.c_str()) == 0) found = &s;
        if (!found) return fail("unknown style " + t.text);
        *out |= found->value;
      } else {
        return fail("expected a style");
      }
      if (peek().kind != TK_BAR) return true;
      take();
    }
  }

  // An optional ", style" at the end of the line, ORed onto *out.
  bool optionalStyle(uint32_t* out) {
    if (peek().kind != TK_COMMA) return end();
    take();
    // Collected apart from *out because style() clears its target, which would lose the bits
    // already there.
    uint32_t extra;
    if (!style(&extra)) return false;
    *out |= extra;
    return end();
  }

 private:
  const std::vector<Token>& tokens_;
  int line_;
  DlgError* error_;
  size_t at_ = 0;
};

bool classOf(Parser* p, Control* c) {
  Token t = p->take();
  // A quoted name is kept as written and leaves atom at 0, so "BUTTON" in quotes goes into the
  // template as a string, while the bare word BUTTON becomes an atom.
  if (t.kind == TK_TEXT) {
    if (t.text.empty()) return p->fail("empty class name");
    c->className = t.text;
    return true;
  }
  if (t.kind == TK_WORD)
    for (const ClassName& k : kClasses)
      if (strcasecmp(k.name, t.text.c_str()) == 0) {
        c->atom = k.atom;
        if (k.className) c->className = k.className;
        return true;
      }
  return p->fail(
      "expected a class: BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX, TABCONTROL, TRACKBAR, UPDOWN, "
      "LISTVIEW, PROGRESS or a quoted name");
}

// The rest of a control statement; `kind` is its first word.
bool controlLine(Parser* p, const std::string& kind, Control* c) {
  // CONTROL differs from the shorthands in order and meaning: its style comes before the
  // rectangle, and the optional last part is the extended style, not further style bits.
  if (strcasecmp(kind.c_str(), "CONTROL") == 0) {
    if (!p->text(&c->text) || !p->comma() || !p->id(&c->id) || !p->comma() || !classOf(p, c) || !p->comma() ||
        !p->style(&c->style) || !p->comma() || !p->rect(&c->x, &c->y, &c->cx, &c->cy) ||
        !p->optionalStyle(&c->exStyle))
      return false;
    c->style |= kControl;
    return true;
  }
  struct Shorthand {
    const char* name;
    uint16_t atom;
    uint32_t style;
    // Whether a quoted text and a comma come before the id; where they do not, the control's text
    // stays empty.
    bool text;
  };
  static const Shorthand kShorthands[] = {
      {"PUSHBUTTON", PF_DLG_BUTTON, (uint32_t)BS_PUSHBUTTON | WS_TABSTOP, true},
      {"DEFPUSHBUTTON", PF_DLG_BUTTON, (uint32_t)BS_DEFPUSHBUTTON | WS_TABSTOP, true},
      {"LTEXT", PF_DLG_STATIC, (uint32_t)WS_GROUP | SS_LEFT, true},
      {"CTEXT", PF_DLG_STATIC, (uint32_t)WS_GROUP | SS_CENTER, true},
      {"RTEXT", PF_DLG_STATIC, (uint32_t)WS_GROUP | SS_RIGHT, true},
      {"EDITTEXT", PF_DLG_EDIT, WS_BORDER | WS_TABSTOP | 0x80, false},
      {"CHECKBOX", PF_DLG_BUTTON, (uint32_t)BS_CHECKBOX | WS_TABSTOP, true},
      {"AUTOCHECKBOX", PF_DLG_BUTTON, (uint32_t)BS_AUTOCHECKBOX | WS_TABSTOP, true},
      {"RADIOBUTTON", PF_DLG_BUTTON, (uint32_t)BS_RADIOBUTTON, true},
      {"AUTORADIOBUTTON", PF_DLG_BUTTON, (uint32_t)BS_AUTORADIOBUTTON, true},
      {"GROUPBOX", PF_DLG_BUTTON, (uint32_t)BS_GROUPBOX, true},
      {"LISTBOX", PF_DLG_LISTBOX, (uint32_t)WS_BORDER | WS_TABSTOP, false},
      {"COMBOBOX", PF_DLG_COMBOBOX, (uint32_t)CBS_DROPDOWNLIST | WS_TABSTOP, false},
  };
  for (const Shorthand& s : kShorthands) {
    if (strcasecmp(s.name, kind.c_str()) != 0) continue;
    if (s.text && (!p->text(&c->text) || !p->comma())) return false;
    if (!p->id(&c->id) || !p->comma() || !p->rect(&c->x, &c->y, &c->cx, &c->cy)) return false;
    c->atom = s.atom;
    // Set before optionalStyle runs, since that ORs into it: CTEXT with a trailing `, WS_BORDER`
    // ends up with the group, centre and border bits together. The extra style can add bits but
    // not remove any.
    c->style = s.style | kControl;
    return p->optionalStyle(&c->style);
  }
  return p->fail("unknown statement " + kind);
}

bool statement(Parser& p, Dialog* d) {
  Token first = p.take();
  // Blank and comment lines pass here ahead of the state tests, so they may stand before DIALOG
  // and after END too.
  if (first.kind == TK_END) return true;
  if (first.kind != TK_WORD) return p.fail("a statement starts with a word");
  const std::string& w = first.text;
  if (d->ended) return p.fail("text after END");
  if (!d->haveRect) {
    if (strcasecmp(w.c_str(), "DIALOG") != 0) return p.fail("the source starts with DIALOG x, y, cx, cy");
    d->haveRect = true;
    return p.rect(&d->x, &d->y, &d->cx, &d->cy) && p.end();
  }
  if (d->inBody) {
    if (strcasecmp(w.c_str(), "END") == 0) {
      d->inBody = false;
      d->ended = true;
      return p.end();
    }
    Control c;
    c.line = p.line();
    if (!controlLine(&p, w, &c)) return false;
    // The template holds its control count in one 16-bit word, so 65535 is the largest it can
    // state.
    if (d->controls.size() >= 65535) return p.fail("too many controls");
    // Each new control is compared with those before it; ids 0 and 0xFFFF are left out of the test
    // and may repeat.
    for (const Control& other : d->controls)
      if (c.id != 0 && c.id != 0xFFFF && other.id == c.id)
        return p.fail("control id " + std::to_string(c.id) + " is used on line " + std::to_string(other.line));
    d->controls.push_back(c);
    return true;
  }
  // The statements from here to BEGIN may come in whatever order, and a repeated one overrides the
  // earlier.
  if (strcasecmp(w.c_str(), "STYLE") == 0) return p.style(&d->style) && p.end();
  if (strcasecmp(w.c_str(), "EXSTYLE") == 0) return p.style(&d->exStyle) && p.end();
  if (strcasecmp(w.c_str(), "CAPTION") == 0) return p.text(&d->caption) && p.end();
  if (strcasecmp(w.c_str(), "FONT") == 0) {
    long long points;
    if (!p.number(1, 65535, "point size", &points) || !p.comma() || !p.text(&d->face) || !p.end()) return false;
    d->points = (uint16_t)points;
    d->font = true;
    return true;
  }
  if (strcasecmp(w.c_str(), "BEGIN") == 0) {
    d->inBody = true;
    return p.end();
  }
  return p.fail("unknown statement " + w);
}

}  // namespace

bool dlgCompile(const std::string& source, std::vector<uint8_t>* out, DlgError* error) {
  Dialog d;
  size_t start = 0;
  int number = 0;
  while (start < source.size()) {
    // A last line without a newline runs to the end of the source; start then lands one past the
    // size and ends the loop.
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string text = source.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    start = end + 1;
    std::vector<Token> tokens;
    if (!tokenize(text, ++number, &tokens, error)) return false;
    Parser p(tokens, number, error);
    if (!statement(p, &d)) return false;
  }
  if (!d.haveRect) {
    *error = DlgError{0, "no DIALOG statement"};
    return false;
  }
  if (!d.ended) {
    *error = DlgError{number, d.inBody ? "BEGIN without END" : "no BEGIN ... END block"};
    return false;
  }
  // *out is left alone until the source has parsed. From here on, a text that is not UTF-8 returns
  // false with the template half written.
  out->clear();
  Writer w{out};
  // DS_SETFONT tells a reader of the template that a point size and a face name follow the
  // caption. It is therefore tied to the FONT statement: set when there was one, and taken out
  // when only STYLE named it.
  uint32_t style = d.font ? d.style | DS_SETFONT : d.style & ~(uint32_t)DS_SETFONT;
  w.dword(style);
  w.dword(d.exStyle);
  w.word((uint16_t)d.controls.size());
  w.word((uint16_t)d.x), w.word((uint16_t)d.y), w.word((uint16_t)d.cx), w.word((uint16_t)d.cy);
  w.word(0);  // no menu
  w.word(0);  // the standard dialog class
  bool ok = w.text(d.caption);
  if (d.font) {
    w.word(d.points);
    ok = ok && w.text(d.face);
  }
  if (!ok) {
    *error = DlgError{0, "the caption or font name is not UTF-8"};
    return false;
  }
  // Each control of a DLGTEMPLATE starts on a 4-byte boundary, so padding follows the header here
  // and each control below.
  w.align();
  for (const Control& c : d.controls) {
    w.dword(c.style);
    w.dword(c.exStyle);
    w.word((uint16_t)c.x), w.word((uint16_t)c.y), w.word((uint16_t)c.cx), w.word((uint16_t)c.cy);
    w.word(c.id);
    // The word 0xFFFF announces an atom where a class name string would otherwise begin.
    if (c.atom) {
      w.word(0xFFFF);
      w.word(c.atom);
    } else if (!w.text(c.className)) {
      *error = DlgError{c.line, "the class name is not UTF-8"};
      return false;
    }
    if (!w.text(c.text)) {
      *error = DlgError{c.line, "the text is not UTF-8"};
      return false;
    }
    w.word(0);  // no creation data
    w.align();
  }
  return true;
}
