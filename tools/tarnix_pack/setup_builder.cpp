#include "tarnix_pack/setup_builder.h"

#include "package/sha256.h"
#include "tarnix_pack/output_set.h"
#include "tarnix_pack/source_file.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace tarnix_pack {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kSolidMapChunk = 6100;
// The setup decodes a block whole into memory and refuses more than 256 MiB.
constexpr uint64_t kLargestSolidOutput = 256ull << 20;
constexpr uint32_t kLargestDictionary = 64u << 20;
constexpr size_t kLargestChunk = 64u << 20;

pw::Bytes Generate(const GeneratedContent& g) {
  pw::Bytes out(g.size);
  std::mt19937 rng(g.seed);
  static const char kWords[] = "setup install folder file window registry version disk ";
  for (size_t i = 0; i < out.size(); ++i) {
    if (g.kind == "random")
      out[i] = static_cast<uint8_t>(rng());
    else if (g.kind == "zeros")
      out[i] = 0;
    else
      out[i] = static_cast<uint8_t>(kWords[(i + (rng() % 97 == 0 ? rng() : 0)) % (sizeof kWords - 1)]);
  }
  return out;
}

// Reads a source file, which must still be what the manifest reader found:
// the same file, size and times once it is read (a change sets the change
// time, which nothing can set back).
bool ReadSource(const FileContent& c, pw::Bytes* out, std::string* error) {
  std::string why;
  if (!ReadRegularFile(*c.path, 0xFFFFFFFFull, out, &why)) return *error = "cannot read " + *c.path + ": " + why, false;
  SourceStamp now;
  if (c.stamp && (!TakeStamp(*c.path, &now) || !(now == *c.stamp) || out->size() != c.stamp->size))
    return *error = *c.path + " changed while the setup was built; build again", false;
  return true;
}

bool LoadContent(const PlannedFile& f, const BuildPlan& plan, pw::Bytes* out, std::string* error) {
  const FileContent& c = f.content;
  if (c.uninstaller) {
    *out = pw::BuildUninstallerData(plan.uninstaller);
  } else if (c.literal) {
    out->assign(c.literal->begin(), c.literal->end());
  } else if (c.generated) {
    *out = Generate(*c.generated);
  } else if (c.path) {
    if (!ReadSource(c, out, error)) return false;
  }
  if (out->size() > 0xFFFFFFFFull) return *error = f.item.strings[0] + " is larger than 4 GiB", false;
  return true;
}

struct PackedFile {
  pw::Bytes packed;
  std::array<uint8_t, tarnix::kSha256Size> digest{};
  uint32_t checksum = 0;
  uint32_t size = 0;
  std::string error;
};

void ShowProgress(size_t done, size_t total, uint64_t in, uint64_t out, uint64_t all,
                  std::chrono::steady_clock::duration elapsed) {
  double seconds = std::chrono::duration<double>(elapsed).count();
  double left = in > 0 ? seconds * static_cast<double>(all - in) / static_cast<double>(in) : 0;
  std::fprintf(stderr, "\r  %zu/%zu files, %.1f/%.1f MiB, %.0f%% of the size, %d:%02d left   ", done, total,
               static_cast<double>(in) / 1048576.0, static_cast<double>(all) / 1048576.0,
               in ? 100.0 * static_cast<double>(out) / static_cast<double>(in) : 100.0,
               static_cast<int>(left) / 60, static_cast<int>(left) % 60);
  std::fflush(stderr);
}

uint64_t ContentSize(const PlannedFile& f) {
  std::error_code ec;
  if (f.content.generated) return f.content.generated->size;
  if (f.content.literal) return f.content.literal->size();
  if (f.content.stamp) return f.content.stamp->size;
  if (f.content.path) {
    uint64_t n = fs::file_size(*f.content.path, ec);
    return ec ? 0 : n;
  }
  return 0;
}

// A quick look before the real work: four slices of the content through
// zlib's fastest level. Random or already packed data does not shrink at
// all, and level 9 (bzip2 above all) would spend its time for nothing.
constexpr size_t kSlice = 16 * 1024;

