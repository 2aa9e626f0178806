// The rules of components and tasks, the choices chunk as the setup reads
// it, and the command line's choice switches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "engine/choice_record.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "package/choices_chunk.h"
#include "package_writer/choices_writer.h"
#include "run/choice_switches.h"
#include "run/command_line.h"
#include "run/relaunch_command.h"
#include "wizard/markup.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

constexpr uint8_t kFixed = 1, kOn = 2, kExclusive = 4, kNone = 0xFF;

// main (fixed), help (off) with samples (on) below it, plugin (on), and a
// "lang" parent whose options en (on by default) and de exclude each other.
pw::ChoicesInput Sample() {
  pw::ChoicesInput s;
  s.components = {
      {kNone, kFixed | kOn, 1000, "main", "The program"},
      {kNone, 0, 3000, "help", "Help files"},
      {1, kOn, 2000, "help\\samples", "Samples"},
      {kNone, kOn, 5000, "plugin", ""},
      {kNone, kOn, 0, "lang", "Languages"},
      {4, kOn | kExclusive, 0, "lang\\en", "English"},
      {4, kExclusive, 0, "lang\\de", "German"},
  };
  s.types = {{0x1, "compact", "Compact"}, {0x7F & ~0x40, "full", "Full"}};
  s.tasks = {{kNone, kOn, 0, "desktopicon", "Desktop shortcut"}, {kNone, 0, 0, "assoc", ".xyz files"}};
  s.start_menu_folder = "Example";
  s.bindings = {{0, kNone, 0, kNone}, {2, kNone, kNone, kNone}, {kNone, kNone, kNone, 1}};
  return s;
}

struct Loaded {
  pw::Bytes bytes;
  ChoiceCatalog catalog;
  explicit Loaded(const pw::ChoicesInput& choices) : bytes(pw::BuildChoicesChunk(choices)) {
    EXPECT_TRUE(ReadChoicesChunk(ByteView{bytes.data(), bytes.size()}, &catalog));
  }
};

// A setup whose choices start from the catalog's defaults.
struct Chosen {
  SetupState s;
  ChoiceState choices;
  explicit Chosen(const ChoiceCatalog& catalog) {
    s.choices = &choices;
    choices.catalog = catalog;
    InitChoices(s);
  }
  Chosen(const Chosen&) = delete;
  Chosen& operator=(const Chosen&) = delete;
};

uint32_t Mask(std::initializer_list<int> nodes) {
  uint32_t m = 0;
  for (int n : nodes) m |= 1u << n;
  return m;
}

