// Building whole setups through the tarnix-pack program: the same bytes
// whatever the threads and the directory order, incompressible files stored,
// verify finding damaged data in the setup and in its volumes, and a new
// set of files replacing an earlier one whole or not at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <random>

#include "pack_test_util.h"
#include "tarnix_pack/manifest.h"
#include "tarnix_pack/setup_builder.h"
#include "tarnix_pack/setup_reader.h"

namespace {

using pack_test::Bytes;

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

std::string Text(size_t n) {
  std::string s;
  while (s.size() < n) s += "install the product into its folder; ";
  s.resize(n);
  return s;
}

class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override { stub_ = dir_.Write("stub.exe", std::string("MZ") + std::string(3000, '\0')); }

  // A product of many files in several folders, some of them incompressible.
  void WriteProduct(const std::string& root, bool reversed) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (int i = 0; i < 40; ++i) {
      std::string name = root + "/dist/" + (i % 3 ? "lib" : "doc") + "/f" + std::to_string(i) + (i % 2 ? ".dll" : ".txt");
      std::string t = Text(1000 + 997 * i);
      files.push_back({name, i % 4 == 0 ? RandomBytes(20000 + i, i) : Bytes(t.begin(), t.end())});
    }
    if (reversed) std::reverse(files.begin(), files.end());
    for (auto& [name, content] : files) dir_.Write(name, content);
  }

  std::string Manifest(const std::string& root, const std::string& extra = "") {
    return dir_.Write(root + "/m.toml", "[product]\nname = \"Repro\"\n" + extra +
                                            "[[files]]\nsource = \"dist/**/*.txt\"\ncompression = \"bzip2\"\n"
                                            "[[files]]\nsource = \"dist/**/*.dll\"\n");
  }

  pack_test::RunResult Build(const std::string& manifest, const std::string& out, const std::string& threads) {
    return pack_test::RunPack({"build", manifest, "-o", out, "--stub", stub_, "-j", threads, "-q"});
  }

  pack_test::ScratchDir dir_;
  std::string stub_;
};

TEST_F(BuildTest, SameBytesWhateverThreadsAndDirectoryOrder) {
  WriteProduct("a", false);
  WriteProduct("b", true);  // created in the other order
  ASSERT_EQ(Build(Manifest("a"), dir_.path() + "/one", "1").code, 0);
  ASSERT_EQ(Build(Manifest("a"), dir_.path() + "/sixteen", "16").code, 0);
  ASSERT_EQ(Build(Manifest("b"), dir_.path() + "/other", "16").code, 0);
  Bytes one = pack_test::ReadAll(dir_.path() + "/one/setup.exe");
  ASSERT_GT(one.size(), 3000u);
  EXPECT_EQ(one, pack_test::ReadAll(dir_.path() + "/sixteen/setup.exe"));
  EXPECT_EQ(one, pack_test::ReadAll(dir_.path() + "/other/setup.exe"));
  pack_test::RunResult v = pack_test::RunPack({"verify", dir_.path() + "/one/setup.exe"});
  EXPECT_EQ(v.code, 0) << v.output;
  EXPECT_NE(v.output.find("40 items"), std::string::npos) << v.output;
}

