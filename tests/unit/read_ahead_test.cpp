// The read-ahead through the real loader and data reader: items of solid
// blocks and files of their own taken in list order while the workers
// decode ahead, a block across a volume boundary, a map that breaks its
// layout, and a cancel while a worker decodes ahead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "package/checksum.h"
#include "package/decode_pool.h"
#include "package/read_ahead.h"
#include "package/sha256.h"
#include "package/solid_blocks.h"
#include "common/text.h"
#include "package_fixture.h"

namespace tarnix {
namespace {

using testing::BasicChunks;
using testing::LoaderTest;
namespace pw = package_writer;

pw::Bytes Content(size_t n, uint32_t seed) {
  pw::Bytes b(n);
  uint32_t x = seed * 2654435761u + 3;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = (i % 4 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>("install "[i % 8]);
  }
  return b;
}

// A host whose message pump presses Cancel after a number of pumps.
struct CancellingHost final : testing::FakeHost {
  SetupState* state = nullptr;
  int cancel_after = -1;
  void PumpMessages() override {
    FakeHost::PumpMessages();
    if (cancel_after >= 0 && pumps > cancel_after) {
      state->page_result = 2;
      StopInstallation(*state);
    }
  }
};

// Writes the items' temporary files as the extraction's side would, in a
// folder of the test's own; item 1 it leaves to the extraction.
struct WritingFiles final : ItemFiles {
  // Of this test alone: ctest runs the tests side by side.
  std::string folder = ::testing::TempDir() + "read-ahead-files-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(getpid());
  WritingFiles() { std::system(("mkdir -p " + folder).c_str()); }
  ~WritingFiles() { std::system(("rm -rf " + folder).c_str()); }
  std::string Temporary(uint32_t index) const { return folder + "/f" + std::to_string(index) + ".bin.tmp"; }
  bool TargetOf(uint32_t index, const FileItem&, char* target) override {
    if (index == 1) return false;
    std::string t = folder + "/f" + std::to_string(index) + ".bin";
    return CopyText(target, kPathCapacity, t.c_str());
  }
  void Write(ItemFile& file, const uint8_t* bytes, uint32_t size) override {
    CopyText(file.temporary, kPathCapacity, file.target);
    AppendText(file.temporary, kPathCapacity, ".tmp");
    FileHandle made = CreateFileForWrite(file.temporary);
    if (made != kNoFile && WriteExact(made, bytes, size) == 0) {
      file.file = made;
      return;
    }
    CloseFile(made);
    DeleteFileAt(file.temporary);
  }
  // What the extraction does with a file it takes: the handle is its own.
  static pw::Bytes Take(ItemFile& file) {
    CloseFile(file.file);
    file.file = kNoFile;
    pw::Bytes bytes;
    UniqueFile in(OpenExistingFile(file.temporary, OpenMode::kRead));
    int64_t n = GetFileLength(in.get());
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (!bytes.empty() && ReadExact(in.get(), bytes.data(), bytes.size()) != 0) bytes.clear();
    return bytes;
  }
};

// Items 0..5: 0 and 1 zlib files of their own, 2..4 one LZMA block, 5 a
// second block of one file. Interleaved: item 3 is a zlib file of its own
// between the block's items 2 and 4, its data after the block's.
class ReadAheadTest : public LoaderTest {
 protected:
  void SetUp() override {
    cancelling.state = &state;
    state.host = &cancelling;
    setenv("TARNIX_DECODE_WORKERS", "3", 1);
  }
  void TearDown() override {
    EndReadAhead(state);
    CloseFile(state.stream.data_file);
    state.stream.data_file = kNoFile;
    unsetenv("TARNIX_DECODE_WORKERS");
    LoaderTest::TearDown();
  }
  // repeat: item 4 names item 2's bytes again (offset 0 of the block), as a
  // map may for two items of the same content.
  void Build(const std::vector<uint32_t>& cuts, bool broken_map = false, bool interleaved = false,
             bool repeat = false) {
    for (uint32_t i = 0; i < 6; ++i) contents.push_back(Content(i == 4 ? 700000 : 90000 + 1000 * i, i));
    if (repeat) contents[4] = contents[2];
    items.resize(6);
    pw::DataStream stream;
    stream.AddFile(items[0], contents[0], pw::Packing::kZlib);
    stream.AddFile(items[1], contents[1], pw::Packing::kZlib);
    auto in_block = [&](int i) { return i >= 2 && i <= 4 && !(interleaved && i == 3); };
    pw::Bytes block;
    for (int i = 2; i <= 4; ++i)
      if (in_block(i)) block.insert(block.end(), contents[i].begin(), contents[i].end());
    pw::Bytes packed = pw::PackStream(pw::Packing::kLzma, block);
    uint32_t block_at = static_cast<uint32_t>(stream.bytes().size());
    stream.AddRaw(packed);
    if (interleaved) stream.AddFile(items[3], contents[3], pw::Packing::kZlib);
    pw::Bytes second = pw::PackStream(pw::Packing::kLzma, contents[5]);
    uint32_t second_at = static_cast<uint32_t>(stream.bytes().size());
    stream.AddRaw(second);
    for (int i = 2; i <= 5; ++i) {
      if (interleaved && i == 3) continue;
      items[i].size = static_cast<uint32_t>(contents[i].size());
      items[i].checksum = pw::Checksum(contents[i]);
      items[i].data_offset = i < 5 ? block_at : second_at;
      items[i].packed_size = static_cast<uint32_t>(i < 5 ? packed.size() : second.size());
    }
    for (auto& it : items) {
      it.flags = 0x7E000;
      it.strings = {"f.bin"};
    }
    pw::Bytes map;
    pw::Put32(map, 2);
    for (auto [at, size, out] : {std::tuple{block_at, packed.size(), block.size()},
                                 std::tuple{second_at, second.size(), contents[5].size()}}) {
      pw::Put32(map, at);
      pw::Put32(map, static_cast<uint32_t>(size));
      pw::Put32(map, static_cast<uint32_t>(out));
    }
    pw::Put32(map, broken_map ? 7 : 6);
    uint32_t places[6][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}};
    places[3][1] = static_cast<uint32_t>(contents[2].size());
    places[4][1] = static_cast<uint32_t>(contents[2].size() + contents[3].size());
    if (interleaved) {
      places[3][0] = places[3][1] = 0;
      places[4][1] = static_cast<uint32_t>(contents[2].size());
    }
    if (repeat) places[4][1] = 0;
    for (auto& p : places) {
      pw::Put32(map, p[0]);
      pw::Put32(map, p[1]);
    }
    std::vector<pw::Chunk> chunks = BasicChunks(pw::BuildFileList(items));
    chunks.push_back({6100, map, pw::Packing::kZlib});
    pw::Bytes digests;
    pw::Put32(digests, 6);
    for (const pw::Bytes& c : contents) {
      uint8_t d[kSha256Size];
      Digest(c, d);
      digests.insert(digests.end(), d, d + kSha256Size);
    }
    chunks.push_back({6110, digests, pw::Packing::kZlib});
    loaded = Load(pw::Assemble(pw::FillerImage(1100), chunks, stream.bytes(), cuts));
    if (!loaded) return;
    state.stream.data_file = OpenExistingFile(state.setup_path, OpenMode::kRead);
    SeekFromStart(state.stream.data_file, state.stream.data_position);
    uint8_t count[4];
    ReadExact(state.stream.data_file, count, 4);
    state.stream.segment_size = state.stream.segment_remaining = GetU32(count);
  }
  static void Digest(const pw::Bytes& bytes, uint8_t* out) {
    Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    hash.Finish(out);
  }
  FileItem Item(uint32_t index) {
    FileItem it(state.current_items, state.current_items_size);
    for (uint32_t k = 0; k < index; ++k) it = NextFileItem(it);
    return it;
  }
  CancellingHost cancelling;
  std::vector<pw::Bytes> contents;
  std::vector<pw::FileItemInput> items;
  bool loaded = false;
};

TEST_F(ReadAheadTest, ItemsInListOrderFromBlocksAndFilesOfTheirOwn) {
  for (int run = 0; run < 2; ++run) {
    // The second time with the first block across the volume boundary.
    SCOPED_TRACE(run);
    contents.clear();
    EndReadAhead(state);
    CloseFile(state.stream.data_file);
    FreePackage(state);
    Build(run == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{150000});
    ASSERT_TRUE(loaded);
    // Item 3 is passed over (an answer kept the existing file): its bytes
    // go unused, and the next item comes from the same block.
    for (uint32_t i : {0u, 1u, 2u, 4u, 5u}) {
      ItemBytes bytes;
      int code = -1;
      ASSERT_EQ(TakeItemBytes(state, i, Item(i), nullptr, &bytes, &code), Take::kOk) << i << " code " << code;
      ASSERT_EQ(bytes.size, contents[i].size());
      EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[i]));
      EXPECT_FALSE(bytes.longer);
      // The worker that decoded the item summed it, digest and all, so
      // that the extraction only compares.
      ASSERT_NE(bytes.sum, nullptr) << i;
      EXPECT_EQ(bytes.sum->checksum, pw::Checksum(contents[i]));
      ASSERT_TRUE(bytes.sum->digests);
      uint8_t expected[kSha256Size];
      Digest(contents[i], expected);
      EXPECT_EQ(std::memcmp(bytes.sum->digest, expected, kSha256Size), 0) << i;
    }
    EXPECT_EQ(state.stream.volume_number, run);
  }
}

