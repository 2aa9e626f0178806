// Reads a setup manifest (TOML) into a BuildPlan. The manifest speaks in
// words: pages by name, destinations and file options as words, shortcuts
// and launches as small tables; everything left out takes a sensible
// default (the default theme, English texts, the install folder under
// Program Files). See README.md for the reference.
#pragma once

#include <string>

#include "tarnix_pack/build_plan.h"
#include "tarnix_pack/diagnostics.h"

namespace tarnix_pack {

struct ManifestOptions {
  // The uninstaller program used when the manifest names none; empty: the
  // setup gets no uninstaller unless the manifest gives one.
  std::string default_uninstaller;
};

// Fills *plan; on the first error returns false with the message in diag.
// Relative paths in the manifest count from the manifest's folder.
bool ReadManifest(const std::string& path, const ManifestOptions& options, BuildPlan* plan, Diagnostics& diag);

}  // namespace tarnix_pack
