// Writes Packages: the chunks, their stored and packed bodies, the file data
// and volume files, and appends the result to a program image. Used by the
// tests to make setup files; written from the byte tables, not from the
// reader's code, so that the two cannot share a mistake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace package_writer {

using Bytes = std::vector<uint8_t>;

enum class Packing { kStored, kZlib, kBzip2, kLzma };

// Little-endian appends.
void Put16(Bytes& out, uint16_t v);
void Put32(Bytes& out, uint32_t v);
void PutText(Bytes& out, const std::string& text);  // with its terminator
void Set32(Bytes& out, size_t at, uint32_t v);

uint32_t Checksum(const Bytes& content);
// A packed stream: the method byte (1 zlib, 2 bzip2, 3 LZMA) and the compressed bytes.
// False when the compressor fails: out of memory, an input too large for
// the method, or more than `room` bytes of output. The form that returns
// the bytes aborts on a failure (for the tests' own setups).
bool PackStream(Packing packing, const Bytes& content, Bytes* out, size_t room = SIZE_MAX);
Bytes PackStream(Packing packing, const Bytes& content);
// bzip2 counts its input and output in an unsigned: this much input, with
// the room its output may take, still fits.
constexpr uint64_t kLargestBzip2Input = (0xFFFFFFFFull - 600) / 101 * 100;

// Raw LZMA: five property bytes, then the stream with its end marker. The
// dictionary is at most `dictionary` (0: the level's), and no larger than
// the data needs.
struct LzmaOptions {
  uint32_t level = 9;
  bool extreme = false;
  uint32_t dictionary = 0;
  uint32_t nice_length = 0;  // 0: the level's
  // Position bits: the level's 2 suits data in 4-byte steps. Programs, their
  // libraries and their debug data are mostly not: 0 packs 275 real DLLs
  // 0.25 % smaller each on its own and 0.4 % smaller in 32 MiB blocks.
  uint32_t position_bits = 0;
};
bool LzmaStream(const Bytes& content, const LzmaOptions& options, Bytes* out);
Bytes LzmaStream(const Bytes& content, const LzmaOptions& options);

struct Chunk {
  uint16_t id = 0;
  Bytes content;
  Packing packing = Packing::kStored;
};
// The chunk header and body as they stand in the file; false when its
// content cannot be packed.
bool EncodeChunk(const Chunk& chunk, Bytes* out);
Bytes EncodeChunk(const Chunk& chunk);

struct LanguageInput {
  uint16_t first_flags = 0;
  uint32_t second_flags = 0;
  // The language's Windows identifier (offset 6) and its own name (the text
  // at offset 14), by which a setup picks and lists its languages; older
  // setups read neither.
  uint16_t lang_id = 0;
  std::optional<std::string> language_name;
  // The code page of its texts (offset 34), for readers of the setup such
  // as inspect; the setup itself shows the texts as they are.
  uint16_t code_page = 0;
  std::optional<std::string> product_name;
  uint32_t root_index = 0;
  std::optional<std::string> registry_key;
  std::optional<std::string> registry_value;
  std::optional<std::string> default_folder;
  std::optional<std::string> ini_file;
  std::optional<std::string> ini_section;
  std::optional<std::string> ini_key;
  std::vector<uint8_t> page_sequence = {0, 3, 4, 5, 6};  // 0xFF is added
  // Text groups 0 to 9; a group without a value is absent.
  std::optional<std::vector<std::string>> groups[10];
};
Bytes BuildLanguageBlock(const LanguageInput& desc);

struct SettingsInput {
  uint32_t flags = 0;
  uint32_t background_colour = 0x00800000;
  uint32_t gradient_colour = 0;
  int32_t wizard_width = 480;
  int32_t wizard_height = 360;
  uint32_t second_flags = 0;
  // The dialog font, a 60-byte LOGFONTA; empty leaves the field zero.
  Bytes dialog_font;
  uint32_t button_bar_colour = 0xFFFFFFFF;
  int32_t button_bar_height = 40;
  // Number of the button bar's ControlRecords and the offset of the first,
  // from the start of the block (the records lie in the data area).
  uint32_t button_count = 0;
  uint32_t button_records = 0;
  // Raw bytes of the data area from offset 170 and the template offsets.
  Bytes data_area;
  uint32_t template_slots[11] = {};
};
Bytes BuildSettingsBlock(const SettingsInput& desc);
Bytes BuildBackgroundSettings(uint32_t shadow, uint32_t title, uint32_t alignment);

// The product details chunk (6120): layout 1, then tagged fields (1 version,
// 2 publisher, 3 about URL, 4 help URL, 5 icon below the install folder, 6
// options u32). Empty texts are left out; without any field, no chunk.
struct ProductDetailsInput {
  std::string version, publisher, about_url, help_url, icon;
  uint32_t options = 0;  // 0x1: refuse a downgrade
};
constexpr uint16_t kChunkProductDetails = 6120;
Bytes BuildProductDetails(const ProductDetailsInput& details);

struct FileItemInput {
  uint16_t status = 0;
  uint16_t icon_index = 0;
  uint32_t flags = 0;
  uint32_t destination = 0;
  uint32_t checksum = 0;
  uint32_t size = 0;
  uint32_t data_offset = 0;
  uint32_t packed_size = 0;
  uint32_t version_ms = 0, version_ls = 0, language_id = 0;  // with flags 0x2 or 0x4
  uint64_t times[3] = {};                                   // with flags 0x8
  std::vector<std::string> strings;
  // When set, overrides the computed record size (for broken layouts).
  std::optional<uint32_t> record_size;
};
Bytes BuildFileItem(const FileItemInput& item);
Bytes BuildFileList(const std::vector<FileItemInput>& items);

// The data stream of all files, later cut into the Package part and volumes.
class DataStream {
 public:
  // Packs content, appends it and fills the item's checksum, size, data
  // offset and packed size.
  void AddFile(FileItemInput& item, const Bytes& content, Packing packing);
  void AddRaw(const Bytes& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

struct SetupFiles {
  Bytes setup;                // program image, signature, chunks, file data
  std::vector<Bytes> volumes;  // volume 1, 2, ...
};

// Puts the program image, the signature, the chunks and the file data
// chunk together. segment_sizes cuts the stream: the first size stays in the
// setup file, each further one makes a volume; the last segment takes the
// rest. Without sizes all data stays in the setup file.
SetupFiles Assemble(const Bytes& image, const std::vector<Chunk>& chunks, const Bytes& stream,
                    const std::vector<uint32_t>& segment_sizes = {});
// The same; false, with the chunk's id, when a chunk cannot be packed.
bool Assemble(const Bytes& image, const std::vector<Chunk>& chunks, const Bytes& stream,
              const std::vector<uint32_t>& segment_sizes, SetupFiles* files, uint16_t* failed_chunk);

// A stand-in program image for tests that only read the Package.
Bytes FillerImage(size_t size);

bool WriteFile(const std::string& path, const Bytes& bytes);
bool ReadFile(const std::string& path, Bytes* bytes);
// Writes setup and volumes next to each other (name.D01, ...).
bool WriteSetupFiles(const std::string& path, const SetupFiles& files);

}  // namespace package_writer