TEST_F(BuildTest, SolidBlocksInListOrderTheSameWhateverTheThreads) {
  WriteProduct("s", false);
  // The .dll files in LZMA blocks of 30000 bytes; the bzip2 .txt files
  // before them stay streams of their own.
  std::string manifest = Manifest("s", "[setup]\ncompression = \"lzma\"\nsolid-block = 30000\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/s1", "1").code, 0);
  ASSERT_EQ(Build(manifest, dir_.path() + "/s16", "16").code, 0);
  EXPECT_EQ(pack_test::ReadAll(dir_.path() + "/s1/setup.exe"), pack_test::ReadAll(dir_.path() + "/s16/setup.exe"));
  pack_test::RunResult v = pack_test::RunPack({"verify", dir_.path() + "/s1/setup.exe"});
  EXPECT_EQ(v.code, 0) << v.output;
  EXPECT_NE(v.output.find("40 items"), std::string::npos) << v.output;
  tarnix_pack::SetupPackage p;
  std::string error;
  ASSERT_TRUE(tarnix_pack::ReadSetupPackage(dir_.path() + "/s1/setup.exe", &p, &error)) << error;
  const tarnix_pack::SetupLanguage& l = p.languages[0];
  ASSERT_GT(l.solid_blocks.size(), 2u);
  // Each block's items follow one another, each one where the last ended;
  // no block exceeds its size by more than its last file.
  uint32_t last_block = 0, next_offset = 0;
  for (size_t i = 0; i < l.items.size(); ++i) {
    const tarnix_pack::SolidPlace& place = l.places[i];
    bool dll = l.items[i].Name().find(".dll") != std::string::npos;
    EXPECT_EQ(place.block != 0, dll) << l.items[i].Name();
    if (!place.block) continue;
    if (place.block != last_block) {
      EXPECT_EQ(place.block, last_block + 1);
      EXPECT_EQ(place.offset, 0u);
      last_block = place.block;
    } else {
      EXPECT_EQ(place.offset, next_offset);
      EXPECT_LT(place.offset, 30000u);
    }
    next_offset = place.offset + l.items[i].size;
  }
  EXPECT_EQ(last_block, l.solid_blocks.size());
}

TEST_F(BuildTest, RandomDataIsStoredBetweenTheItemsOfABlock) {
  std::string t = Text(10000);
  dir_.Write("r/dist/a.txt", t);
  dir_.Write("r/dist/b.bin", RandomBytes(100000, 7));
  dir_.Write("r/dist/c.txt", t);
  std::string manifest = dir_.Write("r/m.toml", "[product]\nname = \"Random\"\n[setup]\ncompression = \"lzma\"\n"
                                                "solid-block = 30000\n[[files]]\nsource = \"dist/*\"\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/r1", "1").code, 0);
  ASSERT_EQ(Build(manifest, dir_.path() + "/r4", "4").code, 0);
  EXPECT_EQ(pack_test::ReadAll(dir_.path() + "/r1/setup.exe"), pack_test::ReadAll(dir_.path() + "/r4/setup.exe"));
  pack_test::RunResult v = pack_test::RunPack({"verify", dir_.path() + "/r1/setup.exe"});
  EXPECT_EQ(v.code, 0) << v.output;
  tarnix_pack::SetupPackage p;
  std::string error;
  ASSERT_TRUE(tarnix_pack::ReadSetupPackage(dir_.path() + "/r1/setup.exe", &p, &error)) << error;
  const tarnix_pack::SetupLanguage& l = p.languages[0];
  ASSERT_EQ(l.items.size(), 3u);
  ASSERT_EQ(l.solid_blocks.size(), 1u);
  // The two texts share the block, one after the other; the random file
  // is a stream of its own, stored, its data after the block's.
  EXPECT_EQ(l.places[0].block, 1u);
  EXPECT_EQ(l.places[0].offset, 0u);
  EXPECT_EQ(l.places[1].block, 0u);
  EXPECT_GE(l.items[1].packed_size, 100000u);
  EXPECT_GT(l.items[1].data_offset, l.items[0].data_offset);
  EXPECT_EQ(l.places[2].block, 1u);
  EXPECT_EQ(l.places[2].offset, 10000u);
}

TEST_F(BuildTest, FilesLeftOnTheSourceMediumGoBesideTheSetup) {
  dir_.Write("m/extra/tool.exe", "a tool");
  std::string manifest = dir_.Write("m/m.toml", "[product]\nname = \"Medium\"\n[[files]]\nsource = \"extra/tool.exe\"\n"
                                                "folder = \"extra\"\noptions = [\"from-source-medium\"]\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/cd", "2").code, 0);
  EXPECT_EQ(pack_test::ReadAll(dir_.path() + "/cd/extra/tool.exe"), (Bytes{'a', ' ', 't', 'o', 'o', 'l'}));
  pack_test::RunResult v = pack_test::RunPack({"verify", dir_.path() + "/cd/setup.exe"});
  EXPECT_NE(v.output.find("1 items; 0 with data"), std::string::npos) << v.output;  // nothing of it is packed
}

