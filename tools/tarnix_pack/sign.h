// Signs a finished setup with osslsigncode (Authenticode). The certificate
// table goes after the Package; the setup reads its Package by the counts in
// it, so the signature never looks like file data.
#pragma once

#include <string>

namespace tarnix_pack {

struct SignOptions {
  std::string certificate;    // a PKCS#12 file (.pfx)
  std::string password_file;  // its password in a file, or empty
  std::string description;    // shown by Windows as the program's name
};

// Signs path in place (through a temporary file); false with *error.
bool SignSetup(const std::string& path, const SignOptions& options, std::string* error);

}  // namespace tarnix_pack