TEST_F(ReadAheadTest, AFileOfItsOwnBetweenTheItemsOfABlock) {
  for (const char* workers : {"3", "0"}) {
    SCOPED_TRACE(workers);
    setenv("TARNIX_DECODE_WORKERS", workers, 1);
    contents.clear();
    EndReadAhead(state);
    CloseFile(state.stream.data_file);
    FreePackage(state);
    Build({}, false, true);
    ASSERT_TRUE(loaded);
    for (uint32_t i = 0; i < 6; ++i) {
      ItemBytes bytes;
      int code = -1;
      Take t = TakeItemBytes(state, i, Item(i), nullptr, &bytes, &code);
      // Without workers, files of their own are decoded from the stream.
      if (t == Take::kNotHere && workers[0] == '0' && (i <= 1 || i == 3)) continue;
      ASSERT_EQ(t, Take::kOk) << i << " code " << code;
      ASSERT_EQ(bytes.size, contents[i].size()) << i;
      EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[i])) << i;
    }
  }
}

TEST_F(ReadAheadTest, WorkersWriteTheFilesAndWhatIsNotTakenIsDeleted) {
  WritingFiles files;
  Build({});
  ASSERT_TRUE(loaded);
  // Item 3 is passed over, as above: its file is written but never taken.
  for (uint32_t i : {0u, 1u, 2u, 4u, 5u}) {
    ItemBytes bytes;
    int code = -1;
    ASSERT_EQ(TakeItemBytes(state, i, Item(i), &files, &bytes, &code), Take::kOk) << i << " code " << code;
    ASSERT_NE(bytes.sum, nullptr) << i;
    EXPECT_EQ(bytes.sum->checksum, pw::Checksum(contents[i]));
    if (i == 1) {
      // Not planned: the bytes, for the extraction to write.
      EXPECT_EQ(bytes.file, nullptr);
      ASSERT_NE(bytes.data, nullptr);
      EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[1]));
      continue;
    }
    ASSERT_NE(bytes.file, nullptr) << i;
    EXPECT_EQ(std::string(bytes.file->temporary), files.Temporary(i));
    // Once every file of a unit is written its memory may go: then only
    // the file holds the bytes.
    if (bytes.data) EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[i]));
    EXPECT_TRUE(WritingFiles::Take(*bytes.file) == contents[i]) << i;
  }
  EndReadAhead(state);
  EXPECT_FALSE(CanOpenForReading(files.Temporary(3).c_str()));
  for (uint32_t i : {0u, 2u, 4u, 5u}) EXPECT_TRUE(CanOpenForReading(files.Temporary(i).c_str())) << i;
}

