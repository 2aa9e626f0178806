// Makes the setup files that the Wine tests and the sample run use: a program
// image with a Package appended.
//
//   make-test-package SCENARIO IMAGE OUTPUT
//
// Scenarios: sample (a complete one-language Package with files), cut (the
// same, ending 10 bytes before its file data ends), bare (the Package only,
// after a filler image; IMAGE is ignored, for seed corpora), bare-stored (the
// same with every chunk stored), wizard (the default theme full screen: a
// gradient with a picture and the title behind every page 0 to 6, a few
// files), wizard-windowed (the same pages in a window of the wizard's size).
#include <cstdio>
#include <cstring>
#include <string>

#include "package_writer/default_theme.h"
#include "package_writer/package_writer.h"
#include "package_writer/page_pictures.h"

namespace pw = package_writer;

namespace {

pw::LanguageSpec SampleLanguage() {
  pw::LanguageSpec l;
  l.first_flags = 0x22;
  l.product_name = "Tarnix Sample";
  l.default_folder = "#Program Files#\\Tarnix Sample";
  l.registry_key = "Software\\Tarnix Sample";
  l.registry_value = "InstallDir";
  std::vector<std::string> messages(33);
  messages[0] = "Tarnix Sample Setup";
  messages[13] = "Do you want to stop the installation?";
  messages[14] = "Do you want to leave the setup?";
  messages[15] = "The installation was not completed.";
  messages[28] = "Please insert disk %d.";
  messages[31] = "The setup file is incomplete. Please download it again.";
  l.groups[7] = messages;
  l.groups[8] = std::vector<std::string>{"< Back", "Next >", "Cancel", "Install", "", "Cancel",
                                         "Restart"};
  return l;
}

pw::SetupFiles Sample(const pw::Bytes& image, bool stored) {
  pw::DataStream stream;
  std::vector<pw::FileItemSpec> items(3);
  items[0].flags = 0x7E000;
  items[0].strings = {"readme.txt"};
  stream.AddFile(items[0], pw::Bytes(1000, 'r'), pw::Packing::kZlib);
  items[1].flags = 0x7E000;
  items[1].strings = {"bin\\tool.dat"};
  pw::Bytes tool;
  for (int i = 0; i < 5000; ++i) tool.push_back(static_cast<uint8_t>(i * 7));
  stream.AddFile(items[1], tool, pw::Packing::kBzip2);
  items[2].flags = 0x7E200;
  items[2].strings = {"data"};
  std::vector<pw::Chunk> chunks = {
      {5173, pw::BuildSettingsBlock({}), pw::Packing::kZlib},
      {5176, pw::Bytes{'T', 'a', 'r', 'n', 'i', 'x', 0}, pw::Packing::kStored},
      {5181, pw::BuildBackgroundSettings(0, 0xFFFFFF, 0), pw::Packing::kStored},
      {5183, pw::Bytes(2048, 0), pw::Packing::kZlib},
      {5182, pw::BuildLanguageBlock(SampleLanguage()), pw::Packing::kZlib},
      {5189, pw::Bytes{}, pw::Packing::kStored},
      {5178, pw::BuildFileList(items), pw::Packing::kZlib},
  };
  if (stored)
    for (pw::Chunk& c : chunks) c.packing = pw::Packing::kStored;
  return pw::Assemble(image, chunks, stream.bytes());
}

// Backdrop pictures for three screen sizes, each continuing the gradient of
// its own screen at the bottom right corner.
void AddBackdropPictures(const pw::ThemeOptions& options, std::vector<pw::Chunk>* chunks) {
  struct Screen {
    int width, height, picture_width, picture_height;
  };
  const Screen screens[] = {{1024, 768, 400, 300}, {800, 600, 320, 240}, {1280, 1024, 480, 384}};
  pw::Bytes list;
  pw::Put32(list, 3);
  for (const Screen& s : screens) {
    pw::Put32(list, static_cast<uint32_t>(s.width));
    pw::Put32(list, static_cast<uint32_t>(s.height));
  }
  chunks->push_back({5188, list, pw::Packing::kStored});
  for (const Screen& s : screens)
    chunks->push_back({5175,
                       pw::BitmapFile(pw::BackdropPicture(s.picture_width, s.picture_height, s.width,
                                                          s.height, options.top_colour,
                                                          options.bottom_colour)),
                       pw::Packing::kZlib});
}

pw::SetupFiles Wizard(const pw::Bytes& image, bool full_screen) {
  const std::string product = "Nimbus Draw";
  pw::ThemeOptions options;
  options.full_screen = full_screen;
  if (full_screen) options.title = product + " 3";
  pw::Theme theme = pw::DefaultTheme(options);
  theme.settings.flags |= 0x200 | 0x2000;  // the picture at the bottom right

  pw::LanguageSpec l;
  l.first_flags = 0x02 | 0x40 | 0x80;  // the folder can change; both finish options
  l.product_name = product;
  l.default_folder = "#Program Files#\\Nimbus Draw";
  l.page_sequence = {0, 1, 2, 3, 4, 5, 6};
  pw::ApplyEnglishTexts(l, product);

  pw::DataStream stream;
  std::vector<pw::FileItemSpec> items(4);
  const char* names[] = {"Nimbus Draw.exe", "readme.txt", "help\\manual.txt", "samples\\shapes.dat"};
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].flags = 0x7E000;
    items[i].strings = {names[i]};
    pw::Bytes content;
    for (size_t j = 0; j < 20000 * (i + 1); ++j) content.push_back(static_cast<uint8_t>("nimbus "[j % 7] + i));
    stream.AddFile(items[i], content, i % 2 ? pw::Packing::kBzip2 : pw::Packing::kZlib);
  }

  std::vector<pw::Chunk> chunks = {
      {5173, pw::BuildSettingsBlock(theme.settings), pw::Packing::kZlib},
      {5174, theme.page_images, pw::Packing::kZlib},
  };
  if (full_screen) AddBackdropPictures(options, &chunks);
  if (!theme.title.empty()) chunks.push_back({5176, theme.title, pw::Packing::kStored});
  chunks.push_back({5181, theme.background_settings, pw::Packing::kStored});
  chunks.push_back({5183, pw::Bytes(2048, 0), pw::Packing::kZlib});
  chunks.push_back({5182, pw::BuildLanguageBlock(l), pw::Packing::kZlib});
  chunks.push_back({5189, pw::Bytes{}, pw::Packing::kStored});
  chunks.push_back({5178, pw::BuildFileList(items), pw::Packing::kZlib});
  return pw::Assemble(image, chunks, stream.bytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-test-package sample|cut|bare|bare-stored|wizard|wizard-windowed IMAGE OUTPUT\n");
    return 2;
  }
  std::string scenario = argv[1];
  pw::Bytes image;
  bool bare = scenario == "bare" || scenario == "bare-stored";
  if (bare) {
    image = pw::FillerImage(1020);
  } else if (!pw::ReadFile(argv[2], &image)) {
    std::fprintf(stderr, "make-test-package: cannot read %s\n", argv[2]);
    return 1;
  }
  bool wizard = scenario == "wizard" || scenario == "wizard-windowed";
  pw::SetupFiles files = wizard ? Wizard(image, scenario == "wizard") : Sample(image, scenario == "bare-stored");
  if (scenario == "cut") {
    files.setup.resize(files.setup.size() - 10);
  } else if (bare) {
    files.setup.erase(files.setup.begin(), files.setup.begin() + 1020);
  } else if (scenario != "sample" && !wizard) {
    std::fprintf(stderr, "make-test-package: unknown scenario %s\n", argv[1]);
    return 2;
  }
  if (!pw::WriteSetupFiles(argv[3], files)) {
    std::fprintf(stderr, "make-test-package: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