bool SliceShrinks(const uint8_t* slice) {
  uLongf size = compressBound(kSlice);
  std::vector<uint8_t> out(size);
  return compress2(out.data(), &size, slice, kSlice, 1) != Z_OK || size < kSlice - kSlice / 64;
}

bool LooksIncompressible(const pw::Bytes& content) {
  if (content.size() < 4 * kSlice) return false;
  for (int k = 0; k < 4; ++k)
    if (SliceShrinks(content.data() + content.size() / 4 * k)) return false;
  return true;
}

// The same look at a file of the building machine, reading only its slices.
bool FileLooksIncompressible(const PlannedFile& f, const BuildPlan& plan) {
  if (!f.content.path) {
    pw::Bytes content;
    std::string ignored;  // a content that cannot be made fails later, with its message
    return LoadContent(f, plan, &content, &ignored) && LooksIncompressible(content);
  }
  std::error_code ec;
  uint64_t size = fs::file_size(*f.content.path, ec);
  if (ec || size < 4 * kSlice) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(f.content.path->c_str(), "rb"), std::fclose);
  if (!in) return false;
  std::vector<uint8_t> slice(kSlice);
  for (int k = 0; k < 4; ++k) {
    if (fseeko(in.get(), static_cast<off_t>(size / 4 * k), SEEK_SET) != 0 ||
        std::fread(slice.data(), 1, kSlice, in.get()) != kSlice || SliceShrinks(slice.data()))
      return false;
  }
  return true;
}

// The threads a build runs on: as asked, or one per core.
unsigned BuildThreads(const BuildOptions& options) {
  return options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
}

// LZMA files that would not shrink: already packed or random data, which
// LZMA decodes at a fifth of its usual speed and makes a little larger.
// Decided on all cores from a look at each file (LooksIncompressible), so
// the same files whatever the number of threads.
std::vector<bool> IncompressibleFiles(const BuildPlan& plan, unsigned threads) {
  std::vector<bool> result(plan.files.size(), false);
  std::vector<size_t> candidates;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& f = plan.files[i];
    if (f.has_data && f.packing == pw::Packing::kLzma && !f.content.uninstaller && !f.declared_size &&
        !f.always_pack && plan.solid_block != 0)
      candidates.push_back(i);
  }
  std::vector<char> flags(candidates.size(), 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < candidates.size();) {
      // A content too large for memory is packed as usual, and fails there
      // with its message.
      try {
        flags[k] = FileLooksIncompressible(plan.files[candidates[k]], plan);
      } catch (const std::bad_alloc&) {
        flags[k] = 0;
      }
    }
  };
  std::vector<std::thread> pool;
  size_t workers = std::min<size_t>(threads, candidates.size());
  for (size_t t = 0; t < workers; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  for (size_t k = 0; k < candidates.size(); ++k) result[candidates[k]] = flags[k] != 0;
  return result;
}

// A solid block: LZMA files next to each other in list order, packed as one
// stream. A file of another method ends the block before it, so that a
// block's items follow one another in the list and in the data stream. An
// LZMA file that would not shrink is stored as a file of its own and leaves
// the block open: the block's items then have it between them in the list,
// and its data after the block's stream.
struct SolidBlockPlan {
  std::vector<size_t> files;
  uint64_t input = 0;
  pw::Bytes packed;
  std::string error;
};

std::vector<SolidBlockPlan> PlanBlocks(const BuildPlan& plan, const std::vector<bool>& stored,
                                       std::vector<int>* block_of) {
  std::vector<SolidBlockPlan> blocks;
  block_of->assign(plan.files.size(), -1);
  bool open = false;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& f = plan.files[i];
    if (!f.has_data || stored[i]) continue;
    // A size that a test declares in place of the real one stays with a
    // stream of its own: a block's map holds the real sizes.
    if (f.packing != pw::Packing::kLzma || f.content.uninstaller || f.declared_size) {
      open = false;
      continue;
    }
    uint64_t size = ContentSize(f);
    if (!open || plan.solid_block == 0 || blocks.back().input + size > plan.solid_block) blocks.emplace_back();
    open = plan.solid_block != 0;
    blocks.back().files.push_back(i);
    blocks.back().input += size;
    (*block_of)[i] = static_cast<int>(blocks.size() - 1);
  }
  return blocks;
}

