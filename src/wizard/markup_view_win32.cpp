#include "wizard/markup_view_win32.h"

#include <richedit.h>

#include <new>

#include "actions/actions.h"
#include "common/path_variables.h"
#include "common/text.h"
#include "common/ui_state_win32.h"
#include "package/settings_block.h"
#include "wizard/markup.h"
#include "wizard/page_template.h"

namespace tarnix {

namespace {

static_assert(sizeof(CHARFORMATA) == 60, "the character format the control expects");

constexpr int kLinkRegistrySize = 50;
constexpr size_t kLinkTargetCapacity = 500;

struct LinkEntry {
  HWND control = nullptr;
  MemSlot table;
};

// The link tables of the controls of the page shown. The registry's block is
// made when the first table is entered and freed with all tables.
MemSlot g_registry;

LinkEntry* Entries() { return reinterpret_cast<LinkEntry*>(g_registry.data()); }

void EnterLinks(HWND control, MemSlot table) {
  if (g_registry.empty()) {
    if (!g_registry.Alloc(sizeof(LinkEntry) * kLinkRegistrySize)) return;
    for (int i = 0; i < kLinkRegistrySize; ++i) new (&Entries()[i]) LinkEntry;
  }
  LinkEntry* free_entry = nullptr;
  for (int i = 0; i < kLinkRegistrySize; ++i) {
    LinkEntry& e = Entries()[i];
    if (e.control == control) {
      e.table = static_cast<MemSlot&&>(table);
      return;
    }
    if (e.control == nullptr && free_entry == nullptr) free_entry = &e;
  }
  if (free_entry == nullptr) return;  // full: the table is not kept
  free_entry->control = control;
  free_entry->table = static_cast<MemSlot&&>(table);
}

enum class RichText { kNone, kVersion1, kVersion2 };

// Which rich text control the window is, by its class name.
RichText RichTextKind(HWND control) {
  char cls[32] = {};
  if (GetClassNameA(control, cls, sizeof cls) == 0) return RichText::kNone;
  if (EqualsNoCase(cls, "RichEdit20A")) return RichText::kVersion2;
  if (EqualsNoCase(cls, "RICHEDIT")) return RichText::kVersion1;
  return RichText::kNone;
}

// Notifications come from any rich edit class ("RichEdit20A", "RichEdit20W"...).
bool IsRichEditClass(HWND control) {
  char cls[32] = {};
  return GetClassNameA(control, cls, sizeof cls) != 0 && EqualsNoCaseN(cls, "RichEdit", 8);
}

// The text colour of the panel the control is in: the header's or the page
// body's, from the template of the page shown; unset elsewhere.
uint32_t DefaultColour(SetupState& state, HWND control) {
  TemplateHead head{};
  if (!ReadTemplateHead(TemplateFor(state, state.wizard.page_type), &head)) return kUnsetColour;
  HWND parent = GetParent(control);
  const UiState& ui = Ui(state);
  if (parent == nullptr) return kUnsetColour;
  if (parent == ui.header) return head.header_text_colour;
  if (parent == ui.page_body) return head.body_text_colour;
  return kUnsetColour;
}

void FormatRange(HWND control, LONG start, LONG end, const CHARFORMATA& format) {
  CHARRANGE range{start, end};
  SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  SendMessageA(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

CHARFORMATA RunFormat(const MarkupRun& run) {
  CHARFORMATA f{};
  f.cbSize = sizeof f;
  const MarkupTag& tag = kMarkupTags[run.tag];
  f.dwMask = tag.mask;
  if (run.tag >= kFirstColourTag) {
    f.crTextColor = tag.colour;
  } else if (run.tag == kFontSizeTag) {
    f.yHeight = static_cast<LONG>(run.size * 20u);  // points to twips
  } else {
    f.dwEffects = tag.mask;
  }
  return f;
}

void FormatRichText(SetupState& state, HWND control, RichText kind, ParsedMarkup& parsed) {
  uint32_t colour = DefaultColour(state, control);
  if (parsed.run_count() == 0 && colour == kUnsetColour) return;

  // Rich edit 2.0 counts a CR LF pair as one character; without memory for
  // the map the positions stay as they are.
  RichTextPositions positions;
  if (kind == RichText::kVersion2) (void)positions.Build(parsed.plain_text(), parsed.plain_length());

  // Selecting the runs must not look like the user selecting text.
  LRESULT mask = SendMessageA(control, EM_GETEVENTMASK, 0, 0);
  bool quiet = (mask & ENM_SELCHANGE) != 0;
  if (quiet) SendMessageA(control, EM_SETEVENTMASK, 0, mask & ~static_cast<LRESULT>(ENM_SELCHANGE));

  if (colour != kUnsetColour) {
    CHARFORMATA f{};
    f.cbSize = sizeof f;
    f.dwMask = CFM_COLOR;
    f.crTextColor = colour;
    FormatRange(control, 0, 0x7FFFFFFF, f);
  }
  for (uint32_t i = 0; i < parsed.run_count(); ++i) {
    const MarkupRun& run = parsed.run(i);
    FormatRange(control, static_cast<LONG>(positions.Map(run.start)), static_cast<LONG>(positions.Map(run.end)),
                RunFormat(run));
  }

  if (quiet) SendMessageA(control, EM_SETEVENTMASK, 0, mask);
  SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  if (parsed.has_links()) {
    MemSlot table = parsed.TakeLinkTable();
    positions.MapLinkTable(&table);
    EnterLinks(control, static_cast<MemSlot&&>(table));
  }
}

void OpenClickedLink(SetupState& state, HWND control, const ENLINK& link) {
  if (link.msg != WM_LBUTTONUP) return;
  char target[kLinkTargetCapacity] = {};
  if (const char* stored = FindLink(control, static_cast<uint32_t>(link.chrg.cpMin))) {
    ExpandPathVariables(state, target, stored, sizeof target);
  } else {
    // An address the control found itself, or a link without a target.
    LONG start = link.chrg.cpMin;
    LONG end = link.chrg.cpMax;
    if (start < 0 || end <= start) return;
    // The range counts characters and the control writes bytes: on a
    // double-byte code page a character takes up to two.
    CPINFO code_page;
    UINT per_char = GetCPInfo(CP_ACP, &code_page) && code_page.MaxCharSize > 1 ? code_page.MaxCharSize : 1;
    LONG room = static_cast<LONG>((sizeof target - 1) / per_char);
    if (end - start > room) end = start + room;
    TEXTRANGEA range{{start, end}, target};
    if (SendMessageA(control, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)) <= 0) return;
  }
  if (target[0] == '\0') return;
  OpenDocument(target, LinkFileType(target));
}

}  // namespace

void RenderMarkup(SetupState& state, HWND control, const char* text, ByteView literal) {
  if (control == nullptr) return;
  if (text == nullptr) text = "";
  ParsedMarkup parsed;
  if (!ParseMarkup(text, &parsed, literal)) {
    SetWindowTextA(control, text);  // no memory: the text as it is
    return;
  }
  SetWindowTextA(control, parsed.plain_text());
  RichText kind = RichTextKind(control);
  if (kind != RichText::kNone) FormatRichText(state, control, kind, parsed);
}

void ClearLinkRegistry() {
  if (g_registry.empty()) return;
  for (int i = 0; i < kLinkRegistrySize; ++i) Entries()[i].~LinkEntry();
  g_registry.Free();
}

const char* FindLink(HWND control, uint32_t start) {
  if (control == nullptr || g_registry.empty()) return nullptr;
  for (int i = 0; i < kLinkRegistrySize; ++i)
    if (Entries()[i].control == control) return FindLinkTarget(Entries()[i].table.view(), start);
  return nullptr;
}

INT_PTR CommonNotify(SetupState& state, HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message != WM_NOTIFY || lp == 0) return 0;
  const NMHDR& header = *reinterpret_cast<const NMHDR*>(lp);
  if (header.code != EN_SELCHANGE && header.code != EN_LINK) return 0;
  HWND control = header.hwndFrom;
  if (control == nullptr || !IsRichEditClass(control)) return 0;
  if (header.code == EN_SELCHANGE) {
    SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(control, EM_HIDESELECTION, TRUE, 0);
  } else {
    OpenClickedLink(state, control, *reinterpret_cast<const ENLINK*>(lp));
  }
  return 0;
}

}  // namespace tarnix
