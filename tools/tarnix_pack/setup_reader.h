// Reads a finished setup file the way the setup program will: finds the
// Package, walks and unpacks its chunks and the file lists, and reads file
// data from the data stream across the volume files. For `inspect` and
// `verify`; every length and offset is checked before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package_writer/package_writer.h"

namespace tarnix_pack {

namespace pw = package_writer;

struct SetupChunk {
  uint16_t id = 0;
  bool packed = false;
  uint8_t method = 0;     // 1 zlib, 2 bzip2, 3 LZMA, for packed chunks
  uint64_t offset = 0;    // of the chunk header in the file
  uint32_t length = 0;    // body bytes in the file
  uint32_t size = 0;      // unpacked
  // Kept for the last settings (5173) and system entries (6130) only; the
  // languages hold what they need of the others.
  pw::Bytes content;
};

struct SetupItem {
  uint16_t status = 0, icon_index = 0;
  uint32_t flags = 0, destination = 0, checksum = 0, size = 0, data_offset = 0, packed_size = 0;
  uint32_t version_ms = 0, version_ls = 0, language_id = 0;
  std::vector<std::string> strings;
  const std::string& Name() const;
  std::string String(size_t i) const { return i < strings.size() ? strings[i] : std::string(); }
};

// A solid block of the data stream (chunk 6100) and the places of items in it.
struct SetupBlock {
  uint32_t offset = 0, packed_size = 0, unpacked_size = 0;
};
struct SolidPlace {
  uint32_t block = 0;   // block number + 1; 0: a stream of its own
  uint32_t offset = 0;  // in the block's output
};

struct SetupLanguage {
  pw::Bytes block;
  std::vector<SetupItem> items;
  bool has_file_list = false;
  pw::Bytes solid_map;  // the solid-block map (6100) as read, or empty
  std::vector<SetupBlock> solid_blocks;
  std::vector<SolidPlace> places;  // one per item when there are blocks
  pw::Bytes digests;  // ItemDigests (6110) after the file list, or empty
};

// Reads a solid-block map for a list of item_count items; every place lies
// inside its block.
bool ParseSolidMap(const pw::Bytes& map, const std::vector<SetupItem>& items, SetupLanguage* language,
                   std::string* error);

struct SetupPackage {
  std::string path;
  uint64_t package_offset = 0;  // of the signature
  uint64_t data_position = 0;   // of the count S0
  uint32_t first_segment = 0;   // S0
  uint64_t file_size = 0;
  std::vector<SetupChunk> chunks;  // the file data chunk last, without content
  std::vector<SetupLanguage> languages;
};

// Unpacks a packed stream (method byte first) to exactly `size` bytes.
bool UnpackStream(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error);
// A raw LZMA stream (properties first, no method byte) to exactly `size` bytes.
bool UnpackLzma(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error);

bool ReadSetupPackage(const std::string& path, SetupPackage* package, std::string* error);
bool ParseFileList(const pw::Bytes& list, std::vector<SetupItem>* items, std::string* error);

// Text i of group g of a language block, or "".
std::string LanguageText(const pw::Bytes& block, int group, int index);
std::optional<std::string> LanguageField(const pw::Bytes& block, size_t field);
uint32_t Get32(const pw::Bytes& b, size_t at);  // 0 when out of range

// The data stream of a setup: its first segment in the setup file and the
// volume files beside it.
class DataStream {
 public:
  explicit DataStream(const SetupPackage& package);
  // Reads n bytes at a stream offset; false with *error naming the volume
  // that is missing or too short. *volume is the file that held the start.
  bool Read(uint64_t offset, uint32_t n, pw::Bytes* out, std::string* volume, std::string* error);
  // The files that hold the n bytes at offset, as "FILE" or "FIRST to LAST":
  // where bytes that fail a whole-item check may lie. Only files already
  // opened by a read are known.
  std::string FilesHolding(uint64_t offset, uint64_t n) const;

 private:
  struct Segment {
    std::string path;
    uint64_t base = 0;        // stream offset of its first byte
    uint64_t file_offset = 0; // of that byte in its file
    uint64_t size = 0;        // as its count says
    uint64_t present = 0;     // bytes the file really holds
  };
  bool OpenThrough(uint64_t end, std::string* error);
  const SetupPackage& package_;
  std::vector<Segment> segments_;
};

std::string VolumeFileName(const std::string& setup_path, size_t k);

}  // namespace tarnix_pack