// Compresses every file that has data and every block, in parallel, the
// largest first; results by index.
std::vector<PackedFile> PackAll(const BuildPlan& plan, const BuildOptions& options,
                                std::vector<SolidBlockPlan>& blocks, const std::vector<int>& block_of) {
  const size_t n = plan.files.size();
  std::vector<PackedFile> results(n);
  struct Task {
    uint64_t size;
    size_t index;
    bool block;
  };
  std::vector<Task> tasks;
  uint64_t all = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!plan.files[i].has_data || block_of[i] >= 0) continue;
    uint64_t size = ContentSize(plan.files[i]);
    tasks.push_back({size, i, false});
    all += size;
  }
  for (size_t b = 0; b < blocks.size(); ++b) {
    tasks.push_back({blocks[b].input, b, true});
    all += blocks[b].input;
  }
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.size > b.size; });
  const size_t files_total = n;
  std::atomic<size_t> next{0}, done{0}, finished{0};
  std::atomic<uint64_t> bytes_in{0}, bytes_out{0};
  auto pack_block = [&](SolidBlockPlan& block) {
    pw::Bytes input;
    input.reserve(block.input);
    for (size_t i : block.files) {
      pw::Bytes content;
      if (!LoadContent(plan.files[i], plan, &content, &block.error)) return;
      results[i].checksum = pw::Checksum(content);
      tarnix::Sha256 hash;
      hash.Update(content.data(), content.size());
      hash.Finish(results[i].digest.data());
      results[i].size = static_cast<uint32_t>(content.size());
      input.insert(input.end(), content.begin(), content.end());
      done.fetch_add(1);
    }
    // The map records the planned sizes: a file that grew or shrank since
    // would have the setup cut the block's output in the wrong places.
    if (input.size() != block.input) {
      block.error = plan.files[block.files[0]].item.strings[0] + ": a file of its block changed while the setup was built; build again";
      return;
    }
    if (input.size() > kLargestSolidOutput) {
      block.error = plan.files[block.files[0]].item.strings[0] + ": an LZMA block or file holds at most 256 MiB";
      return;
    }
    pw::LzmaOptions lzma;
    lzma.dictionary = kLargestDictionary;
    block.packed.push_back(3);
    pw::Bytes s;
    if (!pw::LzmaStream(input, lzma, &s)) {
      block.error = "LZMA could not pack the block of " + plan.files[block.files[0]].item.strings[0];
      return;
    }
    block.packed.insert(block.packed.end(), s.begin(), s.end());
    bytes_in += input.size();
    bytes_out += block.packed.size();
  };
  auto pack_file = [&](size_t i) {
    const PlannedFile& f = plan.files[i];
    pw::Bytes content;
    if (LoadContent(f, plan, &content, &results[i].error)) {
      results[i].checksum = pw::Checksum(content);
      tarnix::Sha256 hash;
      hash.Update(content.data(), content.size());
      hash.Finish(results[i].digest.data());
      results[i].size = static_cast<uint32_t>(content.size());
      // LZMA is only ever a block's: the setup decodes it whole, from memory.
      pw::Packing packing = f.packing == pw::Packing::kLzma ? pw::Packing::kZlib : f.packing;
      // A test may want the method's own stream even where it is larger:
      // its decoding takes the method's time.
      bool packed = f.always_pack ? pw::PackStream(packing, content, &results[i].packed)
                                  : !(results[i].packed = PackFileContent(packing, content)).empty();
      if (!packed) results[i].error = (packing == pw::Packing::kBzip2 ? "bzip2" : "zlib") +
                                      std::string(" could not pack ") + f.item.strings[0];
      bytes_in += content.size();
      bytes_out += results[i].packed.size();
    }
    done.fetch_add(1);
  };
  // An exception does not leave a thread: memory that runs out while one
  // file or block is packed fails the build with a message.
  auto work = [&] {
    for (size_t t; (t = next.fetch_add(1)) < tasks.size();) {
      const Task& task = tasks[t];
      try {
        task.block ? pack_block(blocks[task.index]) : pack_file(task.index);
      } catch (const std::bad_alloc&) {
        size_t first = task.block ? blocks[task.index].files[0] : task.index;
        (task.block ? blocks[task.index].error : results[task.index].error) =
            "out of memory while packing " + plan.files[first].item.strings[0];
      }
      finished.fetch_add(1);
    }
  };
  size_t no_data = 0;
  for (const PlannedFile& f : plan.files) no_data += f.has_data ? 0 : 1;
  unsigned threads = BuildThreads(options);
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(1, tasks.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  if (options.progress) {
    auto start = std::chrono::steady_clock::now();
    while (finished.load() < tasks.size()) {
      ShowProgress(done + no_data, files_total, bytes_in, bytes_out, all, std::chrono::steady_clock::now() - start);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ShowProgress(files_total, files_total, bytes_in, bytes_out, bytes_in, std::chrono::steady_clock::now() - start);
    std::fprintf(stderr, "\n");
  }
  for (std::thread& t : pool) t.join();
  return results;
}

std::string VolumePath(const std::string& setup_path, size_t k) {
  std::string base = setup_path;
  size_t dot = base.find_last_of('.');
  size_t slash = base.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".D%02zu", k);
  return base + suffix;
}

}  // namespace