// A build that fails after it made folders for its output takes back the
// ones it made, and only those: a folder that was there stays.
TEST_F(BuildTest, AFailedBuildTakesBackTheFoldersItMade) {
  const struct {
    const char* what;
    bool output_there;  // the output folder is there before the build
    bool signing_fails;
  } cases[] = {
      {"signing fails, output folder made", false, true},
      {"a source beside the setup gone, output folder there", true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string folder = "made" + std::to_string(n++), root = dir_.path() + "/" + folder;
    dir_.Write(folder + "/extra/deep/a.exe", "a tool");
    std::string b = dir_.Write(folder + "/extra/other/b.exe", "b tool");
    std::string manifest = dir_.Write(folder + "/m.toml", "[product]\nname = \"Made\"\n[[files]]\nsource = \"extra/**/*.exe\"\n"
                                                          "options = [\"from-source-medium\"]\n");
    tarnix_pack::BuildPlan plan;
    tarnix_pack::Diagnostics diag(manifest);
    ASSERT_TRUE(tarnix_pack::ReadManifest(manifest, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
    if (c.output_there) std::filesystem::create_directories(root + "/out/cd");
    if (!c.signing_fails) std::filesystem::remove(b);
    tarnix_pack::BuildOptions options;
    options.stub_path = stub_;
    options.output_dir = root + "/out/cd";
    if (c.signing_fails) options.finish_setup = [](const std::string&, std::string* why) { return *why = "no key", false; };
    tarnix_pack::BuildResult result;
    std::string error;
    EXPECT_FALSE(tarnix_pack::BuildSetup(plan, options, &result, &error)) << c.what;
    EXPECT_EQ(std::filesystem::exists(root + "/out"), c.output_there) << c.what;
    if (c.output_there) EXPECT_TRUE(std::filesystem::is_empty(root + "/out/cd")) << c.what;
  }
}

// SIGTERM (or Ctrl-C) while the files are written or signed: the build
// takes back what it wrote and leaves the earlier setup as it was, then ends
// by the signal. The signer here sends it to the builder, then fails.
TEST_F(BuildTest, ASignalWhileTheSetupIsSignedLeavesNoPartFiles) {
  dir_.Write("sig/a.txt", "a");
  dir_.Write("sig/extra/b.exe", "b");  // its folder beside the setup goes too
  std::string manifest = dir_.Write("sig/m.toml", "[product]\nname = \"Sig\"\n[[files]]\nsource = \"a.txt\"\n"
                                                  "[[files]]\nsource = \"extra/b.exe\"\nfolder = \"extra\"\n"
                                                  "options = [\"from-source-medium\"]\n");
  std::string earlier = dir_.Write("sig/out/setup.exe", "earlier");
  std::string cert = dir_.Write("sig/cert.pfx", "not a certificate");
  std::string signer = dir_.Write("bin/osslsigncode", "#!/bin/sh\nkill -TERM $PPID\nsleep 0.2\nexit 1\n");
  ASSERT_EQ(chmod(signer.c_str(), 0755), 0);
  std::string command = "PATH='" + dir_.path() + "/bin':\"$PATH\" '" TARNIX_PACK_EXE "' build '" + manifest + "' -o '" +
                        dir_.path() + "/sig/out' --stub '" + stub_ + "' --sign '" + cert + "' -q 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (std::fread(buf, 1, sizeof buf, p) > 0) {
  }
  int status = pclose(p);
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)) << status;
  EXPECT_EQ(pack_test::ReadAll(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() + "/sig/out"))
    EXPECT_EQ(e.path().filename(), "setup.exe") << "left behind";
}

