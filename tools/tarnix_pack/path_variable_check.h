// Path variables in manifest texts: the setup replaces a '#'-delimited name it
// does not know by nothing ("#Bogus#\x" becomes "\x"), so the builder refuses
// such a name rather than let the setup write somewhere else.
#pragma once

#include <string>

namespace tarnix_pack {

// The first '#'-delimited name of text that is no path variable, scanned as
// the setup scans it; "" when there is none.
std::string UnknownPathVariable(const std::string& text);

// "WHAT 'text' holds '#Bogus#', which is no path variable (did you mean ...?);
// the path variables are #Windows#, ..." or "" when every name is known.
std::string RefusedPathVariable(const std::string& what, const std::string& text);

// The same for a default install folder, which may also be "#parent#" as a
// whole (the folder above the one the registry or INI file names).
std::string RefusedDefaultFolder(const std::string& folder);

// The same for the targets of the links of a text shown on a page
// ("<link=#InstallDir#\\notes.txt>"), which the setup expands when one is
// clicked: "the link target '...' holds ..." or "".
std::string RefusedLinkTarget(const std::string& text);

}  // namespace tarnix_pack