namespace {


}  // namespace

pw::Bytes PackFileContent(pw::Packing packing, const pw::Bytes& content) {
  if (!LooksIncompressible(content)) {
    pw::Bytes packed;
    if (!pw::PackStream(packing, content, &packed)) return {};
    if (packed.size() - 1 < content.size()) return packed;
  }
  // Not smaller: zlib's stored blocks cost the setup a copy, not a decode.
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  pw::Bytes stored(1 + size);
  stored[0] = 1;
  if (compress2(stored.data() + 1, &size, content.data(), static_cast<uLong>(content.size()), 0) != Z_OK) return {};
  stored.resize(1 + size);
  return stored;
}

namespace {

// The setup program's manifest asks for administrator rights; a setup for
// the current user asks for none. The level is rewritten in place, padded
// with spaces, so that the resource keeps its size and the image its layout.
bool AskNoElevation(pw::Bytes& image) {
  const std::string from = "level=\"requireAdministrator\"";
  std::string to = "level=\"asInvoker\"";
  to.resize(from.size(), ' ');
  auto at = std::search(image.begin(), image.end(), from.begin(), from.end());
  if (at != image.end()) {
    std::copy(to.begin(), to.end(), at);
    return true;
  }
  const std::string already = "level=\"asInvoker\"";
  return std::search(image.begin(), image.end(), already.begin(), already.end()) != image.end();
}

uint32_t ImageU32(const pw::Bytes& b, uint64_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A signed setup program carries its signature at its end, where the
// Package now goes: left there, it would stand in the middle of the setup
// and no longer verify. It is dropped with its directory entry; `sign` signs
// the finished setup.
void DropProgramSignature(pw::Bytes& image) {
  uint64_t pe = ImageU32(image, 0x3C);
  if (image.size() < 2 || image[0] != 'M' || image[1] != 'Z' || ImageU32(image, pe) != 0x00004550) return;
  uint64_t optional = pe + 24;
  if (optional + 2 > image.size()) return;
  uint16_t magic = static_cast<uint16_t>(image[optional] | image[optional + 1] << 8);
  uint64_t directories = optional + (magic == 0x20B ? 112 : 96);
  uint32_t count = ImageU32(image, directories - 4);
  if ((magic != 0x10B && magic != 0x20B) || count <= 4) return;
  uint64_t entry = directories + 4 * 8;  // the certificate table
  uint64_t offset = ImageU32(image, entry), size = ImageU32(image, entry + 4);
  if (offset == 0 || size == 0 || entry + 8 > image.size() || offset + size > image.size()) return;
  // Only a table at the end (up to its eight-byte padding) is the program's own.
  if (image.size() - (offset + size) >= 8) return;
  image.resize(offset);
  pw::Set32(image, entry, 0);
  pw::Set32(image, entry + 4, 0);
}

// The uninstaller's data of a language whose texts differ from the first
// language's: its FileList names this copy as the uninstaller item's data, so
// that the setup writes the section of the language it installs in.
struct LanguageUninstaller {
  int copy = -1;  // index into the copies; -1: the first language's data
};

bool PackLanguageUninstallers(const BuildPlan& plan, size_t uninstaller, std::vector<LanguageUninstaller>* of,
                              std::vector<PackedFile>* copies, std::string* error) {
  of->assign(plan.languages.size(), LanguageUninstaller());
  if (uninstaller >= plan.files.size()) return true;
  // LZMA is only ever a block's, and the uninstaller item never is in one.
  pw::Packing packing = plan.files[uninstaller].packing;
  if (packing == pw::Packing::kLzma) packing = pw::Packing::kZlib;
  for (size_t l = 1; l < plan.languages.size() && l < plan.uninstaller_texts.size(); ++l) {
    const std::vector<std::string>& texts = plan.uninstaller_texts[l];
    if (texts == plan.uninstaller.texts) continue;
    for (size_t k = 1; k < l && (*of)[l].copy < 0; ++k)
      if ((*of)[k].copy >= 0 && plan.uninstaller_texts[k] == texts) (*of)[l].copy = (*of)[k].copy;
    if ((*of)[l].copy >= 0) continue;
    pw::UninstallSectionInput section = plan.uninstaller;
    section.texts = texts;
    pw::Bytes content = pw::BuildUninstallerData(section);
    PackedFile p;
    p.checksum = pw::Checksum(content);
    tarnix::Sha256 hash;
    hash.Update(content.data(), content.size());
    hash.Finish(p.digest.data());
    p.size = static_cast<uint32_t>(content.size());
    p.packed = PackFileContent(packing, content);
    if (p.packed.empty()) return *error = "could not pack the uninstaller's data of language " + std::to_string(l + 1), false;
    (*of)[l].copy = static_cast<int>(copies->size());
    copies->push_back(std::move(p));
  }
  return true;
}

// The folders a build makes for its output; unless the build succeeds they
// go again, deepest first, and only while empty (rmdir leaves any other).
class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    if (!keep_)
      for (auto f = made_.rbegin(); f != made_.rend(); ++f) rmdir(f->c_str());
  }
  void Make(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path f = folder; !f.empty() && !fs::exists(fs::symlink_status(f, ec)); f = f.parent_path()) {
      missing.push_back(f);
      if (f == f.parent_path()) break;
    }
    for (auto f = missing.rbegin(); f != missing.rend(); ++f)
      if (fs::create_directory(*f, ec)) made_.push_back(f->string());
  }
  void Keep() { keep_ = true; }

 private:
  std::vector<std::string> made_;
  bool keep_ = false;
};

}  // namespace

