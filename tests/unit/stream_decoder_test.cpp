#include <gtest/gtest.h>

#include <cstring>

#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/stream_decoder.h"
#include "package_fixture.h"

namespace tarnix {
namespace {

using testing::FakeHost;
using testing::TempFolder;
namespace pw = package_writer;

pw::Bytes Pattern(size_t n, int seed) {
  pw::Bytes b(n);
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = (i % 3 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i & 0x0F);
  }
  return b;
}

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override { state.host = &host; }
  // Writes bytes to a file and opens it for reading.
  FileHandle Input(const pw::Bytes& bytes, const char* name = "in.bin") {
    std::string p = dir.File(name);
    pw::WriteFile(p, bytes);
    return OpenExistingFile(p.c_str(), OpenMode::kRead);
  }
  pw::Bytes Output() {
    pw::Bytes b;
    pw::ReadFile(dir.File("out.bin"), &b);
    return b;
  }
  int ToFile(const pw::Bytes& packed, uint32_t packed_length, uint32_t* written, uint32_t* sum) {
    UniqueFile in(Input(packed));
    UniqueFile out(CreateFileForWrite(dir.File("out.bin").c_str()));
    FileHandle h = in.get();
    return DecodeToFile(state, out.get(), &h, packed_length, written, sum);
  }
  TempFolder dir;
  FakeHost host;
  SetupState state;
};

TEST_F(Decoder, BothMethodsIntoAFileWithSizeAndChecksum) {
  for (pw::Packing packing : {pw::Packing::kZlib, pw::Packing::kBzip2}) {
    for (size_t n : {size_t{1}, size_t{12288}, size_t{100000}}) {
      pw::Bytes content = Pattern(n, static_cast<int>(n));
      pw::Bytes packed = pw::PackStream(packing, content);
      uint32_t written = 99, sum = 99;
      EXPECT_EQ(ToFile(packed, static_cast<uint32_t>(packed.size()), &written, &sum), kDecodeOk);
      EXPECT_EQ(written, n);
      EXPECT_EQ(sum, pw::Checksum(content));
      EXPECT_EQ(Output(), content);
      EXPECT_EQ(state.stream.decoder_status, 0u);
    }
  }
}

// A bomb, or a packed length of 0 (read to the end of the file), stops at the
// item's size as bad data, with nothing past it on the disk.
TEST_F(Decoder, OutputStopsAtTheLimit) {
  pw::Bytes zeros(4u << 20, 0);
  for (pw::Packing packing : {pw::Packing::kZlib, pw::Packing::kBzip2}) {
    pw::Bytes packed = pw::PackStream(packing, zeros);
    for (uint32_t packed_length : {static_cast<uint32_t>(packed.size()), 0u}) {
      // Length 0 reads to the end of the file, which goes on after the stream.
      pw::Bytes file = packed;
      if (packed_length == 0) file.resize(packed.size() + 70000, 0);
      UniqueFile in(Input(file));
      UniqueFile out(CreateFileForWrite(dir.File("out.bin").c_str()));
      FileHandle h = in.get();
      uint32_t written = 0, sum = 0;
      EXPECT_EQ(DecodeToFile(state, out.get(), &h, packed_length, &written, &sum, 1000), kDecodeBadData);
      out.reset();
      EXPECT_LE(Output().size(), 1000u) << static_cast<int>(packing) << " " << packed_length;
    }
    // Exactly the limit is sound.
    uint32_t written = 0, sum = 0;
    UniqueFile in(Input(packed));
    UniqueFile out(CreateFileForWrite(dir.File("out.bin").c_str()));
    FileHandle h = in.get();
    EXPECT_EQ(DecodeToFile(state, out.get(), &h, static_cast<uint32_t>(packed.size()), &written, &sum, zeros.size()),
              kDecodeOk);
    EXPECT_EQ(written, zeros.size());
  }
}

