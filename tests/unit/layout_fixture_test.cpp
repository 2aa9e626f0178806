// A Package written out by hand, field by field from the layout tables. The
// reader must understand it and the writer must produce the same bytes, so
// that the two cannot agree on a wrong layout.
#include <gtest/gtest.h>

#include "package/file_list.h"
#include "package/language_texts.h"
#include "package/stream_decoder.h"
#include "package_fixture.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

const uint8_t kPackage[] = {
    0x77, 0x77, 0x67, 0x54, 0x29, 0x48,  // signature "wwgT)H"
    // Title (5176), stored, 3 bytes.
    0x38, 0x14, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 'H', 'i', 0x00,
    // LanguageBlock (5182), stored, 113 bytes.
    0x3E, 0x14, 0x00, 0x00, 0x71, 0x00, 0x00, 0x00,
    0x22, 0x00,                                      // 0: first flags 0x22
    0x00, 0x00, 0x00, 0x00,                          // 2: second flags
    0x00, 0x00, 0x00, 0x00,                          // 6: reserved
    0x66, 0x00, 0x00, 0x00,                          // 10: product name at 102
    0x00, 0x00, 0x00, 0x00,                          // 14: unread text
    0x02, 0x00, 0x00, 0x00,                          // 18: root index
    0x00, 0x00, 0x00, 0x00,                          // 22: registry key
    0x00, 0x00, 0x00, 0x00,                          // 26: registry value
    0x68, 0x00, 0x00, 0x00,                          // 30: default folder at 104
    0x00, 0x00, 0x00, 0x00,                          // 34: reserved
    0x00, 0x00, 0x00, 0x00,                          // 38: INI file
    0x00, 0x00, 0x00, 0x00,                          // 42: INI section
    0x00, 0x00, 0x00, 0x00,                          // 46: INI key
    0x00, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 50: page sequence 0 6
    0xFF, 0xFF, 0xFF, 0xFF,                          //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 62: groups 0, 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //     groups 2, 3
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //     groups 4, 5
    0x00, 0x00, 0x00, 0x00, 0x6D, 0x00, 0x00, 0x00,  //     group 6; group 7 at 109
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //     groups 8, 9
    'P', 0x00,                                       // 102
    'C', ':', '\\', 'X', 0x00,                       // 104
    0x01, 0x00, 'T', 0x00,                           // 109: one text
    // FileList (5178), stored, 38 bytes.
    0x3A, 0x14, 0x00, 0x00, 0x26, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00,  // one item
    0x22, 0x00, 0x00, 0x00,  // record size 34
    0x00, 0x00,              // status
    0x00, 0x00,              // icon index
    0x00, 0xE0, 0x07, 0x00,  // flags: every platform
    0x00, 0x00, 0x00, 0x00,  // destination: install folder
    0xAB, 0x02, 0x00, 0x00,  // checksum of "abc"
    0x03, 0x00, 0x00, 0x00,  // size
    0x00, 0x00, 0x00, 0x00,  // data offset
    0x0C, 0x00, 0x00, 0x00,  // packed size
    'a', 0x00,               // string 0
    // File data (32639): S0 = 12, then zlib("abc") behind method byte 1.
    0x7F, 0x7F, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
    0x01, 0x78, 0xDA, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27,
};

pw::Bytes Image() { return pw::FillerImage(1020); }

TEST(LayoutFixture, WriterProducesTheHandMadeBytes) {
  pw::LanguageInput l;
  l.first_flags = 0x22;
  l.root_index = 2;
  l.product_name = "P";
  l.default_folder = "C:\\X";
  l.page_sequence = {0, 6};
  l.groups[7] = std::vector<std::string>{"T"};
  pw::FileItemInput item;
  item.flags = 0x7E000;
  item.strings = {"a"};
  pw::DataStream stream;
  stream.AddFile(item, {'a', 'b', 'c'}, pw::Packing::kZlib);
  pw::SetupFiles files = pw::Assemble(Image(), {{5176, {'H', 'i', 0}},
                                                {5182, pw::BuildLanguageBlock(l)},
                                                {5178, pw::BuildFileList({item})}},
                                      stream.bytes());
  pw::Bytes expected = Image();
  expected.insert(expected.end(), std::begin(kPackage), std::end(kPackage));
  EXPECT_EQ(files.setup, expected);
}

class LayoutFixtureRead : public testing::LoaderTest {};

TEST_F(LayoutFixtureRead, ReaderUnderstandsTheHandMadeBytes) {
  pw::SetupFiles files;
  files.setup = Image();
  files.setup.insert(files.setup.end(), std::begin(kPackage), std::end(kPackage));
  ASSERT_TRUE(Load(files));
  EXPECT_STREQ(state.package.title.text(), "Hi");
  EXPECT_STREQ(GetText(state, 7, 0), "T");
  EXPECT_STREQ(state.install_folder, "C:\\X");
  EXPECT_EQ(LanguageFirstFlags(state), 0x22);
  ASSERT_EQ(state.item_count, 1u);
  FileItem it = FirstFileItem(state);
  EXPECT_STREQ(FileItemString(it, 0), "a");
  EXPECT_EQ(it.flags(), 0x7E000u);
  EXPECT_EQ(state.stream.data_position, 1020u + sizeof kPackage - 12 - 4);

  state.stream.data_file = OpenExistingFile(state.setup_path, OpenMode::kRead);
  SeekFromStart(state.stream.data_file, state.stream.data_position + 4);
  ASSERT_EQ(SeekData(state, it.data_offset()), 0);
  std::string out = dir.File("a");
  UniqueFile sink(CreateFileForWrite(out.c_str()));
  uint32_t written = 0, sum = 0;
  EXPECT_EQ(DecodeToFile(state, sink.get(), &state.stream.data_file, it.packed_size(), &written, &sum),
            0);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(sum, it.checksum());
  CloseFile(state.stream.data_file);
}

}  // namespace
}  // namespace tarnix