bool BuildSetup(const BuildPlan& plan, const BuildOptions& options, BuildResult* result, std::string* error) {
  pw::Bytes image;
  std::string why;
  if (!ReadRegularFile(options.stub_path, 0xFFFFFFFFull, &image, &why))
    return *error = "cannot read the setup program " + options.stub_path, false;
  // Appended to anything else, the Package would make a setup that Windows
  // refuses to start.
  if (image.size() < 2 || image[0] != 'M' || image[1] != 'Z')
    return *error = "the setup program " + options.stub_path + " is not a Windows program", false;
  DropProgramSignature(image);
  if (plan.user_scope && !AskNoElevation(image))
    return *error = "the setup program " + options.stub_path + " has no execution level in its manifest to change", false;

  std::vector<int> block_of;
  std::vector<SolidBlockPlan> blocks = PlanBlocks(plan, IncompressibleFiles(plan, BuildThreads(options)), &block_of);
  std::vector<PackedFile> packed = PackAll(plan, options, blocks, block_of);
  for (const SolidBlockPlan& b : blocks)
    if (!b.error.empty()) return *error = b.error, false;
  // A file alone in its block that LZMA does not make smaller is stored as
  // a file of its own (zlib's stored blocks): no block, no copy in memory.
  for (SolidBlockPlan& b : blocks) {
    if (b.files.size() != 1 || b.packed.size() - 1 < b.input) continue;
    size_t i = b.files[0];
    pw::Bytes content;
    if (!LoadContent(plan.files[i], plan, &content, error)) return false;
    if (content.size() != packed[i].size || pw::Checksum(content) != packed[i].checksum)
      return *error = plan.files[i].item.strings[0] + " changed while the setup was built; build again", false;
    packed[i].packed = PackFileContent(pw::Packing::kZlib, content);
    if (packed[i].packed.empty()) return *error = "zlib could not pack " + plan.files[i].item.strings[0], false;
    block_of[i] = -1;
    b.files.clear();
  }
  // The blocks that stay, numbered in stream order.
  std::vector<int> block_number(blocks.size(), -1);
  struct WrittenBlock {
    uint32_t offset = 0, packed = 0, unpacked = 0;
  };
  std::vector<WrittenBlock> written_blocks;
  std::vector<uint32_t> offset_in_block(plan.files.size(), 0);
  std::vector<uint32_t> output_so_far(blocks.size(), 0);
  std::vector<pw::FileItemInput> items;
  size_t uninstaller = plan.files.size();
  for (size_t i = 0; i < plan.files.size(); ++i)
    if (plan.files[i].content.uninstaller && plan.files[i].has_data && block_of[i] < 0) uninstaller = i;
  std::vector<LanguageUninstaller> language_uninstaller;
  std::vector<PackedFile> uninstaller_copies;
  std::vector<uint32_t> copy_offsets;
  if (!PackLanguageUninstallers(plan, uninstaller, &language_uninstaller, &uninstaller_copies, error)) return false;
  // u32 count, then a digest per item (zeros for items without data).
  pw::Bytes digests(4 + tarnix::kSha256Size * plan.files.size());
  for (int k = 0; k < 4; ++k) digests[k] = static_cast<uint8_t>(plan.files.size() >> (8 * k));
  pw::Bytes stream;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& f = plan.files[i];
    PackedFile& p = packed[i];
    if (!p.error.empty()) return *error = p.error, false;
    pw::FileItemInput item = f.item;
    if (f.has_data && block_of[i] >= 0) {
      size_t b = static_cast<size_t>(block_of[i]);
      if (block_number[b] < 0) {
        if (stream.size() + blocks[b].packed.size() > 0xFFFFFFFFull) return *error = "the files come to more than 4 GiB packed", false;
        block_number[b] = static_cast<int>(written_blocks.size());
        written_blocks.push_back({static_cast<uint32_t>(stream.size()), static_cast<uint32_t>(blocks[b].packed.size()),
                                  static_cast<uint32_t>(blocks[b].input)});
        pw::Bytes& packed_block = blocks[b].packed;
        for (size_t k : blocks[b].files)
          if (plan.files[k].corrupt_data)
            for (size_t c = packed_block.size() / 2; c < packed_block.size() / 2 + 16 && c < packed_block.size(); ++c)
              packed_block[c] ^= 0x5A;
        stream.insert(stream.end(), packed_block.begin(), packed_block.end());
        pw::Bytes().swap(blocks[b].packed);
      }
      const WrittenBlock& w = written_blocks[static_cast<size_t>(block_number[b])];
      item.checksum = p.checksum;
      std::copy(p.digest.begin(), p.digest.end(), digests.begin() + 4 + tarnix::kSha256Size * i);
      item.size = p.size;
      item.data_offset = w.offset;
      item.packed_size = w.packed;
      offset_in_block[i] = output_so_far[b];
      output_so_far[b] += p.size;
      result->content_bytes += p.size;
    } else if (f.has_data) {
      if (f.corrupt_data)
        for (size_t k = p.packed.size() / 2; k < p.packed.size() / 2 + 16 && k < p.packed.size(); ++k) p.packed[k] ^= 0x5A;
      if (stream.size() + p.packed.size() > 0xFFFFFFFFull) return *error = "the files come to more than 4 GiB packed", false;
      item.checksum = p.checksum;
      std::copy(p.digest.begin(), p.digest.end(), digests.begin() + 4 + tarnix::kSha256Size * i);
      item.size = p.size;
      item.data_offset = static_cast<uint32_t>(stream.size());
      item.packed_size = static_cast<uint32_t>(p.packed.size());
      stream.insert(stream.end(), p.packed.begin(), p.packed.end());
      pw::Bytes().swap(p.packed);
      result->content_bytes += p.size;
      // The other languages' uninstaller data right after the first's.
      if (i == uninstaller)
        for (const PackedFile& copy : uninstaller_copies) {
          copy_offsets.push_back(static_cast<uint32_t>(stream.size()));
          stream.insert(stream.end(), copy.packed.begin(), copy.packed.end());
        }
    }
    if (f.bad_checksum) item.checksum ^= 1;
    if (f.declared_size) item.size = *f.declared_size;
    items.push_back(std::move(item));
  }
  result->packed_bytes = stream.size();
  result->files = items.size();
  result->blocks = written_blocks.size();

  // The solid-block map: the blocks, then every item's place.
  pw::Bytes map;
  if (!written_blocks.empty()) {
    pw::Put32(map, static_cast<uint32_t>(written_blocks.size()));
    for (const WrittenBlock& w : written_blocks) {
      pw::Put32(map, w.offset);
      pw::Put32(map, w.packed);
      pw::Put32(map, w.unpacked);
    }
    pw::Put32(map, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < plan.files.size(); ++i) {
      bool in_block = plan.files[i].has_data && block_of[i] >= 0;
      pw::Put32(map, in_block ? static_cast<uint32_t>(block_number[static_cast<size_t>(block_of[i])] + 1) : 0);
      pw::Put32(map, in_block ? offset_in_block[i] : 0);
    }
  }

  std::vector<pw::Chunk> chunks = plan.chunks;
  // The uninstaller of an installation for the current user removes that
  // user's entry, shortcuts and values: elevated by an administrator's
  // account it would look into that account's profile, and a user without
  // the rights could not remove the product at all.
  if (plan.user_scope)
    for (pw::Chunk& c : chunks)
      if (c.id == 5183) AskNoElevation(c.content);
  pw::Bytes file_list = pw::BuildFileList(items);
  for (size_t l = 0; l < plan.languages.size(); ++l) {
    chunks.push_back({5182, pw::BuildLanguageBlock(plan.languages[l]), pw::Packing::kZlib});
    if (l < plan.registry_lists.size() && !plan.registry_lists[l].empty())
      chunks.push_back({5189, plan.registry_lists[l], pw::Packing::kStored});
    int copy = language_uninstaller.empty() ? -1 : language_uninstaller[l].copy;
    if (copy < 0) {
      chunks.push_back({5178, file_list, plan.list_packing});
    } else {
      // The same list, its uninstaller item naming this language's data.
      const PackedFile& c = uninstaller_copies[static_cast<size_t>(copy)];
      std::vector<pw::FileItemInput> own = items;
      pw::FileItemInput& it = own[uninstaller];
      it.checksum = c.checksum ^ (plan.files[uninstaller].bad_checksum ? 1u : 0u);
      it.size = c.size;
      it.data_offset = copy_offsets[static_cast<size_t>(copy)];
      it.packed_size = static_cast<uint32_t>(c.packed.size());
      chunks.push_back({5178, pw::BuildFileList(own), plan.list_packing});
    }
    if (!map.empty()) chunks.push_back({kSolidMapChunk, map, pw::Packing::kZlib});
    // The digests go into the setup file, which the signature covers.
    if (plan.item_digests) {
      pw::Bytes own = digests;
      if (copy >= 0) {
        const PackedFile& c = uninstaller_copies[static_cast<size_t>(copy)];
        std::copy(c.digest.begin(), c.digest.end(), own.begin() + 4 + tarnix::kSha256Size * uninstaller);
      }
      chunks.push_back({6110, std::move(own), pw::Packing::kZlib});
    }
  }

  // The setup refuses a chunk above 64 MiB as damaged.
  for (const pw::Chunk& c : chunks)
    if (c.content.size() > kLargestChunk)
      return *error = "chunk " + std::to_string(c.id) + " comes to " + std::to_string(c.content.size()) +
                      " bytes; a setup reads at most 64 MiB in one (an uninstaller program, a picture, or the file "
                      "list of too many files)", false;

  std::vector<uint32_t> cuts = plan.segment_sizes;
  if (plan.volume_size && cuts.empty()) {
    // Every file holds at most volume_size bytes: the setup file its
    // program, chunks and the file data head, a volume its count.
    size_t head = image.size() + 6 + 12;
    for (const pw::Chunk& c : chunks) {
      pw::Bytes e;
      if (!pw::EncodeChunk(c, &e)) return *error = "chunk " + std::to_string(c.id) + " could not be packed", false;
      head += e.size();
    }
    if (head >= plan.volume_size)
      return *error = "the volume size is smaller than the setup program and its settings (" +
                      std::to_string(head) + " bytes)", false;
    uint64_t left = stream.size();
    uint64_t first = plan.volume_size - head;
    cuts.push_back(static_cast<uint32_t>(std::min<uint64_t>(first, left)));
    left -= cuts.back();
    while (left > 0) {
      cuts.push_back(static_cast<uint32_t>(std::min<uint64_t>(plan.volume_size - 4, left)));
      left -= cuts.back();
    }
  }
  pw::SetupFiles files;
  uint16_t failed_chunk = 0;
  if (!pw::Assemble(image, chunks, stream, cuts, &files, &failed_chunk))
    return *error = "chunk " + std::to_string(failed_chunk) + " could not be packed", false;
  pw::Bytes().swap(stream);

  std::string setup_path = (fs::path(options.output_dir) / plan.output_name).string();
  std::vector<OutputFile> outputs = {{setup_path, &files.setup}};
  for (size_t k = 0; k < files.volumes.size(); ++k) outputs.push_back({VolumePath(setup_path, k + 1), &files.volumes[k]});
  // The setup file or a volume that is also a source: the earlier setup
  // would be packed into the new one, or a source replaced by the setup.
  for (const auto& [path, bytes] : outputs) {
    SourceStamp there, source;
    if (!TakeStamp(path, &there)) continue;
    for (const PlannedFile& f : plan.files)
      if (f.content.path && TakeStamp(*f.content.path, &source) && source.device == there.device &&
          source.inode == there.inode)
        return *error = *f.content.path + " is a source of the setup and also the file " + path +
                        " it would write; choose another output folder or name", false;
  }
  // Files that stay on the source medium go beside the setup, under the name
  // the setup looks for.
  std::vector<pw::Bytes> beside;
  beside.reserve(plan.files.size());
  std::error_code ec;
  // Declared first, so that a signal goes on only once the folders are gone.
  StopOnSignal stop;
  MadeFolders made;
  for (const PlannedFile& f : plan.files) {
    if (!(f.item.flags & 0x100) || f.item.flags & 0x200 || !f.content.path) continue;
    beside.emplace_back();
    if (!ReadSource(f.content, &beside.back(), error)) return false;
    std::string relative = f.item.strings[0];
    std::replace(relative.begin(), relative.end(), '\\', '/');
    fs::path target = fs::path(options.output_dir) / relative;
    made.Make(target.parent_path());
    outputs.push_back({target.string(), &beside.back()});
  }
  made.Make(options.output_dir.empty() ? "." : options.output_dir);
  // Volumes of an earlier build with more volumes would mislead: they go
  // with the earlier set, or stay with it when the new one fails.
  std::vector<std::string> stale;
  for (size_t k = files.volumes.size() + 1; fs::exists(fs::symlink_status(VolumePath(setup_path, k), ec)); ++k)
    stale.push_back(VolumePath(setup_path, k));
  if (!WriteOutputSet(outputs, stale, options.finish_setup, &result->warnings, error)) return false;
  made.Keep();
  result->setup_path = setup_path;
  for (size_t k = 0; k < files.volumes.size(); ++k) result->volume_paths.push_back(outputs[k + 1].path);
  return true;
}

}  // namespace tarnix_pack
