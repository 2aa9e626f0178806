#include "package/item_digests.h"
#include "package/package_loader.h"

#include <cstring>

#include "package/choices_chunk.h"
#include "package/chunk_reader.h"
#include "package/file_list.h"
#include "package/data_reader.h"
#include "package/default_folder.h"
#include "package/read_ahead.h"
#include "package/solid_blocks.h"
#include "package/language_texts.h"
#include "package/product_details.h"
#include "package/settings_block.h"
#include "common/install_log.h"
#include "common/path_names.h"
#include "common/system_entries.h"

namespace tarnix {

namespace {

constexpr int kReadFailure = 1;
constexpr int kOutOfMemory = 12;

// Walk state of one LoadPackage call.
struct Walk {
  int language = -1;
  int picture_countdown = -1;
  bool complete = false;
  int marker_language = 0;
  int error = 0;
  bool done = false;
};

bool TextFits(ByteView block, uint32_t offset) { return block.TextLength(offset) >= 0; }

bool CheckTextGroup(ByteView block, uint32_t offset) {
  uint16_t count = 0;
  if (!block.U16(offset, &count)) return false;
  size_t pos = offset + 2u;
  for (uint16_t i = 0; i < count; ++i) {
    ptrdiff_t n = block.TextLength(pos);
    if (n < 0) return false;
    pos += static_cast<size_t>(n) + 1;
  }
  return true;
}

bool CheckTitle(ByteView title) { return title.size > 0 && TextFits(title, 0); }

bool CheckPageImages(ByteView table) {
  uint32_t n = 0;
  if (!table.U32(0, &n) || n > (table.size - 4) / 4) return false;
  for (uint32_t k = 1; k <= n; ++k)
    if (table.U32Or0(4u * k) >= table.size) return false;
  return true;
}

bool CheckScreenList(ByteView list) {
  int32_t m = 0;
  if (!list.I32(0, &m)) return false;
  return m <= 0 || static_cast<uint64_t>(m) <= (list.size - 4) / 8;
}

// Resolves nothing in place: offsets stay relative to the block and are
// turned into addresses by the accessors. What the loader does change is the
// page sequence, which gains the closing page.
void AppendClosingPage(uint8_t* block) {
  for (uint32_t j = 0; j <= 10; ++j) {
    if (block[language::kPageSequence + j] == language::kSequenceEnd) {
      block[language::kPageSequence + j] = language::kClosingPage;
      block[language::kPageSequence + j + 1] = language::kSequenceEnd;
      return;
    }
  }
}

int LoadLanguage(SetupState& state, FileHandle* file, const ChunkHeader& h, Walk& walk) {
  if (walk.language + 1 >= kMaxLanguages) return kReadFailure;
  LanguageSlots& slots = state.package.languages[++walk.language];
  state.package.language_count = walk.language + 1;
  if (int r = LoadChunkBody(state, file, h, &slots.block, nullptr); r != 0) return r;
  if (!CheckLanguageBlock(slots.block.view())) return kReadFailure;
  if (!slots.folder.Alloc(kPathCapacity)) return kOutOfMemory;
  ComputeDefaultFolder(state, slots.block.view());
  CopyText(slots.folder.text(), kPathCapacity, state.install_folder);
  AppendClosingPage(slots.block.data());
  return 0;
}

void ReadFileData(SetupState& state, FileHandle file, Walk& walk) {
  int64_t pos = GetFilePos(file);
  uint8_t raw[4];
  if (pos < 0 || ReadExact(file, raw, 4) != 0) {
    walk.error = kReadFailure;
    return;
  }
  uint32_t s0 = GetU32(raw);
  DataStreamState& s = state.stream;
  s.data_position = static_cast<uint32_t>(pos);
  s.segment_size = s.segment_remaining = s0;
  s.segment_base = 0;
  int64_t length = GetFileLength(file);
  uint64_t end_of_count = static_cast<uint64_t>(pos) + 4;
  if (state.switches.after_restart != 0) {
    if (static_cast<uint64_t>(length) == end_of_count) walk.complete = true;
  } else if (end_of_count + s0 <= static_cast<uint64_t>(length)) {
    walk.complete = true;
  }
}

int ReadPreviewMarker(SetupState& state, FileHandle file, const ChunkHeader& h, Walk& walk) {
  uint8_t raw[kPreviewMarkerSize];
  if (h.length < kPreviewMarkerSize || ReadExact(file, raw, sizeof raw) != 0) return kReadFailure;
  state.package.preview_mode = true;
  state.package.single_page = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
  walk.marker_language = raw[2] | (raw[3] << 8);
  walk.complete = true;
  return 0;
}

int ReadScreenList(SetupState& state, FileHandle* file, const ChunkHeader& h, Walk& walk) {
  MemSlot list;
  if (int r = LoadChunkBody(state, file, h, &list, nullptr); r != 0) return r;
  if (!CheckScreenList(list.view())) return kReadFailure;
  int cx = 0, cy = 0;
  if (state.host) state.host->ScreenSize(&cx, &cy);
  walk.picture_countdown = ChooseScreenEntry(list.view(), cx, cy);
  return 0;
}

// Loads a chunk into slot and checks it; a failed check empties the slot.
int LoadChecked(SetupState& state, FileHandle* file, const ChunkHeader& h, MemSlot* slot,
                bool (*check)(ByteView)) {
  if (int r = LoadChunkBody(state, file, h, slot, nullptr); r != 0) return r;
  if (check && !check(slot->view())) {
    slot->Free();
    return kReadFailure;
  }
  return 0;
}

bool CheckBackgroundSettings(ByteView b) { return b.size >= background::kSize; }

// The map follows its language's FileList and must count the same items.
int LoadSolidBlocks(SetupState& state, FileHandle* file, const ChunkHeader& h, Walk& walk) {
  if (walk.language < 0) return kReadFailure;
  LanguageSlots& slots = state.package.languages[walk.language];
  if (slots.file_list.size() < 4) return kReadFailure;
  if (int r = LoadChecked(state, file, h, &slots.solid_blocks, nullptr); r != 0) return r;
  if (!CheckSolidMap(slots.solid_blocks.view(), GetU32(slots.file_list.data()))) {
    slots.solid_blocks.Free();
    return kReadFailure;
  }
  return 0;
}

bool CheckProductDetails(ByteView b) {
  ProductDetails details;
  return ReadProductDetails(b, &details);
}

// Refuses a name that leads out of its folder or that the uninstaller would
// refuse: the log names the record, a message the name.
// language < 0: the Start-menu folder.
bool RefuseName(SetupState& state, int language, long index, int string, const char* text) {
  LogLine line(state, "package");
  if (language < 0)
    line.Text("Start-menu folder");
  else
    line.Text("item ").Number(index).Text(" of language ").Number(language).Text(", string ").Number(string);
  line.Text(": ").Quoted(text).Text(" is no plain name below its folder: refused");
  char message[kLongPathCapacity];
  CopyText(message, sizeof message, "This setup is damaged: it names \"");
  AppendText(message, sizeof message, text);
  AppendText(message, sizeof message, "\", which is not a valid file or folder name. Nothing was installed.");
  ShowMessage(state, message, kMbNotice);
  return false;
}

// Every name a file list or the Start-menu folder gives stays below its
// folder and is one the uninstaller accepts; else nothing is installed.
bool NamesArePlain(SetupState& state) {
  const char* group = state.choices ? state.choices->catalog.start_menu_folder : nullptr;
  if (group && *group && !ArePlainComponents(group, std::strlen(group)))
    return RefuseName(state, -1, 0, 0, group);
  for (int l = 0; l < state.package.language_count; ++l) {
    FileItem it;
    int string = 0;
    long i = FirstRefusedItem(state.package.languages[l].file_list.view(), &it, &string);
    if (i >= 0) return RefuseName(state, l, i, string, FileItemString(it, string));
  }
  return true;
}

// Acts on one chunk; returns the error code (0 = none).
int ActOnChunk(SetupState& state, FileHandle* file, const ChunkHeader& h, Walk& walk) {
  PackageState& p = state.package;
  const bool after_restart = state.switches.after_restart != 0;
  switch (h.id) {
    case kChunkSettings:
      return LoadChecked(state, file, h, &p.settings, CheckSettingsBlock);
    case kChunkPageImages:
      return after_restart ? 0 : LoadChecked(state, file, h, &p.page_images, CheckPageImages);
    case kChunkBackgroundPicture:
      if (after_restart) return 0;
      if (walk.picture_countdown == 0) {
        walk.picture_countdown = -1;
        return LoadChecked(state, file, h, &p.background_picture, nullptr);
      }
      --walk.picture_countdown;
      return 0;
    case kChunkTitle:
      // A title that does not end in its chunk is no title: the window
      // shows none, as without the chunk.
      if (int r = LoadChecked(state, file, h, &p.title, nullptr); r != 0) return r;
      if (!CheckTitle(p.title.view())) p.title.Free();
      return 0;
    case kChunkFileList:
      if (walk.language < 0) return kReadFailure;
      return LoadChecked(state, file, h, &p.languages[walk.language].file_list, CheckFileList);
    case kChunkPreviewMarker:
      return ReadPreviewMarker(state, *file, h, walk);
    case kChunkBackgroundSettings:
      return LoadChecked(state, file, h, &p.background_settings, CheckBackgroundSettings);
    case kChunkLanguage:
      return LoadLanguage(state, file, h, walk);
    case kChunkUninstaller:
      return LoadChecked(state, file, h, &p.uninstaller_image, nullptr);
    case kChunkScreenList:
      return after_restart ? 0 : ReadScreenList(state, file, h, walk);
    case kChunkRegistryList:
      if (walk.language < 0) return kReadFailure;
      return LoadChecked(state, file, h, &p.languages[walk.language].registry_list, nullptr);
    case kChunkSolidBlocks:
      return LoadSolidBlocks(state, file, h, walk);
    case kChunkItemDigests:
      if (walk.language < 0) return kReadFailure;
      return LoadChecked(state, file, h, &p.languages[walk.language].item_digests, CheckItemDigests);
    case kChunkProductDetails:
      return LoadChecked(state, file, h, &p.product_details, CheckProductDetails);
    case system_entry::kChunk:
      return after_restart ? 0 : LoadChecked(state, file, h, &p.system_entries, CheckSystemEntries);
    case kChunkChoices: {
      if (state.choices == nullptr) return 0;  // a program that offers no choices
      ChoiceState& c = *state.choices;
      if (int r = LoadChunkBody(state, file, h, &c.chunk, nullptr); r != 0) return r;
      return ReadChoicesChunk(c.chunk.view(), &c.catalog) ? 0 : kReadFailure;
    }
    case kChunkFileData:
      ReadFileData(state, *file, walk);
      walk.done = true;
      return walk.error;
    default:
      return 0;
  }
}

}  // namespace

long FindSignature(const uint8_t* window, size_t size) {
  ByteView v{window, size};
  for (size_t p = kLocatorFirstPosition; v.Has(p, kSignatureSize); ++p) {
    if (v.U16Or0(p) == kSignatureWord && v.U32Or0(p + 2) == kSignatureLong) return static_cast<long>(p);
  }
  return -1;
}

bool LocatePackage(SetupState& state, FileHandle file) {
  MemSlot& window = state.package.locator_window;
  if (!window.Alloc(kLocatorLength + 8)) return false;
  int64_t length = GetFileLength(file);
  if (length <= static_cast<int64_t>(kLocatorStart)) return false;
  size_t want = static_cast<size_t>(length - kLocatorStart);
  if (want > kLocatorLength) want = kLocatorLength;
  if (SeekFromStart(file, kLocatorStart) < 0 || ReadExact(file, window.data(), want) != 0)
    return false;
  long p = FindSignature(window.data(), want);
  if (p < 0) return false;
  state.package.first_chunk_offset = kLocatorStart + static_cast<uint32_t>(p) + kSignatureSize;
  return true;
}

int ChooseScreenEntry(ByteView list, int cx, int cy) {
  int32_t m = 0;
  if (!list.I32(0, &m) || m <= 0) return -1;
  int chosen = -1;
  int32_t bw = 0, bh = 0;
  for (int32_t j = 0; j < m; ++j) {
    int32_t w = 0, h = 0;
    if (!list.I32(4 + 8u * j, &w) || !list.I32(8 + 8u * j, &h)) break;
    bool take;
    if (w == cx && h == cy) return j;
    if (chosen < 0) take = true;
    else if (w < cx && h < cy) take = w > bw && h > bh;
    else take = (w < bw && h < bh) || (bw < cx && bh < cy);
    if (take) {
      chosen = j;
      bw = w;
      bh = h;
    }
  }
  return chosen;
}

const char* LanguageField(ByteView block, uint32_t field) {
  uint32_t offset = 0;
  if (!block.U32(field, &offset) || offset == 0 || block.TextLength(offset) < 0) return nullptr;
  return block.TextAt(offset);
}

bool CheckLanguageBlock(ByteView block) {
  if (block.size < language::kHeadSize) return false;
  for (uint32_t field : language::kTextFields) {
    uint32_t offset = block.U32Or0(field);
    if (offset != 0 && !TextFits(block, offset)) return false;
  }
  for (int g = 0; g < language::kGroupCount; ++g) {
    uint32_t offset = block.U32Or0(language::kTextGroups + 4u * g);
    if (offset != 0 && !CheckTextGroup(block, offset)) return false;
  }
  return true;
}

bool CheckSettingsBlock(ByteView block) {
  if (block.size < settings::kHeadSize) return false;
  for (int t = 0; t < settings::kBuiltInSlot; ++t) {
    uint32_t offset = block.U32Or0(settings::kTemplateSlots + 4u * t);
    if (offset == 0) continue;
    if (offset >= block.size ||
        !CheckPageTemplate(ByteView{block.data + offset, block.size - offset}))
      return false;
  }
  uint32_t buttons = block.U32Or0(settings::kButtonCount);
  uint32_t first = block.U32Or0(settings::kButtonRecords);
  return buttons == 0 ||
         (first < block.size && (block.size - first) / page_template::kControlRecordSize >= buttons);
}

ByteView CurrentLanguageBlock(const SetupState& state) {
  return ByteView{state.current_block, state.current_block_size};
}
uint16_t LanguageFirstFlags(const SetupState& state) {
  return CurrentLanguageBlock(state).U16Or0(language::kFirstFlags);
}
uint32_t LanguageSecondFlags(const SetupState& state) {
  return CurrentLanguageBlock(state).U32Or0(language::kSecondFlags);
}

void SelectLanguage(SetupState& state, int index) {
  PackageState& p = state.package;
  if (index < 0 || index >= p.language_count) index = 0;
  if (state.current_language >= 0 && !p.languages[state.current_language].folder.empty())
    CopyText(p.languages[state.current_language].folder.text(), kPathCapacity, state.install_folder);
  LanguageSlots& slots = p.languages[index];
  state.current_language = index;
  state.current_block = slots.block.data();
  state.current_block_size = slots.block.size();
  if (!slots.file_list.empty()) {
    state.item_count = GetU32(slots.file_list.data());
    state.current_items = slots.file_list.data() + 4;
    state.current_items_size = slots.file_list.size() - 4;
  } else {
    state.item_count = 0;
    state.current_items = nullptr;
    state.current_items_size = 0;
  }
  if (!slots.folder.empty()) CopyText(state.install_folder, kPathCapacity, slots.folder.text());
}

bool LoadPackage(SetupState& state) {
  state.package.unreadable = false;
  CopyText(state.data_file_path, sizeof state.data_file_path, state.setup_path);
  UniqueFile file(OpenExistingFile(state.data_file_path, OpenMode::kRead));
  if (!file.valid()) return false;
  if (!LocatePackage(state, file.get()) ||
      SeekFromStart(file.get(), state.package.first_chunk_offset) < 0) {
    FreePackage(state);
    return false;
  }
  state.package.unreadable = true;
  Walk walk;
  FileHandle handle = file.get();
  while (walk.error == 0 && !walk.done) {
    int64_t at = GetFilePos(handle);
    ChunkHeader h;
    if (at < 0 || !ReadChunkHeader(handle, &h)) {
      walk.error = kReadFailure;
      break;
    }
    // A flag chunk says everything by being there.
    if (h.id == kChunkAskLanguage) state.package.ask_language = true;
    if (h.length == 0 && h.id != kChunkFileData) continue;
    int64_t next = at + kChunkHeaderSize + static_cast<int64_t>(h.length);
    walk.error = ActOnChunk(state, &handle, h, walk);
    if (walk.error == 0 && !walk.done && SeekFromStart(handle, next) < 0) walk.error = kReadFailure;
  }
  file.reset();
  // Every later part relies on a LanguageBlock being current.
  if (walk.error == 0 && walk.language < 0) walk.error = kReadFailure;
  if (walk.error != 0) {
    FreePackage(state);
    return false;
  }
  state.package.language_count = walk.language + 1;
  state.package.loaded = true;
  SelectLanguage(state, walk.marker_language);
  state.package.unreadable = false;
  if (!NamesArePlain(state)) {
    FreePackage(state);
    return false;
  }
  if (walk.complete) return true;
  const char* notice = GetText(state, group::kMessages, message::kIncompleteData);
  if (*notice != '\0') ShowMessage(state, notice, kMbNotice);
  FreePackage(state);
  return false;
}

void FreePackage(SetupState& state) {
  EndReadAhead(state);
  PackageState& p = state.package;
  p.locator_window.Free();
  p.settings.Free();
  p.page_images.Free();
  p.background_picture.Free();
  p.title.Free();
  p.background_settings.Free();
  p.uninstaller_image.Free();
  p.product_details.Free();
  p.system_entries.Free();
  for (LanguageSlots& l : p.languages) {
    l.block.Free();
    l.folder.Free();
    l.file_list.Free();
    l.registry_list.Free();
    l.solid_blocks.Free();
    l.item_digests.Free();
  }
  if (state.choices) {
    ClearChoicesCatalog(&state.choices->catalog);
    state.choices->chunk.Free();
  }
  p.language_count = 0;
  p.loaded = false;
  state.current_language = -1;
  state.current_block = nullptr;
  state.current_block_size = 0;
  state.current_items = nullptr;
  state.current_items_size = 0;
  state.item_count = 0;
}

}  // namespace tarnix
