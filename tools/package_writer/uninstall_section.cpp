#include "package_writer/uninstall_section.h"

#include "uninstall/uninstall_layout.h"

namespace package_writer {

namespace {

constexpr uint16_t kEndMarker = 32639;
static_assert(kUninstallLayout == tarnix::uninstall::kLayout,
              "the writer writes the layout the uninstaller reads");

void PutCounted(Bytes& out, const std::string& text) {
  Put16(out, static_cast<uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

Bytes BuildUninstallSection(const UninstallSectionInput& texts_and_options) {
  Bytes body;
  Put16(body, texts_and_options.layout);
  Put16(body, texts_and_options.options);
  PutCounted(body, texts_and_options.own_path);
  Put16(body, static_cast<uint16_t>(texts_and_options.texts.size()));
  for (const std::string& t : texts_and_options.texts) PutCounted(body, t);
  Bytes section;
  Put16(section, tarnix::uninstall::kOwnSection);
  Put16(section, 0);
  Put32(section, static_cast<uint32_t>(body.size()));
  section.insert(section.end(), body.begin(), body.end());
  return section;
}

Bytes BuildUninstallerData(const UninstallSectionInput& texts_and_options) {
  Bytes b = BuildUninstallSection(texts_and_options);
  Put16(b, kEndMarker);
  Put16(b, 0);
  Put32(b, 0);
  return b;
}

std::string PathBelowInstallFolder(const std::string& name, uint32_t destination) {
  switch (destination) {
    case 0:
      return name;
    case 1:  // Windows folder
    case 2:  // shared files
    case 3:  // fonts
    case 5:  // desktop
    case 8:  // a custom folder
    case 9:  // My Documents
    case 10:  // application data
      return "";
    default: {  // the install folder, without the name's folders
      size_t slash = name.find_last_of('\\');
      return slash == std::string::npos ? name : name.substr(slash + 1);
    }
  }
}

}  // namespace package_writer
