#include "engine/choice_summary.h"

#include "common/install_log.h"
#include "common/text.h"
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

void AppendLine(char* out, size_t capacity, const char* text, int depth) {
  AppendText(out, capacity, kIndent);
  for (int d = 0; d < depth; ++d) AppendText(out, capacity, "   ");
  AppendText(out, capacity, text);
}

const char* Shown(const ChoiceNode& n) { return *n.description ? n.description : n.name; }

void AppendChosen(const ChoiceTree& tree, uint32_t mask, char* out, size_t capacity) {
  for (int i = 0; i < tree.count; ++i)
    if (IsChosen(mask, i)) AppendLine(out, capacity, Shown(tree.nodes[i]), NodeDepth(tree, i));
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
    uint64_t tenths = (bytes * 10 + scale - 1) / scale;
    AppendNumber(out, capacity, static_cast<unsigned long>(tenths / 10));
    AppendText(out, capacity, ".");
    AppendNumber(out, capacity, static_cast<unsigned long>(tenths % 10));
  }
  AppendText(out, capacity, unit);
}

void AppendChoiceSummary(const SetupState& state, char* out, size_t capacity) {
  if (state.choices == nullptr) return;
  const ChoiceState& c = *state.choices;
  const ChoiceCatalog& k = c.catalog;
  if (!k.present) return;
  if (k.type_count > 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryType);
    int t = MatchingType(k, c.components);
    const char* name = t < 0 ? GetText(state, choice_text::kGroup, choice_text::kCustomType)
                             : (*k.types[t].description ? k.types[t].description : k.types[t].name);
    AppendLine(out, capacity, name, 0);
  }
  if (k.components.count > 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryComponents);
    AppendChosen(k.components, c.components, out, capacity);
  }
  if (HasStartMenuFolder(k)) {
    AppendHeading(state, out, capacity, choice_text::kSummaryGroup);
    AppendLine(out, capacity,
               c.no_group ? GetText(state, choice_text::kGroup, choice_text::kSummaryNoGroup) : c.group, 0);
  }
  if (k.tasks.count > 0 && c.tasks != 0) {
    AppendHeading(state, out, capacity, choice_text::kSummaryTasks);
    AppendChosen(k.tasks, c.tasks, out, capacity);
  }
}

void LogChoices(const SetupState& state) {
  if (state.choices == nullptr) return;
  const ChoiceState& c = *state.choices;
  const ChoiceCatalog& k = c.catalog;
  if (!k.present) return;
  LogLine line(state, "choices");
  if (!line.active()) return;
  line.Text("components ");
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