TEST_F(Decoder, MethodByteOnlyAndUnknownMethod) {
  uint32_t written = 5, sum = 5;
  EXPECT_EQ(ToFile({1}, 1, &written, &sum), kDecodeOk);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(sum, 0u);
  EXPECT_TRUE(Output().empty());
  state.stream.decoder_status = 0x1234;
  EXPECT_EQ(ToFile({9, 1, 2, 3}, 4, nullptr, nullptr), kDecodeBadData);
  EXPECT_EQ(state.stream.decoder_status, 0x1234u);
}

TEST_F(Decoder, StatusWordsOfLibraryErrors) {
  pw::Bytes bad_zlib = {1, 0x78, 0xDA, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(ToFile(bad_zlib, 6, nullptr, nullptr), kDecodeBadData);
  EXPECT_EQ(state.stream.decoder_status, 0x11FDu);
  pw::Bytes bad_bzip2 = {2, 'B', 'Z', 'h', '9', 0, 0, 0, 0};
  EXPECT_EQ(ToFile(bad_bzip2, 9, nullptr, nullptr), kDecodeBadData);
  EXPECT_EQ(state.stream.decoder_status & 0xFF00u, 0x2100u);
}

TEST_F(Decoder, LongerPackedLengthStopsAtTheStreamEnd) {
  pw::Bytes content = Pattern(3000, 1);
  pw::Bytes packed = pw::PackStream(pw::Packing::kZlib, content);
  packed.resize(packed.size() + 500, 0xAB);
  uint32_t written = 0;
  EXPECT_EQ(ToFile(packed, static_cast<uint32_t>(packed.size()), &written, nullptr), kDecodeOk);
  EXPECT_EQ(written, 3000u);
}

TEST_F(Decoder, TruncatedInputIsAReadError) {
  pw::Bytes packed = pw::PackStream(pw::Packing::kBzip2, Pattern(50000, 2));
  EXPECT_EQ(ToFile(packed, static_cast<uint32_t>(packed.size() + 100), nullptr, nullptr),
            kDecodeReadError);
}

TEST_F(Decoder, IntoMemoryRespectsTheCapacity) {
  for (pw::Packing packing : {pw::Packing::kZlib, pw::Packing::kBzip2}) {
    pw::Bytes content = Pattern(20000, 3);
    pw::Bytes packed = pw::PackStream(packing, content);
    for (size_t cap : {size_t{20000}, size_t{19999}}) {
      UniqueFile in(Input(packed));
      FileHandle h = in.get();
      pw::Bytes out(cap);
      int r = DecodeToMemory(state, out.data(), &h, cap, static_cast<uint32_t>(packed.size()));
      if (cap == content.size()) {
        EXPECT_EQ(r, kDecodeOk);
        EXPECT_EQ(out, content);
      } else {
        EXPECT_EQ(r, kDecodeBadData);
        EXPECT_EQ(state.stream.decoder_status >> 8, packing == pw::Packing::kZlib ? 0x31u : 0x41u);
      }
    }
  }
}

TEST_F(Decoder, PumpsAtTheCadence) {
  pw::Bytes data(20000, 1);
  UniqueFile in(Input(data));
  FileHandle h = in.get();
  uint8_t buf[8000];
  ASSERT_EQ(ReadData(state, &h, buf, 10), 0);  // the first read drains at once
  EXPECT_EQ(host.pumps, 1);
  ASSERT_EQ(ReadData(state, &h, buf, 4000), 0);
  EXPECT_EQ(host.pumps, 1);
  ASSERT_EQ(ReadData(state, &h, buf, 5000), 0);  // passes 4096; the excess is dropped
  EXPECT_EQ(host.pumps, 2);
  ASSERT_EQ(ReadData(state, &h, buf, 4095), 0);
  EXPECT_EQ(host.pumps, 2);
  EXPECT_NE(ReadData(state, &h, buf, 8000), 0);  // short read
}

TEST(VolumeName, Table) {
  struct Case {
    const char* path;
    int k;
    const char* name;
  } cases[] = {
      {"D:\\setup.exe", 1, "D:\\setup.D01"},   {"D:\\setup.exe", 2, "D:\\setup.D02"},
      {"D:\\setup", 1, "D:\\setup.D01"},       {"D:\\disk.one\\setup", 1, "D:\\disk.one\\setup.D01"},
      {"D:\\setup.exe", 100, "D:\\setup.D100"}, {"setup.a.b", 7, "setup.a.D07"},
  };
  for (const Case& c : cases) {
    char out[kPathCapacity];
    VolumeName(c.path, c.k, out, sizeof out);
    EXPECT_STREQ(out, c.name);
  }
}

TEST_F(Decoder, SeekAfterACancelIsNoReadFailure) {
  // A cancel closed the data file between two steps.
  state.stream.segment_size = state.stream.segment_remaining = 1000;
  state.stream.data_file = kNoFile;
  state.page_result = 2;
  CopyText(state.message_argument, sizeof state.message_argument, "earlier.txt");
  EXPECT_EQ(SeekData(state, 10), kSeekOk);
  EXPECT_EQ(SeekData(state, 5000), kSeekOk);  // no volume is opened again
  EXPECT_EQ(state.stream.volume_number, 0);
  EXPECT_STREQ(state.message_argument, "earlier.txt");
  // The decode that follows fails as a read, which the step leaves unreported.
  uint8_t buffer[4];
  EXPECT_NE(ReadData(state, &state.stream.data_file, buffer, 4), 0);
}

// A data stream cut into the Package file and two volumes.
class Volumes : public Decoder {
 protected:
  void Make(const std::vector<uint32_t>& cuts, const std::vector<pw::Bytes>& contents) {
    pw::DataStream stream;
    items.resize(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
      stream.AddFile(items[i], contents[i], i % 2 ? pw::Packing::kBzip2 : pw::Packing::kZlib);
    files = pw::Assemble(pw::FillerImage(1100), testing::BasicChunks(), stream.bytes(), cuts);
    path = dir.File("setup.exe");
    ASSERT_TRUE(pw::WriteSetupFiles(path, files));
    CopyText(state.setup_path, sizeof state.setup_path, path.c_str());
    ASSERT_TRUE(LoadPackage(state));
    state.stream.data_file = OpenExistingFile(path.c_str(), OpenMode::kRead);
    state.stream.volume_number = 0;
    SeekFromStart(state.stream.data_file, state.stream.data_position + 4);
  }
  void TearDown() override {
    CloseFile(state.stream.data_file);
    FreePackage(state);
  }
  int Extract(size_t i, pw::Bytes* out) {
    int r = SeekData(state, items[i].data_offset);
    if (r != 0) return 100 + r;
    UniqueFile sink(CreateFileForWrite(dir.File("out.bin").c_str()));
    uint32_t written = 0, sum = 0;
    r = DecodeToFile(state, sink.get(), &state.stream.data_file, items[i].packed_size, &written, &sum);
    sink.reset();
    *out = Output();
    if (r == 0 && (written != items[i].size || sum != items[i].checksum)) return 99;
    return r;
  }
  std::vector<pw::FileItemInput> items;
  pw::SetupFiles files;
  std::string path;
};

TEST_F(Volumes, StreamsRunOnAcrossVolumes) {
  pw::Bytes a = Pattern(30000, 1), b = Pattern(40000, 2), c = Pattern(500, 3);
  pw::Bytes pa = pw::PackStream(pw::Packing::kZlib, a);
  // Segment 0 ends 100 bytes into file b's stream; volume 1 ends 3 bytes before c's end.
  uint32_t s0 = static_cast<uint32_t>(pa.size()) + 100;
  pw::Bytes pb = pw::PackStream(pw::Packing::kBzip2, b);
  pw::Bytes pc = pw::PackStream(pw::Packing::kZlib, c);
  uint32_t s1 = static_cast<uint32_t>(pb.size() - 100 + pc.size() - 3);
  Make({s0, s1}, {a, b, c});
  ASSERT_EQ(files.volumes.size(), 2u);
  EXPECT_EQ(files.volumes[1].size(), 4u + 3u);
  pw::Bytes out;
  EXPECT_EQ(Extract(0, &out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(Extract(1, &out), 0);
  EXPECT_EQ(out, b);
  EXPECT_EQ(state.stream.volume_number, 1);
  EXPECT_EQ(Extract(2, &out), 0);
  EXPECT_EQ(out, c);
  EXPECT_EQ(state.stream.volume_number, 2);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Volumes, MissingVolumeFailsAtOnceOnTheSetupMedium) {
  pw::Bytes a = Pattern(3000, 1), b = Pattern(3000, 2), c = Pattern(3000, 3);
  uint32_t pa = static_cast<uint32_t>(pw::PackStream(pw::Packing::kZlib, a).size());
  uint32_t pb = static_cast<uint32_t>(pw::PackStream(pw::Packing::kBzip2, b).size());
  Make({pa, pb}, {a, b, c});
  std::string v2 = dir.File("setup.D02");
  std::remove(v2.c_str());
  pw::Bytes out;
  EXPECT_EQ(Extract(0, &out), 0);
  EXPECT_EQ(Extract(1, &out), 0);
  EXPECT_EQ(Extract(2, &out), 100 + kSeekVolumeMissing);
  EXPECT_EQ(std::string(state.message_argument), std::string(path.substr(0, path.size() - 4) + ".D02"));
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Volumes, RelaunchedCopyAsksForTheDisk) {
  pw::Bytes a = Pattern(3000, 1), b = Pattern(3000, 2);
  uint32_t pa = static_cast<uint32_t>(pw::PackStream(pw::Packing::kZlib, a).size());
  Make({pa}, {a, b});
  std::string v1 = dir.File("setup.D01");
  pw::Bytes volume;
  pw::ReadFile(v1, &volume);
  std::remove(v1.c_str());
  state.switches.relaunched_copy = true;
  state.installation_running = true;
  pw::Bytes out;
  EXPECT_EQ(Extract(0, &out), 0);
  // OK, then Cancel + No, then Cancel + Yes.
  host.answers = {kIdOk, kIdCancel, kIdNo, kIdCancel, kIdYes};
  EXPECT_EQ(Extract(1, &out), 100 + kSeekCancelled);
  ASSERT_EQ(host.boxes.size(), 5u);
  EXPECT_EQ(host.boxes[0].text, "Insert disk 2");
  EXPECT_EQ(host.boxes[0].type, 0x41u);
  EXPECT_EQ(host.boxes[2].text, "Stop?");
  EXPECT_EQ(state.install_result, 15);
  EXPECT_EQ(state.page_result, 2);
  EXPECT_TRUE(state.aborted);
  EXPECT_FALSE(state.installation_running);
  EXPECT_EQ(state.stream.data_file, kNoFile);

  // A quiet run never asks: the missing volume fails the seek at once.
  host.boxes.clear();
  TearDown();
  Make({pa}, {a, b});
  std::remove(v1.c_str());
  state.switches.quiet = true;
  state.page_result = 0;
  EXPECT_EQ(Extract(0, &out), 0);
  EXPECT_EQ(Extract(1, &out), 100 + kSeekVolumeMissing);
  EXPECT_TRUE(host.boxes.empty());
  state.switches.quiet = false;

  // The disk is inserted while the request is shown.
  host.boxes.clear();
  TearDown();
  Make({pa}, {a, b});
  std::remove(v1.c_str());
  host.on_box = [&] { pw::WriteFile(v1, volume); };
  EXPECT_EQ(Extract(0, &out), 0);
  EXPECT_EQ(Extract(1, &out), 0);
  EXPECT_EQ(out, b);
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace tarnix
