// SetupState: the one record of the run. Each subsystem keeps its values in a
// record of its own here; functions receive the state explicitly so that the
// portable parts can be tested with a state of the test's own.
#pragma once

#include <cstdint>

#include "common/change_journal.h"
#include "common/choice_state.h"
#include "common/file_ops.h"
#include "common/host.h"
#include "common/mem_slot.h"
#include "common/package_limits.h"
#include "common/text.h"

namespace tarnix {

// Switches of the command line.
// The first switch of the command line that was not understood.
enum class SwitchProblem : unsigned char {
  kNone,
  kUnknown,    // no switch of that name
  kMalformed,  // a known switch with an argument it does not take
  kStrayText,  // text that is no switch (the parsing ends there)
};

struct CommandLineState {
  int after_restart = 0;             // /B: language + 1 of an after-restart run
  bool relaunched_copy = false;      // /DEL
  bool force = false;                // /F
  bool launch_choice = true;         // cleared by /N
  bool continue_on_data_error = false;  // /R
  bool quiet = false;                // /Q: no windows, every question answered by default
  bool folder_given = false;         // /T, even with an empty path
  char install_folder[kPathCapacity] = {};  // /T: the folder instead of the default one
  char log_path[kPathCapacity] = {};        // /L: the installation log
  bool language_given = false;       // /LANG=: the language asked for
  bool language_is_id = false;       //   by its identifier, else by its index
  uint16_t language_value = 0;
  bool choices_given = false;        // /CHOICES=: the component and task masks of the run before a restart
  uint32_t chosen_components = 0, chosen_tasks = 0;
  SwitchProblem problem = SwitchProblem::kNone;
  char bad_switch[64] = {};  // the switch of the problem, cut to fit
};

class InstallLog;
class ReadAhead;

// The loaded chunks of one language.
struct LanguageSlots {
  MemSlot block;          // LanguageBlock
  MemSlot folder;         // default folder, later the folder last used
  MemSlot file_list;      // FileList, or empty
  MemSlot registry_list;  // RegistryList, or empty
  MemSlot solid_blocks;   // the FileList's solid-block map, or empty
  MemSlot item_digests;   // ItemDigests of the file list, or empty
};

// Where the data stream stands: the Package file, then the volume files.
struct DataStreamState {
  FileHandle data_file = kNoFile;
  int volume_number = 0;
  uint32_t data_position = 0;  // file offset of S0 in the Package file
  uint32_t segment_size = 0;
  uint32_t segment_remaining = 0;
  uint32_t segment_base = 0;
  uint32_t decoder_status = 0;
  int pump_countdown = 0;
  ReadAhead* read_ahead = nullptr;  // blocks and decoding workers of a running installation
};

struct PackageState {
  MemSlot locator_window;
  uint32_t first_chunk_offset = 0;
  MemSlot settings;
  MemSlot page_images;
  MemSlot background_picture;
  MemSlot title;
  MemSlot background_settings;
  MemSlot uninstaller_image;
  MemSlot product_details;  // chunk 6120, or empty
  MemSlot system_entries;  // registry values and environment entries, or empty
  LanguageSlots languages[kMaxLanguages];
  int language_count = 0;
  bool loaded = false;
  bool preview_mode = false;
  bool ask_language = false;  // chunk 6131: the user picks the language before the first page
  // The last load found a Package but failed before a language's texts,
  // which would have told the failure. Kept by FreePackage.
  bool unreadable = false;
  uint16_t single_page = kNormalSequence;
};

enum class RollbackOutcome : uint8_t { kNone, kComplete, kIncomplete };

struct SetupState;

// Where the installation stands between its steps.
struct InstallState {
  uint8_t* cursor = nullptr;   // the FileItem the next extraction step takes
  size_t cursor_available = 0;  // bytes from the cursor to the end of the list
  int extraction_index = -1;
  bool folder_approved = false;
  bool started = false;  // the checks before copying passed: the installation ran
  bool read_only_targets = false;
  bool own_shortcut_folders = false;  // the all-users folders could not be written
  uint8_t* screen_saver_item = nullptr;  // FileItem base, or none
  size_t screen_saver_available = 0;
  int run_once_counter = 0;  // shared by every RunOnce entry of the run
  uint32_t chosen_items = 0;  // the items of the chosen components, for the progress
  uint32_t items_done = 0;
  ChangeJournal journal;     // what the run changed, for a rollback and the uninstall data
  RollbackOutcome rollback = RollbackOutcome::kNone;  // after a failed or stopped run
  bool uninstaller_left = false;  // an incomplete one left the uninstaller, with its data
  // Give-back records of the version this run replaces: its section 4670's
  // records without their count, carried into the new uninstall data.
  MemSlot inherited_give_back;
  uint32_t inherited_give_back_count = 0;
  size_t inherited_give_back_used = 0;  // bytes of the slot the records fill
  // The same for its section 4680 (registry values and environment entries):
  // written before the run's own records, so that the removal undoes this
  // run's changes first and then that version's, down to what was there
  // before it.
  MemSlot inherited_system_changes;
  uint32_t inherited_system_change_count = 0;
  size_t inherited_system_changes_used = 0;
  MemSlot old_version_fonts;  // fonts of the version this run replaces: paths, each ended by a zero
  // Called by the finishing step once the installation has succeeded and can
  // no longer be rolled back, before the finish page: an upgrade removes what
  // the new version dropped there, so that a restart it needs is known there.
  void (*after_success)(SetupState& state, const void* context) = nullptr;
  const void* after_success_context = nullptr;
  // The installed version's folder, with its backslash, or none: the same
  // folder spelt otherwise takes this spelling, which its records have.
  const char* installed_folder = nullptr;
  // Shortcuts of the version this run replaces and of this run: paths, each
  // ended by a zero. One there before the run and not in it is another's.
  MemSlot own_links;
  size_t own_links_used = 0;
  // Section 4672's records of the version this run replaces, as above.
  MemSlot inherited_link_give_back;
  uint32_t inherited_link_give_back_count = 0;
  size_t inherited_link_give_back_used = 0;
  // The same for its section 4665 (the folders it made). Without that
  // section (data of an older build) no one knows which folders the
  // installed version made: this run records none either, so that the
  // uninstaller removes the empty ones as before.
  MemSlot inherited_made_folders;
  uint32_t inherited_made_folder_count = 0;
  size_t inherited_made_folders_used = 0;
  bool made_folders_unknown = false;
};

// Where the wizard stands.
struct WizardState {
  int page_type = -1;  // the page shown; -1 before and after the wizard
  int sequence_position = 0;
  uint32_t button_mask = 0;
  bool single_page = false;  // preview of one page
};

struct SetupState {
  Host* host = nullptr;
  InstallLog* log = nullptr;  // the /L log while it is open, else none

