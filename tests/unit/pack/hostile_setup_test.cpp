// Setups of a few kilobytes that announce huge contents: inspect and verify
// answer them with a message, in an address space far smaller than what the
// announcements add up to.
#include <gtest/gtest.h>

#include "package_writer/package_writer.h"
#include "pack_test_util.h"
#include "tarnix_pack/inspect.h"

namespace {

namespace pw = package_writer;
using pack_test::Bytes;

// A packed chunk whose body announces `announced` bytes, whatever the
// stream really holds.
Bytes PackedChunk(uint16_t id, uint32_t announced, const Bytes& stream) {
  Bytes c;
  pw::Put16(c, id);
  pw::Put16(c, 1);
  pw::Put32(c, static_cast<uint32_t>(4 + stream.size()));
  pw::Put32(c, announced);
  c.insert(c.end(), stream.begin(), stream.end());
  return c;
}

// A setup with one language and these items, and raw chunks put in front.
Bytes HostileFile(const std::vector<Bytes>& raw_chunks, const std::vector<pw::FileItemInput>& items, const Bytes& stream) {
  Bytes image = pw::FillerImage(2048);
  pw::SetupFiles files = pw::Assemble(
      image, {{5182, pw::BuildLanguageBlock(pw::LanguageInput{}), pw::Packing::kStored},
              {5178, pw::BuildFileList(items), pw::Packing::kStored}},
      stream);
  size_t at = image.size() + 6;
  for (const Bytes& c : raw_chunks) {
    files.setup.insert(files.setup.begin() + static_cast<long>(at), c.begin(), c.end());
    at += c.size();
  }
  return files.setup;
}

// tarnix-pack in an address space of 512 MiB.
pack_test::RunResult RunLimited(const std::string& verb, const std::string& path) {
  std::string command = "ulimit -v 524288; '" TARNIX_PACK_EXE "' " + verb + " '" + path + "' 2>&1";
  pack_test::RunResult r;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(HostileSetup, ChunksThatUnpackToHundredsOfMegabytesAreRefused) {
  // 100 MiB of zeros: bzip2 makes a hundred bytes of it; six of them
  // would take 600 MiB.
  Bytes zeros(100u << 20, 0);
  Bytes bomb = pw::PackStream(pw::Packing::kBzip2, zeros);
  ASSERT_LT(bomb.size(), 1000u);
  std::vector<Bytes> chunks(6, PackedChunk(5174, static_cast<uint32_t>(zeros.size()), bomb));
  pack_test::ScratchDir dir;
  std::string path = dir.Write("bomb.exe", HostileFile(chunks, {}, {}));
  for (const char* verb : {"inspect", "verify"}) {
    pack_test::RunResult r = RunLimited(verb, path);
    EXPECT_EQ(r.code, 1) << verb << ": " << r.output;
    EXPECT_NE(r.output.find("tarnix-pack: chunk 5174 announces 104857600 bytes"), std::string::npos) << r.output;
  }
}

// The setup limits each chunk, not their sum: five of 60 MiB are a setup it
// reads, and verify reads them too, holding none it does not need.
TEST(HostileSetup, ChunksOfMoreThan256MiBInAllAreRead) {
  Bytes zeros(60u << 20, 0);
  Bytes packed = pw::PackStream(pw::Packing::kBzip2, zeros);
  std::vector<Bytes> chunks(5, PackedChunk(5174, static_cast<uint32_t>(zeros.size()), packed));
  pack_test::ScratchDir dir;
  std::string path = dir.Write("large.exe", HostileFile(chunks, {}, {}));
  for (const char* verb : {"inspect", "verify"}) {
    pack_test::RunResult r = RunLimited(verb, path);
    EXPECT_EQ(r.code, 0) << verb << ": " << r.output;
  }
}

// What the setup refuses, verify refuses too: a stored chunk above 64 MiB,
// a seventeenth language.
TEST(HostileSetup, WhatTheSetupRefusesIsRefused) {
  Bytes language = pw::EncodeChunk({5182, pw::BuildLanguageBlock(pw::LanguageInput{}), pw::Packing::kStored});
  const struct {
    std::vector<Bytes> chunks;
    std::string message;
  } cases[] = {
      {{pw::EncodeChunk({5174, Bytes((64u << 20) + 1, 'x'), pw::Packing::kStored})}, "chunk 5174 holds 67108865 bytes"},
      {std::vector<Bytes>(16, language), "more than 16 languages"},
  };
  pack_test::ScratchDir dir;
  for (const auto& c : cases) {
    std::string path = dir.Write("refused.exe", HostileFile(c.chunks, {}, {}));
    pack_test::RunResult r = RunLimited("verify", path);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(r.output, "tarnix-pack: " + c.message + "\n");
  }
}

TEST(HostileSetup, AnItemThatAnnouncesGigabytesIsDecodedAsAStream) {
  Bytes content = {'t', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '.'};
  pw::FileItemInput item;
  item.strings = {"huge.bin"};
  pw::DataStream stream;
  stream.AddFile(item, content, pw::Packing::kZlib);
  // Announced and really held, both far beyond the address space.
  struct Case {
    uint32_t size;
    uint32_t packed_size;
    const char* message;
  } cases[] = {
      {0xFFFFFFF0u, item.packed_size, "the stream holds 10 bytes, not 4294967280"},
      {4, item.packed_size, "the stream holds more than its size"},
      {10, 0xFFFFFF00u, "huge.D01 is missing"},
  };
  pack_test::ScratchDir dir;
  for (const Case& c : cases) {
    pw::FileItemInput hostile = item;
    hostile.size = c.size;
    hostile.packed_size = c.packed_size;
    std::string path = dir.Write("huge.exe", HostileFile({}, {hostile}, stream.bytes()));
    pack_test::RunResult r = RunLimited("verify", path);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(r.output.rfind("tarnix-pack: huge.bin (in ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// Two block records at one stream offset: the first announces 1000 bytes
// and places an item at 900, the second announces the 10 the stream holds.
// Each is decoded by its own sizes, so the item is read from no shorter block.
TEST(HostileSetup, BlocksThatShareAnOffsetButNotTheirSizes) {
  Bytes content = {'t', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '.'};
  Bytes packed = pw::PackStream(pw::Packing::kLzma, content);
  std::vector<pw::FileItemInput> items(2);
  for (pw::FileItemInput& it : items) {
    it.strings = {"block.bin"};
    it.packed_size = static_cast<uint32_t>(packed.size());
  }
  items[0].size = 100;
  items[1].size = 10;
  items[1].checksum = pw::Checksum(content);
  Bytes map;
  pw::Put32(map, 2);
  for (uint32_t announced : {1000u, 10u}) {
    pw::Put32(map, 0);
    pw::Put32(map, static_cast<uint32_t>(packed.size()));
    pw::Put32(map, announced);
  }
  pw::Put32(map, 2);
  for (uint32_t v : {1u, 900u, 2u, 0u}) pw::Put32(map, v);
  pw::SetupFiles files = pw::Assemble(pw::FillerImage(2048),
                                      {{5182, pw::BuildLanguageBlock(pw::LanguageInput{}), pw::Packing::kStored},
                                       {5178, pw::BuildFileList(items), pw::Packing::kStored},
                                       {6100, map, pw::Packing::kStored}},
                                      packed);
  pack_test::ScratchDir dir;
  std::string path = dir.Write("blocks.exe", files.setup);
  // In this process, under the sanitizers: a read past the shorter block's
  // output would end the test.
  FILE* out = std::fopen("/dev/null", "w");
  EXPECT_EQ(tarnix_pack::VerifySetup(path, out, out), 1);
  std::fclose(out);
  pack_test::RunResult r = RunLimited("verify", path);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("block.bin (in "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the LZMA stream holds 10 bytes, not 1000"), std::string::npos) << r.output;
}

// A language's chunks repeated, as only a damaged or hostile setup has them:
// the last file list and the last map hold, as in the setup, and are
// checked against each other.
TEST(HostileSetup, AFileListOrMapGivenTwiceIsReadAsTheSetupReadsIt) {
  Bytes content = {'t', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '.'};
  Bytes packed = pw::PackStream(pw::Packing::kLzma, content);
  pw::FileItemInput item;
  item.strings = {"twice.bin"};
  item.size = static_cast<uint32_t>(content.size());
  item.checksum = pw::Checksum(content);
  item.packed_size = static_cast<uint32_t>(packed.size());
  Bytes map;
  for (uint32_t v : {1u, 0u, static_cast<uint32_t>(packed.size()), 10u, 1u, 1u, 0u}) pw::Put32(map, v);
  const pw::Chunk language{5182, pw::BuildLanguageBlock(pw::LanguageInput{}), pw::Packing::kStored};
  const pw::Chunk list{5178, pw::BuildFileList({item}), pw::Packing::kStored};
  const pw::Chunk longer{5178, pw::BuildFileList({item, item}), pw::Packing::kStored};
  const pw::Chunk solid{6100, map, pw::Packing::kStored};
  struct Case {
    const char* name;
    std::vector<pw::Chunk> chunks;
    int code;
    const char* message;
  } cases[] = {
      {"map twice", {language, list, solid, solid}, 0, ""},
      {"list after its map", {language, list, solid, longer}, 1, "counts other items than the file list"},
      {"list twice", {language, longer, list, solid}, 0, ""},
  };
  pack_test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Write("twice.exe", pw::Assemble(pw::FillerImage(2048), c.chunks, packed).setup);
    FILE* out = std::fopen("/dev/null", "w");
    EXPECT_EQ(tarnix_pack::VerifySetup(path, out, out), c.code);
    std::fclose(out);
    pack_test::RunResult r = RunLimited("verify", path);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