TEST(ChoiceRules, TreeRules) {
  Loaded l(Sample());
  const ChoiceTree& t = l.catalog.components;
  // 0 main, 1 help, 2 samples, 3 plugin, 4 lang, 5 en, 6 de
  EXPECT_EQ(DefaultChoice(t), Mask({0, 3, 4, 5})) << "samples stays off below help";
  struct Case {
    const char* what;
    uint32_t before;
    int node;
    uint32_t after;
  } cases[] = {
      {"a fixed node cannot be cleared", Mask({0, 3}), 0, Mask({0, 3})},
      {"a parent brings its default children", Mask({0}), 1, Mask({0, 1, 2})},
      {"a child brings its parent", Mask({0}), 2, Mask({0, 1, 2})},
      {"clearing a parent clears its children", Mask({0, 1, 2}), 1, Mask({0})},
      {"a child goes alone", Mask({0, 1, 2}), 2, Mask({0, 1})},
      {"an option clears its sibling", Mask({0, 4, 5}), 6, Mask({0, 4, 6})},
      {"the chosen option cannot be cleared", Mask({0, 4, 6}), 6, Mask({0, 4, 6})},
      {"a parent of options gets its default one", Mask({0}), 4, Mask({0, 4, 5})},
      {"an option brings its parent and leaves the other", Mask({0}), 6, Mask({0, 4, 6})},
      {"clearing a parent of options clears them", Mask({0, 4, 5}), 4, Mask({0})},
  };
  for (const Case& c : cases) EXPECT_EQ(ToggleNode(t, c.before, c.node), c.after) << c.what;
  struct Whole {
    const char* what;
    uint32_t mask, whole;
  } wholes[] = {
      {"fixed nodes are added", 0, Mask({0})},
      {"two options keep the first", Mask({4, 5, 6}), Mask({0, 4, 5})},
      {"unknown bits go", 0xFFFFFF80u, Mask({0})},
  };
  for (const Whole& w : wholes) EXPECT_EQ(NormalizeChoice(t, w.mask), w.whole) << w.what;
  // Types: a type's set made whole, and the type the choice matches.
  EXPECT_EQ(TypeChoice(l.catalog, 0), Mask({0}));
  EXPECT_EQ(MatchingType(l.catalog, Mask({0})), 0);
  EXPECT_EQ(TypeChoice(l.catalog, 1), Mask({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(MatchingType(l.catalog, Mask({0, 1, 2, 3, 4, 5})), 1);
  EXPECT_EQ(MatchingType(l.catalog, Mask({0, 3})), -1);
  EXPECT_EQ(NodeDepth(t, 2), 1);
}

TEST(ChoiceRules, NameListsAndGroupNames) {
  Loaded l(Sample());
  const ChoiceTree& t = l.catalog.components;
  char bad[64] = {};
  uint32_t mask = Mask({0});
  EXPECT_TRUE(ApplyNameList(t, " HELP\\Samples , lang\\de,!lang\\de", &mask, bad, sizeof bad));
  EXPECT_EQ(mask, Mask({0, 1, 2, 4, 6})) << "a chosen option is not cleared by !";
  EXPECT_FALSE(ApplyNameList(t, "main,help\\sample", &mask, bad, sizeof bad));
  EXPECT_STREQ(bad, "help\\sample");
  EXPECT_FALSE(ApplyNameList(t, ",,", &mask, bad, sizeof bad)) << "an empty name is no name";
  for (const char* good : {"Example", "My Tools\\Example", "a.b"}) EXPECT_TRUE(IsValidGroupName(good)) << good;
  for (const char* bad_name : {"", "\\Example", "C:\\Example", "..\\Startup", "a\\..\\b", "a\\\\b", "a\\", "a|b",
                               "a/b", ".", "aux", "Tools\\nul.txt", "COM1"})
    EXPECT_FALSE(IsValidGroupName(bad_name)) << bad_name;
}

TEST(ChoiceRules, ItemsSizesAndSummary) {
  Loaded l(Sample());
  Chosen chosen(l.catalog);
  SetupState& s = chosen.s;
  ChoiceState& choices = chosen.choices;
  EXPECT_TRUE(ItemChosen(s, 0));
  EXPECT_FALSE(ItemChosen(s, 1)) << "samples are off by default";
  EXPECT_TRUE(ItemChosen(s, 2)) << "an unbound item";
  EXPECT_TRUE(ItemChosen(s, 9)) << "an item beyond the bindings";
  EXPECT_TRUE(BindingChosen(s, 0, binding::kDesktopTask));
  EXPECT_FALSE(BindingChosen(s, 2, binding::kLaunchTask));
  EXPECT_STREQ(choices.group, "Example");

  struct SizeCase {
    uint64_t bytes;
    const char* shown;
  } sizes[] = {{0, "0 KB"},           {1, "1 KB"},           {1024, "1 KB"},           {1025, "2 KB"},
               {1048576, "1.0 MB"},   {1048577, "1.1 MB"},   {1572864, "1.5 MB"},      {3ull << 30, "3.0 GB"}};
  for (const SizeCase& c : sizes) {
    char out[32];
    FormatSize(out, sizeof out, c.bytes);
    EXPECT_STREQ(out, c.shown) << c.bytes;
  }

  char summary[1024] = {};
  choices.no_group = true;
  AppendChoiceSummary(s, summary, sizeof summary);
  std::string text = summary;
  // Without texts the headings are empty; the chosen names are there, in
  // tree order, the unchosen ones not.
  EXPECT_NE(text.find("The program"), std::string::npos);
  EXPECT_NE(text.find("plugin"), std::string::npos) << "a node without description shows its name";
  EXPECT_EQ(text.find("Help files"), std::string::npos);
  EXPECT_NE(text.find("Desktop shortcut"), std::string::npos);
  EXPECT_EQ(text.find("Example"), std::string::npos) << "no Start-menu folder chosen";
}

// The chosen nodes by name, "a,b\c", or "" for none.
std::string Names(const ChoiceTree& tree, uint32_t mask) {
  std::string out;
  for (int i = 0; i < tree.count; ++i)
    if (IsChosen(mask, i)) out += (out.empty() ? "" : ",") + std::string(tree.nodes[i].name);
  return out;
}

std::string Piece(RecordText t) { return std::string(t.data, t.size); }

TEST(ChoiceRecord, TheNextVersionStartsFromTheLastChoices) {
  // 1.0's choice: help with its samples and German, no plug-in, no task, a
  // folder of the user's; and, as a second record, the type "full".
  Loaded v1(Sample());
  ChoiceState custom, full;
  custom.catalog = full.catalog = v1.catalog;
  custom.components = Mask({0, 1, 2, 4, 6});
  custom.tasks = 0;
  CopyText(custom.group, sizeof custom.group, "My Tools\\Example");
  full.components = TypeChoice(v1.catalog, 1);
  full.tasks = Mask({0});
  CopyText(full.group, sizeof full.group, "Example");
  full.no_group = true;
  MemSlot custom_bytes, full_bytes;
  ASSERT_TRUE(BuildChoiceRecord(custom, &custom_bytes));
  ASSERT_TRUE(BuildChoiceRecord(full, &full_bytes));
  ChoiceRecord custom_record, full_record;
  ASSERT_TRUE(ReadChoiceRecord(custom_bytes.view(), &custom_record));
  ASSERT_TRUE(ReadChoiceRecord(full_bytes.view(), &full_record));
  EXPECT_EQ(Piece(custom_record.components), "main,help,help\\samples,!plugin,lang,!lang\\en,lang\\de");
  EXPECT_EQ(Piece(custom_record.type), "");
  EXPECT_EQ(Piece(custom_record.tasks), "!desktopicon,!assoc");
  EXPECT_EQ(Piece(custom_record.group), "My Tools\\Example");
  EXPECT_EQ(custom_record.flags, 0);
  EXPECT_EQ(Piece(full_record.type), "full");
  EXPECT_EQ(full_record.flags, kRecordNoGroup);

  struct Case {
    const char* what;
    void (*next_version)(pw::ChoicesInput&);
    bool from_full;
    const char* components;
    const char* tasks;
    const char* group;
    bool no_group;
  } cases[] = {
      {"the same version again", [](pw::ChoicesInput&) {}, false, "main,help,help\\samples,lang,lang\\de", "",
       "My Tools\\Example", false},
      {"a new component and task take their default, below a cleared parent none",
       [](pw::ChoicesInput& s) {
         s.components.push_back({kNone, kOn, 0, "extras", ""});
         s.components.push_back({3, kOn, 0, "plugin\\more", ""});
         s.tasks.push_back({kNone, kOn, 0, "quicklaunch", ""});
         s.tasks.push_back({kNone, 0, 0, "startup", ""});
       },
       false, "main,help,help\\samples,lang,lang\\de,extras", "quicklaunch", "My Tools\\Example", false},
      {"a renamed component is a new one; the old name is passed over",
       [](pw::ChoicesInput& s) { s.components[3].name = "addon"; }, false,
       "main,help,help\\samples,addon,lang,lang\\de", "", "My Tools\\Example", false},
      {"a new option does not push the remembered one out",
       [](pw::ChoicesInput& s) {
         s.components[5].flags = kExclusive;
         s.components.insert(s.components.begin() + 5, {4, kOn | kExclusive, 0, "lang\\fr", ""});
       },
       false, "main,help,help\\samples,lang,lang\\de", "", "My Tools\\Example", false},
      {"a remembered fixed state gives way to the new version's",
       [](pw::ChoicesInput& s) { s.components[3].flags = kFixed | kOn; }, false,
       "main,help,help\\samples,plugin,lang,lang\\de", "", "My Tools\\Example", false},
      {"the remembered type decides for new components",
       [](pw::ChoicesInput& s) {
         s.components.push_back({kNone, 0, 0, "extras", ""});
         s.components.push_back({kNone, kOn, 0, "tools", ""});
         s.types[1].components |= 1u << 7;
       },
       true, "main,help,help\\samples,plugin,lang,lang\\en,extras", "desktopicon", "Example", true},
      {"a version without a Start-menu folder keeps none",
       [](pw::ChoicesInput& s) { s.start_menu_folder = ""; }, true,
       "main,help,help\\samples,plugin,lang,lang\\en", "desktopicon", "", false},
      {"a version without types takes the defaults for new components",
       [](pw::ChoicesInput& s) {
         s.types.clear();
         s.components.push_back({kNone, 0, 0, "extras", ""});
       },
       true, "main,help,help\\samples,plugin,lang,lang\\en", "desktopicon", "Example", true},
  };
  for (const Case& c : cases) {
    pw::ChoicesInput offered = Sample();
    c.next_version(offered);
    Loaded v2(offered);
    Chosen chosen(v2.catalog);
    ChoiceState& choices = chosen.choices;
    ASSERT_TRUE(ApplyChoiceRecord(choices, c.from_full ? full_record : custom_record)) << c.what;
    EXPECT_EQ(Names(v2.catalog.components, choices.components), c.components) << c.what;
    EXPECT_EQ(Names(v2.catalog.tasks, choices.tasks), c.tasks) << c.what;
    EXPECT_STREQ(choices.group, c.group) << c.what;
    EXPECT_EQ(choices.no_group, c.no_group) << c.what;
  }

  // The switches still win: each replaces what it names.
  struct SwitchCase {
    const char* line;
    const char* components;
    const char* tasks;
    const char* group;
    bool no_group;
  } switches[] = {
      {"/Q", "main,help,help\\samples,plugin,lang,lang\\en", "desktopicon", "Example", true},
      {"/GROUP=\"Other\"", "main,help,help\\samples,plugin,lang,lang\\en", "desktopicon", "Other", false},
      {"/GROUP=\"Other\" /NOGROUP", "main,help,help\\samples,plugin,lang,lang\\en", "desktopicon", "Other", true},
      {"/TYPE=compact /TASKS=assoc", "main", "assoc", "Example", true},
      {"/COMPONENTS=plugin /TASKS=", "main,plugin", "", "Example", true},
  };
  for (const SwitchCase& c : switches) {
    Chosen chosen(v1.catalog);
    SetupState& s = chosen.s;
    ChoiceState& choices = chosen.choices;
    ASSERT_TRUE(ApplyChoiceRecord(choices, full_record));
    ParseCommandLine(s, c.line);
    ASSERT_EQ(ApplyChoiceSwitches(s), 0) << c.line;
    EXPECT_EQ(Names(v1.catalog.components, choices.components), c.components) << c.line;
    EXPECT_EQ(Names(v1.catalog.tasks, choices.tasks), c.tasks) << c.line;
    EXPECT_STREQ(choices.group, c.group) << c.line;
    EXPECT_EQ(choices.no_group, c.no_group) << c.line;
  }
}

TEST(ChoiceRecord, DamagedRecordsAndOddNames) {
  Loaded v1(Sample());
  ChoiceState c;
  c.catalog = v1.catalog;
  c.components = DefaultChoice(v1.catalog.components);
  CopyText(c.group, sizeof c.group, "Example");
  MemSlot bytes;
  ASSERT_TRUE(BuildChoiceRecord(c, &bytes));
  ChoiceRecord r;
  // Every cut short of the whole is refused; a later layout with more
  // fields is read; layout 0 is none.
  for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(ReadChoiceRecord(ByteView{bytes.data(), n}, &r)) << n;
  std::vector<uint8_t> later(bytes.data(), bytes.data() + bytes.size());
  later[0] = 2;
  later.insert(later.end(), {1, 2, 3});
  EXPECT_TRUE(ReadChoiceRecord(ByteView{later.data(), later.size()}, &r));
  later[0] = 0;
  EXPECT_FALSE(ReadChoiceRecord(ByteView{later.data(), later.size()}, &r));

  // Lists with empty, doubled and unknown names, and folders that cannot be
  // one: what is not understood is passed over.
  struct Odd {
    const char* components;
    const char* group;
    const char* want_components;
    const char* want_group;
  } odd[] = {
      {",,!,!!plugin,HELP,nothing,", "..\\Startup", "main,help,help\\samples,plugin,lang,lang\\en", "Example"},
      {"!plugin,!main", "C:\\Elsewhere", "main,lang,lang\\en", "Example"},
      {"", "", "main,plugin,lang,lang\\en", "Example"},
      {"lang\\de,!lang,lang\\en", "Tools", "main,plugin", "Tools"},
  };
  for (const Odd& o : odd) {
    ChoiceRecord record;
    record.components = {o.components, std::strlen(o.components)};
    record.group = {o.group, std::strlen(o.group)};
    Chosen chosen(v1.catalog);
    ChoiceState& choices = chosen.choices;
    ASSERT_TRUE(ApplyChoiceRecord(choices, record));
    EXPECT_EQ(Names(v1.catalog.components, choices.components), o.want_components) << o.components;
    EXPECT_STREQ(choices.group, o.want_group) << o.group;
  }
  // A Package without choices records and takes nothing.
  ChoiceState none;
  EXPECT_FALSE(BuildChoiceRecord(none, &bytes));
  EXPECT_FALSE(ApplyChoiceRecord(none, r));
}

TEST(ChoiceSummary, NamesAndDescriptionsAreNoMarkup) {
  pw::ChoicesInput offered = Sample();
  offered.components[0].description = "<b>Tools</b> & more";
  offered.tasks[0].description = "<red>Desktop</red> icon";
  Loaded l(offered);
  Chosen chosen(l.catalog);
  SetupState& s = chosen.s;
  ChoiceState& choices = chosen.choices;
  CopyText(choices.group, sizeof choices.group, "Tools & Co");
  // The ready page's text: its own markup around the folder, then the choices.
  char summary[1024];
  uint8_t literal[sizeof summary / 8] = {};
  FormatText(summary, sizeof summary, "<i>Ready</i> for %s:", "C:\\Keep <b>& <u>Co", 0, literal);
  AppendChoiceSummary(s, summary, sizeof summary, literal);
  ParsedMarkup parsed;
  ASSERT_TRUE(ParseMarkup(summary, &parsed, ByteView{literal, sizeof literal}));
  std::string plain = parsed.plain_text();
  EXPECT_EQ(plain.find("<i>"), std::string::npos) << "the page's own text is markup";
  EXPECT_NE(plain.find("<b>Tools</b> & more"), std::string::npos) << plain;
  EXPECT_NE(plain.find("<red>Desktop</red> icon"), std::string::npos) << plain;
  EXPECT_NE(plain.find("Tools & Co"), std::string::npos) << plain;
  EXPECT_NE(plain.find("Ready for C:\\Keep <b>& <u>Co:"), std::string::npos) << plain;
  // The headings stay bold: one run each, and the italic one.
  int bold = 0;
  for (uint32_t i = 0; i < parsed.run_count(); ++i) bold += parsed.run(i).tag == 0 ? 1 : 0;
  EXPECT_EQ(parsed.run_count(), 5u) << "no run from the folder's tags: " << summary;
  EXPECT_EQ(bold, 4) << "the headings of the type, components, Start-menu folder and tasks: " << summary;
  // Without the marks the same text is read as markup, as before.
  ASSERT_TRUE(ParseMarkup(summary, &parsed));
  EXPECT_EQ(std::string(parsed.plain_text()).find("<b>Tools"), std::string::npos);
}

TEST(ChoicesChunk, BrokenLayoutsAreRefused) {
  pw::Bytes good = pw::BuildChoicesChunk(Sample());
  ChoiceCatalog k;
  ASSERT_TRUE(ReadChoicesChunk(ByteView{good.data(), good.size()}, &k));
  // Every cut short of the whole is refused, and so is each broken field.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(ReadChoicesChunk(ByteView{good.data(), n}, &k)) << n;
  EXPECT_FALSE(k.present);
  struct Broken {
    const char* what;
    void (*spoil)(pw::ChoicesInput&);
  } broken[] = {
      {"a parent after its child", [](pw::ChoicesInput& s) { s.components[1].parent = 2; }},
      {"a parent of its own", [](pw::ChoicesInput& s) { s.components[2].parent = 2; }},
      {"a type with a component that is not there", [](pw::ChoicesInput& s) { s.types[0].components = 1u << 7; }},
      {"a binding to a component that is not there", [](pw::ChoicesInput& s) { s.bindings[0].component = 7; }},
      {"a binding to a task that is not there", [](pw::ChoicesInput& s) { s.bindings[0].desktop_task = 2; }},
      {"a node without a name", [](pw::ChoicesInput& s) { s.tasks[0].name = ""; }},
      {"too many nodes", [](pw::ChoicesInput& s) { s.tasks.resize(33, s.tasks[0]); }},
  };
  for (const Broken& b : broken) {
    pw::ChoicesInput choices = Sample();
    b.spoil(choices);
    pw::Bytes bytes = pw::BuildChoicesChunk(choices);
    EXPECT_FALSE(ReadChoicesChunk(ByteView{bytes.data(), bytes.size()}, &k)) << b.what;
  }
  pw::Bytes newer = good;
  newer[0] = 2;
  EXPECT_FALSE(ReadChoicesChunk(ByteView{newer.data(), newer.size()}, &k)) << "a newer layout";
}

TEST(ChoiceSwitches, CommandLines) {
  Loaded l(Sample());
  struct Case {
    const char* line;
    int result;
    uint32_t components, tasks;
    const char* group;
    bool no_group, quiet;
  } cases[] = {
      {"/Q", 0, Mask({0, 3, 4, 5}), Mask({0}), "Example", false, true},
      {"/TYPE=compact /Q", 0, Mask({0}), Mask({0}), "Example", false, true},
      {"/type=Full /components=\"!plugin,lang\\de\"", 0, Mask({0, 1, 2, 4, 6}), Mask({0}), "Example", false, false},
      {"/COMPONENTS=help", 0, Mask({0, 1, 2}), Mask({0}), "Example", false, false},
      {"/TASKS=\"assoc\" /GROUP=\"My Tools\\Example\" /Q", 0, Mask({0, 3, 4, 5}), Mask({1}), "My Tools\\Example",
       false, true},
      {"/TASKS=\"desktopicon,!desktopicon\" /NOGROUP", 0, Mask({0, 3, 4, 5}), 0, "Example", true, false},
      {"/TASKS=", 0, Mask({0, 3, 4, 5}), 0, "Example", false, false},
      {"/COMPONENTS=nothing", kExitBadCommandLine, 0, 0, "", false, false},
      {"/TYPE=tiny", kExitBadCommandLine, 0, 0, "", false, false},
      {"/TASKS=\"desktopicon,!asoc\"", kExitBadCommandLine, 0, 0, "", false, false},
      {"/GROUP=\"C:\\Elsewhere\"", kExitBadCommandLine, 0, 0, "", false, false},
      {"/GROUP=\"..\\Startup\"", kExitBadCommandLine, 0, 0, "", false, false},
  };
  for (const Case& c : cases) {
    Chosen chosen(l.catalog);
    SetupState& s = chosen.s;
    ChoiceState& choices = chosen.choices;
    ParseCommandLine(s, c.line);
    EXPECT_EQ(ApplyChoiceSwitches(s), c.result) << c.line;
    EXPECT_EQ(s.switches.quiet, c.quiet) << c.line;
    if (c.result != 0) continue;
    EXPECT_EQ(choices.components, c.components) << c.line;
    EXPECT_EQ(choices.tasks, c.tasks) << c.line;
    EXPECT_STREQ(choices.group, c.group) << c.line;
    EXPECT_EQ(choices.no_group, c.no_group) << c.line;
  }
  // /TYPE and /TASKS are no /T, /NOGROUP is no /N.
  SetupState s;
  ChoiceState choices;
  s.choices = &choices;
  ParseCommandLine(s, "/TYPE=x /TASKS=y /NOGROUP");
  EXPECT_FALSE(s.switches.folder_given);
  EXPECT_TRUE(s.switches.launch_choice);
  // A setup that offers no choices refuses every choice switch.
  for (const char* line : {"/COMPONENTS=main", "/TYPE=full", "/TASKS=a", "/GROUP=x", "/NOGROUP"}) {
    SetupState none;
    ChoiceState nothing_offered;
    none.choices = &nothing_offered;
    ParseCommandLine(none, line);
    EXPECT_EQ(ApplyChoiceSwitches(none), kExitBadCommandLine) << line;
  }
  SetupState none;
  ChoiceState nothing_offered;
  none.choices = &nothing_offered;
  ParseCommandLine(none, "/TASKS=");
  EXPECT_EQ(ApplyChoiceSwitches(none), 0) << "an empty list names nothing";
  // A program that keeps no choices (the uninstaller) reads them as malformed.
  SetupState bare;
  ParseCommandLine(bare, "/TYPE=full");
  EXPECT_EQ(bare.switches.problem, SwitchProblem::kMalformed);
}

// The copy that runs after a restart starts the programs of the chosen
// components and tasks: the choices made before the restart, not the
// defaults it would start from.
TEST(ChoiceSwitches, TheRunAfterARestartKeepsTheChoices) {
  Loaded l(Sample());
  const char* copy = "C:\\T\\_inst1.exe";
  struct Case {
    uint32_t components, tasks;
  } cases[] = {
      {Mask({0, 1, 2}), 0},              // help chosen, plugin and lang cleared, no task
      {Mask({0, 4, 6}), Mask({0, 1})},   // the option that is not the default
      {Mask({0, 1}), Mask({1})},          // a default child cleared below its parent
  };
  for (const Case& c : cases) {
    Chosen before(l.catalog);
    before.choices.components = c.components;
    before.choices.tasks = c.tasks;
    char line[512];
    ASSERT_TRUE(BuildAfterRestartCommand(line, sizeof line, copy, 0, true, &before.choices));
    Chosen after(l.catalog);
    ParseCommandLine(after.s, line + std::strlen(copy) + 3);
    EXPECT_EQ(after.s.switches.problem, SwitchProblem::kNone) << line;
    EXPECT_EQ(after.s.switches.after_restart, 1) << line;
    ASSERT_EQ(ApplyChoiceSwitches(after.s), 0) << line;
    EXPECT_EQ(after.choices.components, c.components) << line;
    EXPECT_EQ(after.choices.tasks, c.tasks) << line;
  }
  // A setup without choices writes none.
  ChoiceState nothing_offered;
  char line[512];
  ASSERT_TRUE(BuildAfterRestartCommand(line, sizeof line, copy, 0, true, &nothing_offered));
  EXPECT_STREQ(line, "\"C:\\T\\_inst1.exe\" /B1 /DEL");
  // Masks that are no two decimal numbers are malformed, never cut or wrapped.
  for (const char* bad : {"/CHOICES=", "/CHOICES=1", "/CHOICES=1,", "/CHOICES=,1", "/CHOICES=1,2,3", "/CHOICES=0x1,2",
                          "/CHOICES=4294967296,0", "/CHOICES=1,99999999999", "/CHOICES=-1,0"}) {
    Chosen chosen(l.catalog);
    ParseCommandLine(chosen.s, bad);
    EXPECT_EQ(chosen.s.switches.problem, SwitchProblem::kMalformed) << bad;
    EXPECT_FALSE(chosen.s.switches.choices_given) << bad;
  }
}

}  // namespace
}  // namespace tarnix
