#include "engine/choice_summary.h"

#include <cstring>

#include "common/format_text.h"
#include "common/install_log.h"
#include "common/text.h"
#include "common/wide_division.h"
#include "engine/choice_rules.h"
#include "package/language_texts.h"

namespace tarnix {

namespace {

constexpr char kIndent[] = "\n      ";

void AppendHeading(const SetupState& state, char* out, size_t capacity, int text) {
  if (out[0] != '\0') AppendText(out, capacity, "\n\n");
  AppendText(out, capacity, "<b>");
  AppendText(out, capacity, GetText(state, choice_text::kGroup, text));
  AppendText(out, capacity, "</b>");
}

// A line of text, indented by depth; its bytes are marked in literal (text
// of the manifest or the user's, shown as it is) when literal is given.
void AppendLine(char* out, size_t capacity, const char* text, int depth, uint8_t* literal = nullptr) {
  AppendText(out, capacity, kIndent);
  for (int d = 0; d < depth; ++d) AppendText(out, capacity, "   ");
  size_t from = strnlen(out, capacity);
  AppendText(out, capacity, text);
  if (literal) MarkBytes(literal, from, strnlen(out, capacity));
}

const char* Shown(const ChoiceNode& n) { return *n.description ? n.description : n.name; }

void AppendChosen(const ChoiceTree& tree, uint32_t mask, char* out, size_t capacity, uint8_t* literal) {
  for (int i = 0; i < tree.count; ++i)
    if (IsChosen(mask, i)) AppendLine(out, capacity, Shown(tree.nodes[i]), NodeDepth(tree, i), literal);
}

void LogNames(LogLine& line, const ChoiceTree& tree, uint32_t mask) {
  bool first = true;
  for (int i = 0; i < tree.count; ++i) {
    if (!IsChosen(mask, i)) continue;
    line.Text(first ? "" : ",").Text(tree.nodes[i].name);
    first = false;
  }
  if (first) line.Text("(none)");
}

}  // namespace

void FormatSize(char* out, size_t capacity, uint64_t bytes) {
  out[0] = '\0';
  constexpr uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  const char* unit = " KB";
  uint64_t scale = kKiB;
  if (bytes >= kGiB) {
    unit = " GB";
    scale = kGiB;
  } else if (bytes >= kMiB) {
    unit = " MB";
    scale = kMiB;
  }
  if (scale == kKiB) {
    AppendNumber(out, capacity, static_cast<unsigned long>((bytes + kKiB - 1) / kKiB));
  } else {
    WideQuotient tenths = DivideWide(DivideWide(bytes * 10 + scale - 1, scale).quotient, 10);
    AppendNumber(out, capacity, static_cast<unsigned long>(tenths.quotient));
    AppendText(out, capacity, ".");
    AppendNumber(out, capacity, static_cast<unsigned long>(tenths.remainder));
  }
  AppendText(out, capacity, unit);
}

void AppendChoiceSummary(const SetupState& state, char* out, size_t capacity, uint8_t* literal) {
  if (state.choices == nullptr) return;
  const ChoiceState& c = *state.choices;
  const ChoiceCatalog& k = c.catalog;
  if (!k.present) return;
  if (k.type_count > 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryType);
    int t = MatchingType(k, c.components);
    if (t < 0)
      AppendLine(out, capacity, GetText(state, choice_text::kGroup, choice_text::kCustomType), 0);
    else
      AppendLine(out, capacity, *k.types[t].description ? k.types[t].description : k.types[t].name, 0, literal);
  }
  if (k.components.count > 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryComponents);
    AppendChosen(k.components, c.components, out, capacity, literal);
  }
  if (HasStartMenuFolder(k)) {
    AppendHeading(state, out, capacity, choice_text::kSummaryGroup);
    if (c.no_group)
      AppendLine(out, capacity, GetText(state, choice_text::kGroup, choice_text::kSummaryNoGroup), 0);
    else
      AppendLine(out, capacity, c.group, 0, literal);
  }
  if (k.tasks.count > 0 && c.tasks != 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryTasks);
    AppendChosen(k.tasks, c.tasks, out, capacity, literal);
  }
}

void LogChoices(const SetupState& state, const char* event, const char* lead) {
  if (state.choices == nullptr) return;
  const ChoiceState& c = *state.choices;
  const ChoiceCatalog& k = c.catalog;
  if (!k.present) return;
  LogLine line(state, event);
  if (!line.active()) return;
  line.Text(lead).Text("components ");
  LogNames(line, k.components, c.components);
  if (k.type_count > 0) {
    int t = MatchingType(k, c.components);
    line.Text("; type ").Text(t < 0 ? "(custom)" : k.types[t].name);
  }
  line.Text("; tasks ");
  LogNames(line, k.tasks, c.tasks);
  if (HasStartMenuFolder(k)) {
    line.Text("; start-menu folder ");
    if (c.no_group)
      line.Text("(none)");
    else
      line.Quoted(c.group);
  }
}

}  // namespace tarnix