// A stop signal sent to the builder alone while it waits for a signer that
// does not end (a password file that never answers): the signer is stopped
// too, and the build ends by the signal instead of waiting for it.
TEST_F(BuildTest, ASignalWhileTheSignerHangsStopsTheSigner) {
  dir_.Write("hang/a.txt", "a");
  std::string manifest = dir_.Write("hang/m.toml", "[product]\nname = \"Hang\"\n[[files]]\nsource = \"a.txt\"\n");
  std::string cert = dir_.Write("hang/cert.pfx", "not a certificate");
  std::string signer = dir_.Write("hangbin/osslsigncode", "#!/bin/sh\nkill -TERM $PPID\nexec sleep 20\n");
  ASSERT_EQ(chmod(signer.c_str(), 0755), 0);
  std::string command = "PATH='" + dir_.path() + "/hangbin':\"$PATH\" '" TARNIX_PACK_EXE "' build '" + manifest +
                        "' -o '" + dir_.path() + "/hang/out' --stub '" + stub_ + "' --sign '" + cert + "' -q 2>&1";
  auto start = std::chrono::steady_clock::now();
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (std::fread(buf, 1, sizeof buf, p) > 0) {
  }
  int status = pclose(p);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)) << status;
}

// A source that changes between the manifest's reading and its packing
// fails the build, which leaves no setup: its item would describe another
// file, and a solid block's map would cut the block in the wrong places.
TEST_F(BuildTest, ASourceThatChangesDuringTheBuildFailsIt) {
  enum Change { kGrow, kSameSizeAndTime, kRemove };
  const struct {
    const char* what;
    const char* compression;
    Change change;
    const char* said;
  } cases[] = {
      {"grown, zlib", "zlib", kGrow, "changed while the setup was built"},
      {"grown, in a solid block", "lzma", kGrow, "changed while the setup was built"},
      {"rewritten with its size and time kept", "lzma", kSameSizeAndTime, "changed while the setup was built"},
      {"removed", "zlib", kRemove, "cannot read"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string folder = "change" + std::to_string(n++), root = dir_.path() + "/" + folder;
    std::string a = dir_.Write(folder + "/a.txt", Text(5000));
    dir_.Write(folder + "/b.txt", Text(7000));
    std::string manifest = dir_.Write(folder + "/m.toml",
                                      std::string("[product]\nname = \"Change\"\n[setup]\ncompression = \"") +
                                          c.compression + "\"\n[[files]]\nsource = \"*.txt\"\n");
    tarnix_pack::BuildPlan plan;
    tarnix_pack::Diagnostics diag(manifest);
    ASSERT_TRUE(tarnix_pack::ReadManifest(manifest, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
    struct stat before;
    ASSERT_EQ(stat(a.c_str(), &before), 0);
    if (c.change == kGrow) dir_.Write(folder + "/a.txt", Text(6000));
    if (c.change == kSameSizeAndTime) {
      std::string other = Text(5000);
      std::reverse(other.begin(), other.end());
      dir_.Write(folder + "/a.txt", other);
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
    }
    if (c.change == kRemove) std::filesystem::remove(a);
    tarnix_pack::BuildOptions options;
    options.stub_path = stub_;
    options.output_dir = root + "/out";
    tarnix_pack::BuildResult result;
    std::string error;
    EXPECT_FALSE(tarnix_pack::BuildSetup(plan, options, &result, &error)) << c.what;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(root + "/out/setup.exe")) << c.what;
  }
}

// A build whose setup file would be one of its own sources is refused: it
// would pack the earlier setup into the new one, or replace a source by the
// setup. Both stay as they were.
TEST_F(BuildTest, TheSetupIsNeverOneOfItsOwnSources) {
  dir_.Write("own/a.txt", "a source");
  std::string earlier = dir_.Write("own/setup.exe", "MZ an earlier setup");
  const struct {
    const char* what;
    std::string extra;
    std::string source;
    std::string kept;  // the file that would be written over
  } cases[] = {
      {"a pattern that takes in the earlier setup", "", "*", earlier},
      {"an output named as a source", "[setup]\noutput = \"a.txt\"\n", "a.txt", dir_.path() + "/own/a.txt"},
  };
  for (const auto& c : cases) {
    std::string manifest = dir_.Write("own/m.toml", "[product]\nname = \"Own\"\n" + c.extra + "[[files]]\nsource = \"" +
                                                        c.source + "\"\n");
    Bytes before = pack_test::ReadAll(c.kept);
    pack_test::RunResult r = Build(manifest, dir_.path() + "/own", "2");
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_EQ(r.output, "tarnix-pack: " + c.kept + " is a source of the setup and also the file " + c.kept +
                            " it would write; choose another output folder or name\n")
        << c.what;
    EXPECT_EQ(pack_test::ReadAll(c.kept), before) << c.what;
  }
}

// A signed setup program's signature (its certificate table, at its end)
// would stand between the program and the Package, where it verifies no
// more: the setup is built from the program without it.
TEST_F(BuildTest, ASignedProgramLeavesItsSignatureBehind) {
  Bytes program = pack_test::VersionedImage(0x10000, 0, std::nullopt);
  program.resize(4096, 0);  // a Package lies past the first kilobyte
  Bytes unsigned_program = program;
  const size_t entry = pack_test::kOptionalHeader + 96 + 4 * 8;
  pack_test::Put32At(program, entry, static_cast<uint32_t>(program.size()));
  pack_test::Put32At(program, entry + 4, 24);
  const std::string certificate = "CERTIFICATE TABLE BYTES.";
  program.insert(program.end(), certificate.begin(), certificate.end());
  std::string stub = dir_.Write("signed-stub.exe", std::string(program.begin(), program.end()));
  dir_.Write("s/a.txt", "a");
  std::string manifest = dir_.Write("s/m.toml", "[product]\nname = \"S\"\n[[files]]\nsource = \"a.txt\"\n");
  pack_test::RunResult r = pack_test::RunPack({"build", manifest, "-o", dir_.path() + "/s/out", "--stub", stub, "-q"});
  ASSERT_EQ(r.code, 0) << r.output;
  Bytes setup = pack_test::ReadAll(dir_.path() + "/s/out/setup.exe");
  ASSERT_GT(setup.size(), unsigned_program.size());
  EXPECT_TRUE(std::equal(unsigned_program.begin(), unsigned_program.end(), setup.begin()));
  EXPECT_EQ(std::search(setup.begin(), setup.end(), certificate.begin(), certificate.end()), setup.end());
  pack_test::RunResult v = pack_test::RunPack({"verify", dir_.path() + "/s/out/setup.exe"});
  EXPECT_EQ(v.code, 0) << v.output;
}

// The details are stored in the code page the setup writes them in; inspect
// prints them as UTF-8, as it does every other text.
TEST_F(BuildTest, InspectShowsTheProductDetailsInUtf8) {
  dir_.Write("u/a.txt", "a");
  std::string manifest =
      dir_.Write("u/m.toml", "[product]\nname = \"U\"\npublisher = \"M\xC3\xBCller\"\n[[files]]\nsource = \"a.txt\"\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/uo", "1").code, 0);
  pack_test::RunResult text = pack_test::RunPack({"inspect", dir_.path() + "/uo/setup.exe"});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.output.find("product details: publisher \"M\xC3\xBCller\"\n"), std::string::npos) << text.output;
}

