// The loader and the data reader on the Win32 file functions: a Package with
// a volume, read from Wine's file system.
#include "package/file_list.h"
#include "package/data_reader.h"
#include "package/package_loader.h"
#include "package/stream_decoder.h"
#include "package_samples.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

TEST_F(WineTest, LoadsAndExtractsAcrossAVolume) {
  CreateDirectoryA("C:\\TarnixPkg", nullptr);
  pw::Bytes content(70000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>((i * 31) ^ (i >> 7));
  pw::FileItemInput item;
  item.flags = 0x7E000;
  item.strings = {"big.bin"};
  pw::DataStream stream;
  stream.AddFile(item, content, pw::Packing::kBzip2);
  pw::SetupFiles files = pw::Assemble(pw::FillerImage(4096),
                                      testing::BasicChunks(pw::BuildFileList({item})),
                                      stream.bytes(), {item.packed_size / 2});
  ASSERT_EQ(files.volumes.size(), 1u);
  ASSERT_TRUE(pw::WriteSetupFiles("C:\\TarnixPkg\\setup.exe", files));

  CopyText(state.setup_path, sizeof state.setup_path, "C:\\TarnixPkg\\setup.exe");
  ASSERT_TRUE(LoadPackage(state));
  state.stream.data_file = OpenExistingFile(state.setup_path, OpenMode::kRead);
  ASSERT_NE(state.stream.data_file, kNoFile);
  SeekFromStart(state.stream.data_file, state.stream.data_position + 4);
  FileItem it = FirstFileItem(state);
  ASSERT_EQ(SeekData(state, it.data_offset()), 0);
  UniqueFile out(CreateFileForWrite("C:\\TarnixPkg\\big.bin"));
  uint32_t written = 0, sum = 0;
  EXPECT_EQ(DecodeToFile(state, out.get(), &state.stream.data_file, it.packed_size(), &written, &sum), 0);
  EXPECT_EQ(written, content.size());
  EXPECT_EQ(sum, it.checksum());
  EXPECT_EQ(state.stream.volume_number, 1);
  EXPECT_STREQ(state.data_file_path, "C:\\TarnixPkg\\setup.D01");
  CloseFile(state.stream.data_file);
  FreePackage(state);
}

}  // namespace
}  // namespace tarnix::wine