// An item of a block that lies before the one above it in the list is
// not among its unit's sums: the unit's memory is its only copy, so it may
// not go once the summed ones are in their files.
TEST_F(ReadAheadTest, AnItemThatRepeatsEarlierBytesOfItsBlockStillComesThrough) {
  WritingFiles files;
  Build({}, false, false, true);
  ASSERT_TRUE(loaded);
  for (uint32_t i = 0; i < 6; ++i) {
    ItemBytes bytes;
    int code = -1;
    ASSERT_EQ(TakeItemBytes(state, i, Item(i), &files, &bytes, &code), Take::kOk) << i << " code " << code;
    if (bytes.file) {
      EXPECT_TRUE(WritingFiles::Take(*bytes.file) == contents[i]) << i;
    } else {
      ASSERT_NE(bytes.data, nullptr) << i;
      EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[i])) << i;
    }
    // Time for the workers to finish the block before the next take.
    if (i == 0) usleep(500000);
  }
}

TEST_F(ReadAheadTest, WithoutWorkersOnlyBlocksComeThroughHere) {
  setenv("TARNIX_DECODE_WORKERS", "0", 1);
  Build({});
  ASSERT_TRUE(loaded);
  ItemBytes bytes;
  int code = -1;
  EXPECT_EQ(TakeItemBytes(state, 0, Item(0), nullptr, &bytes, &code), Take::kNotHere);
  EXPECT_EQ(TakeItemBytes(state, 3, Item(3), nullptr, &bytes, &code), Take::kOk);
  EXPECT_EQ(UpdateChecksum(0, bytes.data, bytes.size), pw::Checksum(contents[3]));
}

