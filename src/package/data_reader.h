// The data reader: reads an ordinary file directly, or the data stream across
// the Package file and its volume files, and keeps the message queue moving.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/setup_state.h"

namespace tarnix {

constexpr int kPumpCadence = 4096;

// Result codes of SeekData.
constexpr int kSeekOk = 0;
constexpr int kSeekCancelled = 15;
constexpr int kSeekVolumeMissing = 18;

// The name of volume k of the Package file at path: the extension of the last
// path component replaced by ".D%2.2d", or the suffix appended.
void VolumeName(const char* package_path, int volume, char* out, size_t capacity);

// Reads n bytes from *input. Passing &state.stream.data_file reads the data
// stream and may move it on to the next volume. 0 when all n were read.
int ReadData(SetupState& state, FileHandle* input, void* buffer, size_t n);
// Positions the data file at a stream offset (forward only).
int SeekData(SetupState& state, uint32_t stream_offset);
// Closes the data file and opens the next volume; kNoFile when there is none.
FileHandle OpenNextVolume(SetupState& state);
// Ends a running installation: closes the data file and clears the flag.
void StopInstallation(SetupState& state);
// The user stops the run (after any question): the page ends with Cancel,
// the run counts as aborted, and an installation under way stops where it
// stands with InstallResult 15, whichever page or box the stop came from.
void StopByUser(SetupState& state);

}  // namespace tarnix
