#include "run/run_language_win32.h"

#include <windows.h>

#include "common/install_log.h"
#include "common/system_library.h"
#include "package/language_choice.h"
#include "package/package_format.h"
#include "package/package_loader.h"

namespace tarnix {

uint16_t UserInterfaceLanguage() {
  using GetUserDefaultUILanguageFn = LANGID(WINAPI*)();
  auto ui = LookUpFunction<GetUserDefaultUILanguageFn>(GetModuleHandleA("kernel32.dll"), "GetUserDefaultUILanguage");
  return ui ? ui() : GetUserDefaultLangID();
}

bool ChooseRunLanguage(SetupState& s) {
  PackageState& p = s.package;
  // A preview shows the language it was made for.
  if (p.preview_mode || p.language_count <= 0) return true;
  uint16_t ids[kMaxLanguages] = {};
  for (int i = 0; i < p.language_count; ++i) ids[i] = LanguageIdOfBlock(p.languages[i].block.view());
  const CommandLineState& sw = s.switches;
  uint16_t user = UserInterfaceLanguage();
  LanguageChoice choice;
  if (sw.language_given) {
    LanguageRequest request{true, sw.language_is_id, sw.language_value};
    choice.index = FindRequestedLanguage(ids, p.language_count, request);
    choice.reason = LanguageReason::kSwitch;
    if (choice.index < 0) {
      LogLine line(s, "language");
      line.Text("/LANG names ");
      if (sw.language_is_id)
        line.Text("the language ").Hex(sw.language_value);
      else
        line.Text("index ").Number(sw.language_value);
      line.Text(", which this setup does not have (it has ").Number(p.language_count).Text(")");
      return false;
    }
  } else {
    choice = ChooseLanguage(ids, p.language_count, user, s.current_language);
  }
  SelectLanguage(s, choice.index);
  const char* name = LanguageField(p.languages[choice.index].block.view(), language::kLanguageName);
  LogLine(s, "language")
      .Number(choice.index)
      .Text(" ")
      .Quoted(name ? name : "")
      .Text(" (")
      .Hex(ids[choice.index])
      .Text("): ")
      .Text(LanguageReasonText(choice.reason))
      .Text("; the user's language is ")
      .Hex(user);
  return true;
}

}  // namespace tarnix
