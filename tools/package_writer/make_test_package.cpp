// Makes the setup files that the Wine tests and the sample run use: a program
// image with a Package appended.
//
//   make-test-package SCENARIO IMAGE OUTPUT
//
// Scenarios: sample (a complete one-language Package with files), cut (the
// same, ending 10 bytes before its file data ends), bare (the Package only,
// after a filler image; IMAGE is ignored, for seed corpora), bare-stored (the
// same with every chunk stored).
#include <cstdio>
#include <cstring>
#include <string>

#include "package_writer/package_writer.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-test-package sample|cut|bare|bare-stored IMAGE OUTPUT\n");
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
  pw::SetupFiles files = Sample(image, scenario == "bare-stored");
  if (scenario == "cut") {
    files.setup.resize(files.setup.size() - 10);
  } else if (bare) {
    files.setup.erase(files.setup.begin(), files.setup.begin() + 1020);
  } else if (scenario != "sample") {
    std::fprintf(stderr, "make-test-package: unknown scenario %s\n", argv[1]);
    return 2;
  }
  if (!pw::WriteSetupFiles(argv[3], files)) {
    std::fprintf(stderr, "make-test-package: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