TEST_F(BuildTest, InspectShowsWhatTheManifestSaid) {
  dir_.Write("i/app.exe", pack_test::VersionedImage(0x00020001, 0x00030004, 0x407));
  std::string manifest = dir_.Write(
      "i/m.toml",
      "[product]\nname = \"Inspect \\\"Me\\\"\"\nversion = \"2.1\"\npublisher = \"Vendor\"\n"
      "help-url = \"https://v.example/help\"\n[upgrade]\nallow-downgrade = false\n"
      "[setup]\npages = [\"welcome\", \"finish\"]\n"
      "[[files]]\nsource = \"app.exe\"\nto = \"system\"\noptions = [\"shared\", \"compare-version\"]\n"
      "launch = { when = \"after-setup\" }\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/io", "1").code, 0);
  pack_test::RunResult text = pack_test::RunPack({"inspect", dir_.path() + "/io/setup.exe"});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.output.find("pages: welcome finish\n"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("folder \"#Program Files#\\Inspect Me\", flags 0x2/0x20"), std::string::npos)
      << text.output;  // installs without a progress page
  EXPECT_NE(text.output.find("compare-version,shared,launch-after-setup,version=2.1.3.4/0x0407"), std::string::npos)
      << text.output;
  // The uninstall entry's details and the upgrade rule, as the manifest gave them.
  EXPECT_NE(text.output.find(" 6120 product details "), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("product details: version \"2.1\", publisher \"Vendor\", help \"https://v.example/help\", "
                             "refuses a downgrade\n"),
            std::string::npos)
      << text.output;
  pack_test::RunResult json = pack_test::RunPack({"inspect", "--json", dir_.path() + "/io/setup.exe"});
  EXPECT_EQ(json.code, 0);
  EXPECT_NE(json.output.find("\"product\": \"Inspect \\\"Me\\\"\""), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("{\"name\": \"app.exe\", \"destination\": \"system\""), std::string::npos) << json.output;
}