  // Run control.
  uint32_t platform_bit = 0x2000;
  bool nt = false;
  bool nt4 = false;
  int screen_width = 0;
  int screen_height = 0;
  CommandLineState switches;

  // Fixed path buffers.
  char setup_path[kPathCapacity] = {};
  char data_file_path[kPathCapacity] = {};
  char install_folder[kPathCapacity] = {};
  char scratch_path[kPathCapacity] = {};
  char message_argument[kPathCapacity] = {};
  char uninstaller_path[kPathCapacity] = {};
  char target_path[kLongPathCapacity] = {};

  // The Package and the selected language.
  PackageState package;
  int current_language = -1;
  const uint8_t* current_block = nullptr;  // LanguageBlock of the current language
  size_t current_block_size = 0;
  uint8_t* current_items = nullptr;  // first FileItem of the current language
  size_t current_items_size = 0;     // bytes from the first FileItem to the end of the list
  uint32_t item_count = 0;

  DataStreamState stream;

  // Components, tasks and the Start-menu folder: kept by the programs that
  // offer them (the setup, the harness); none in the others, which then
  // carry no room for them.
  ChoiceState* choices = nullptr;

  WizardState wizard;

  // The installation.
  InstallState install;
  int install_result = 0;
  int page_result = 0;
  bool aborted = false;
  bool installation_running = false;
  bool restart_pending = false;
};

}  // namespace tarnix
