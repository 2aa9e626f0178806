// `tarnix-pack inspect` and `tarnix-pack verify`: what a finished setup holds,
// and whether every item in it and its volumes decodes to what its record says.
#pragma once

#include <cstdio>
#include <string>

namespace tarnix_pack {

// Prints chunks, languages, page sequences, settings and the file list;
// 0, or 1 when the setup cannot be read.
int InspectSetup(const std::string& path, bool json, FILE* out);
// Decodes every item; 0 when all are sound, 1 on the first bad item (named
// with its volume on `err`).
int VerifySetup(const std::string& path, FILE* out, FILE* err);

}  // namespace tarnix_pack