TEST(PackFileContent, IncompressibleContentIsStoredAsZlib) {
  Bytes random = RandomBytes(200000, 7);
  for (auto packing : {package_writer::Packing::kZlib, package_writer::Packing::kBzip2}) {
    Bytes packed = tarnix_pack::PackFileContent(packing, random);
    EXPECT_EQ(packed[0], 1);  // zlib, stored blocks
    EXPECT_LT(packed.size(), random.size() + 100);
    Bytes back;
    std::string error;
    ASSERT_TRUE(tarnix_pack::UnpackStream(packed.data(), packed.size(), random.size(), &back, &error)) << error;
    EXPECT_EQ(back, random);
  }
  std::string t = Text(100000);
  Bytes text(t.begin(), t.end());
  EXPECT_EQ(tarnix_pack::PackFileContent(package_writer::Packing::kBzip2, text)[0], 2);
  EXPECT_EQ(tarnix_pack::PackFileContent(package_writer::Packing::kZlib, Bytes())[0], 1);
}

// A compressor that fails says so: with too little room for its output
// each method refuses, and never hands back a buffer as if it were packed.
TEST(PackStream, AFailedCompressorIsNoStream) {
  std::string t = Text(50000);
  Bytes text(t.begin(), t.end());
  for (auto packing : {package_writer::Packing::kZlib, package_writer::Packing::kBzip2, package_writer::Packing::kLzma}) {
    Bytes packed;
    EXPECT_FALSE(package_writer::PackStream(packing, text, &packed, 16)) << static_cast<int>(packing);
    ASSERT_TRUE(package_writer::PackStream(packing, text, &packed)) << static_cast<int>(packing);
    Bytes back;
    std::string error;
    ASSERT_TRUE(tarnix_pack::UnpackStream(packed.data(), packed.size(), text.size(), &back, &error)) << error;
    EXPECT_EQ(back, text);
  }
}