TEST_F(ReadAheadTest, AMapThatCountsOtherItemsMakesThePackageDamaged) {
  Build({}, true);
  EXPECT_FALSE(loaded);
}

TEST_F(ReadAheadTest, CancelWhileWaitingForADecodeAhead) {
  WritingFiles files;
  Build({});
  ASSERT_TRUE(loaded);
  ItemBytes bytes;
  int code = -1;
  ASSERT_EQ(TakeItemBytes(state, 0, Item(0), &files, &bytes, &code), Take::kOk);
  ASSERT_NE(bytes.file, nullptr);
  WritingFiles::Take(*bytes.file);
  DeleteFileAt(files.Temporary(0).c_str());
  // The 700000 bytes of item 4 take a few waits; Cancel is pressed in the first.
  cancelling.cancel_after = cancelling.pumps;
  Take t = TakeItemBytes(state, 4, Item(4), &files, &bytes, &code);
  if (t != Take::kOk) {
    EXPECT_EQ(t, Take::kDecodeFailed);
    EXPECT_EQ(state.page_result, 2);
  }
  EXPECT_EQ(state.stream.data_file, kNoFile);  // stopped: nothing more is read
  EndReadAhead(state);  // the workers are gone, their memory freed (ASan checks)
  EXPECT_EQ(state.stream.read_ahead, nullptr);
  // And no temporary file of theirs stays.
  for (uint32_t i = 0; i < 6; ++i) EXPECT_FALSE(CanOpenForReading(files.Temporary(i).c_str())) << i;
}

// Without workers a block is decoded when its first item is needed, on the
// extraction's thread: the messages are pumped between its steps, and a
// Cancel there ends it.
TEST_F(ReadAheadTest, WithoutWorkersCancelWhileABlockIsDecoded) {
  setenv("TARNIX_DECODE_WORKERS", "0", 1);
  Build({});
  ASSERT_TRUE(loaded);
  ItemBytes bytes;
  int code = -1;
  // Item 4 ends the block's 885000 bytes, four steps of the decoder away;
  // Cancel is pressed in the first pump.
  cancelling.cancel_after = cancelling.pumps;
  EXPECT_EQ(TakeItemBytes(state, 4, Item(4), nullptr, &bytes, &code), Take::kDecodeFailed);
  EXPECT_EQ(state.page_result, 2);
  EXPECT_EQ(state.stream.data_file, kNoFile);
}

}  // namespace
}  // namespace tarnix
