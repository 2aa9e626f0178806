// Texts about the choices: sizes as the pages show them, the ready page's
// summary and the log's line. The page texts of the choice pages are group 9
// of the LanguageBlock, at the indices below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/setup_state.h"

namespace tarnix {

namespace choice_text {
constexpr int kGroup = 9;
// Components page: title, subtitle, the text above the tree, the type list's
// label, the type list's entry when no type matches, the space line ("%s"),
// the description shown before one is pointed at, the heading of the
// description, the line with a component's size ("%s").
constexpr int kComponentsPage = 0;
constexpr int kTypeLabel = 3;
constexpr int kCustomType = 4;
constexpr int kSpaceNeeded = 5;
constexpr int kNoDescription = 6;
constexpr int kDescriptionHeading = 7;
constexpr int kComponentSize = 8;
// Tasks page: title, subtitle, the text above the tree.
constexpr int kTasksPage = 10;
// Start-menu page: title, subtitle, two texts, the check box, the message
// for a name that cannot be a folder.
constexpr int kStartMenuPage = 20;
constexpr int kNoGroupBox = 24;
constexpr int kBadGroupName = 25;
// The message for a choice switch the setup cannot follow ("%s": the name).
constexpr int kUnknownChoice = 26;
// Ready page headings: setup type, components, Start-menu folder, tasks,
// and the line for no Start-menu folder.
constexpr int kSummaryType = 30;
constexpr int kSummaryComponents = 31;
constexpr int kSummaryGroup = 32;
constexpr int kSummaryTasks = 33;
constexpr int kSummaryNoGroup = 34;
}  // namespace choice_text

// "640 KB", "12.5 MB", "1.2 GB": rounded up, so that a chosen byte never
// shows as nothing.
void FormatSize(char* out, size_t capacity, uint64_t bytes);

// Appends the ready page's sections about the choices (setup type,
// components, Start-menu folder, tasks) to out, as markup. The names,
// descriptions and the folder are no markup: their bytes get their bits set
// in literal, a bit per byte of out ((capacity + 7) / 8 bytes), when given.
void AppendChoiceSummary(const SetupState& state, char* out, size_t capacity, uint8_t* literal = nullptr);

// Logs the choices of the run (nothing for a Package without any) as an
// event line whose text starts with lead.
void LogChoices(const SetupState& state, const char* event = "choices", const char* lead = "");

}  // namespace tarnix