TEST_F(BuildTest, VerifyNamesTheBadItemAndItsVolume) {
  WriteProduct("v", false);
  // Volumes of 64 KiB: the setup file and at least two volumes.
  std::string manifest = Manifest("v", "[setup]\nvolume-size = 65536\n");
  std::string out = dir_.path() + "/vol";
  ASSERT_EQ(Build(manifest, out, "4").code, 0);
  ASSERT_TRUE(std::filesystem::exists(out + "/setup.D02"));
  for (const char* f : {"setup.exe", "setup.D01", "setup.D02"})
    EXPECT_LE(std::filesystem::file_size(out + "/" + f), 65536u) << f;
  pack_test::RunResult ok = pack_test::RunPack({"verify", out + "/setup.exe"});
  ASSERT_EQ(ok.code, 0) << ok.output;

  // A flipped byte in the middle of volume 1.
  Bytes d01 = pack_test::ReadAll(out + "/setup.D01");
  Bytes flipped = d01;
  flipped[d01.size() / 2] ^= 0x20;
  dir_.Write("vol/setup.D01", flipped);
  pack_test::RunResult bad = pack_test::RunPack({"verify", out + "/setup.exe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find(" (in " + out + "/setup.D01): "), std::string::npos) << bad.output;
  EXPECT_EQ(bad.output.rfind("tarnix-pack: ", 0), 0u) << bad.output;
  dir_.Write("vol/setup.D01", d01);

  // Volume 2 cut short.
  Bytes d02 = pack_test::ReadAll(out + "/setup.D02");
  d02.resize(d02.size() - 100);
  dir_.Write("vol/setup.D02", d02);
  bad = pack_test::RunPack({"verify", out + "/setup.exe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("setup.D02 is truncated"), std::string::npos) << bad.output;

  // Volume 2 missing.
  std::filesystem::remove(out + "/setup.D02");
  bad = pack_test::RunPack({"verify", out + "/setup.exe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("the volume " + out + "/setup.D02 is missing"), std::string::npos) << bad.output;
}

TEST_F(BuildTest, VerifyNamesEveryVolumeAFailedItemLiesIn) {
  // One file of random bytes (stored: a flipped byte is found only by the
  // check at the stream's end) over volumes of 64 KiB: its data runs from
  // the setup file into the third volume, and the third is among the files
  // verify names, not only the one where the item starts.
  dir_.Write("span/big.bin", RandomBytes(150000, 7));
  std::string manifest = dir_.Write("span/m.toml", "[product]\nname = \"Span\"\n[setup]\nvolume-size = 65536\n"
                                                   "[[files]]\nsource = \"big.bin\"\n");
  std::string out = dir_.path() + "/span-out";
  ASSERT_EQ(Build(manifest, out, "1").code, 0);
  ASSERT_TRUE(std::filesystem::exists(out + "/setup.D02"));
  Bytes d02 = pack_test::ReadAll(out + "/setup.D02");
  d02[10] ^= 0x20;
  dir_.Write("span-out/setup.D02", d02);
  pack_test::RunResult bad = pack_test::RunPack({"verify", out + "/setup.exe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find(" to " + out + "/setup.D02): "), std::string::npos) << bad.output;
}

// A build replaces the files of an earlier one as a set or not at all: a
// rename that fails half-way (here a folder in the way of a volume or of a
// file beside the setup) puts every earlier file back, and volumes beyond
// the new count go with the earlier set. No temporary name stays.
TEST_F(BuildTest, ANewSetReplacesTheEarlierWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  dir_.Write("set/extra/tool.exe", "a tool");
  auto manifest = [&](const std::string& cuts, bool beside) {
    return dir_.Write("set/m.toml", "[product]\nname = \"Set " + cuts + "\"\n[test]\nvolumes = [" + cuts +
                                        "]\n[[files]]\nname = \"data.bin\"\ntest = { size = 9000, kind = \"random\" }\n" +
                                        (beside ? "[[files]]\nsource = \"extra/tool.exe\"\nfolder = \"extra\"\n"
                                                  "options = [\"from-source-medium\"]\n"
                                                : ""));
  };
  // In this process, under the sanitizers.
  auto build = [&](const std::string& manifest, const std::string& out, std::string* error) {
    tarnix_pack::BuildPlan plan;
    tarnix_pack::Diagnostics diag(manifest);
    if (!tarnix_pack::ReadManifest(manifest, tarnix_pack::ManifestOptions(), &plan, diag))
      return *error = diag.message(), false;
    tarnix_pack::BuildOptions options;
    options.stub_path = stub_;
    options.output_dir = out;
    options.threads = 2;
    tarnix_pack::BuildResult result;
    return tarnix_pack::BuildSetup(plan, options, &result, error);
  };
  auto files_of = [](const std::string& out) {
    std::map<std::string, uint32_t> files;  // name and checksum
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file())
        files[fs::relative(e.path(), out).string()] = package_writer::Checksum(pack_test::ReadAll(e.path().string()));
    return files;
  };
  const struct {
    const char* what;
    const char* earlier;  // the cuts of the earlier build: a volume after each
    const char* now;
    bool beside;
    const char* folder;  // a non-empty folder in the way, or none
    std::vector<std::string> after;  // the files after the new build; empty: the earlier ones
  } cases[] = {
      {"a later volume's name is a folder", "1000", "1500, 1500, 1500", false, "setup.D02", {}},
      {"a file beside the setup is a folder, the earlier set had more volumes", "1000, 1000, 1000", "1500", true,
       "extra/tool.exe", {}},
      {"the earlier set had more volumes", "1000, 1000, 1000", "1500", false, nullptr, {"setup.D01", "setup.exe"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string out = dir_.path() + "/set-out" + std::to_string(n++);
    std::string error;
    ASSERT_TRUE(build(manifest(c.earlier, false), out, &error)) << c.what << ": " << error;
    std::map<std::string, uint32_t> earlier = files_of(out);
    if (c.folder) dir_.Write(fs::relative(out, dir_.path()).string() + "/" + c.folder + "/kept.txt", "kept");
    bool built = build(manifest(c.now, c.beside), out, &error);
    std::map<std::string, uint32_t> now = files_of(out);
    EXPECT_EQ(built, !c.folder) << c.what << ": " << error;
    if (c.folder) {
      EXPECT_EQ(error.rfind("cannot write " + out + "/" + c.folder + ": ", 0), 0u) << c.what << ": " << error;
      earlier[std::string(c.folder) + "/kept.txt"] = package_writer::Checksum(Bytes{'k', 'e', 'p', 't'});
      EXPECT_EQ(now, earlier) << c.what;
    } else {
      std::vector<std::string> names;
      for (const auto& [name, checksum] : now) names.push_back(name);
      EXPECT_EQ(names, c.after) << c.what;
    }
    for (const auto& [name, checksum] : now)
      EXPECT_TRUE(name.find(".part-") == std::string::npos && name.find(".old-") == std::string::npos) << c.what << ": " << name;
    pack_test::RunResult v = pack_test::RunPack({"verify", out + "/setup.exe"});
    EXPECT_EQ(v.code, 0) << c.what << ": " << v.output;
  }
}

}  // namespace

namespace {

// The uninstaller item's data in each language's FileList of a built setup.
std::vector<std::string> UninstallerData(const std::string& setup, std::vector<uint32_t>* offsets) {
  tarnix_pack::SetupPackage package;
  std::string error;
  std::vector<std::string> data;
  if (!tarnix_pack::ReadSetupPackage(setup, &package, &error)) return ADD_FAILURE() << error, data;
  tarnix_pack::DataStream stream(package);
  for (const tarnix_pack::SetupLanguage& l : package.languages)
    for (const tarnix_pack::SetupItem& item : l.items) {
      if (!(item.status & 0x2)) continue;
      pack_test::Bytes packed, out;
      std::string volume;
      if (!stream.Read(item.data_offset, item.packed_size, &packed, &volume, &error) ||
          !tarnix_pack::UnpackStream(packed.data(), packed.size(), item.size, &out, &error))
        return ADD_FAILURE() << error, data;
      data.emplace_back(out.begin(), out.end());
      offsets->push_back(item.data_offset);
    }
  return data;
}

}  // namespace

// Each language's uninstaller item names the section in its own texts; a
// language of the same texts shares the data, and a setup whose languages
// all have the first's keeps one copy, as before.
TEST_F(BuildTest, EachLanguageNamesItsUninstallerTexts) {
  dir_.Write("u/a.txt", "a");
  dir_.Write("u/u.exe", "MZ");
  std::string manifest = dir_.Write("u/m.toml",
                                    "[product]\nname = \"Probe\"\n[uninstall]\nimage = \"u.exe\"\n"
                                    "[[files]]\nsource = \"a.txt\"\n"
                                    "[[language]]\nname = \"English\"\n"
                                    "[[language]]\nname = \"Deutsch\"\n"
                                    "[[language]]\nname = \"Eigenes\"\n"
                                    "[[language]]\nname = \"German\"\nlang-id = 0x0807\n");
  ASSERT_EQ(Build(manifest, dir_.path() + "/uo", "2").code, 0);
  std::vector<uint32_t> offsets;
  std::vector<std::string> data = UninstallerData(dir_.path() + "/uo/setup.exe", &offsets);
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[0].find("%s"), std::string::npos) << "English: the uninstaller's own texts";
  EXPECT_NE(data[1].find("M\xF6" "chten Sie %s und alle zugeh\xF6rigen Komponenten entfernen?"), std::string::npos);
  EXPECT_EQ(data[2], data[0]) << "a language the builder does not know speaks English";
  EXPECT_EQ(offsets[2], offsets[0]);
  EXPECT_EQ(offsets[3], offsets[1]) << "the same texts, the same data";
  EXPECT_NE(offsets[1], offsets[0]);
  EXPECT_EQ(pack_test::RunPack({"verify", dir_.path() + "/uo/setup.exe"}).code, 0);
}
