// The one rule for names that the builder, the setup and the uninstaller
// share, and the reading of paths character by character. A name the
// builder writes, the setup installs and the uninstaller removes; a name one
// of them would refuse, none of them accepts.
#pragma once

#include <cstddef>

namespace tarnix {

// In a code page with double-byte characters (932, 936, 949, 950) the second
// byte of a character may be 0x5C or another separator, and is no separator.
// The setup and the uninstaller set the system's test of a first byte once
// at their start; without one every byte is a character.
using LeadByteTest = bool (*)(unsigned char);
void SetLeadByteTest(LeadByteTest test);
// The bytes of the character at text[i] of text[0..n): two for a first byte
// with its second one, else one.
size_t CharSize(const char* text, size_t i, size_t n);
// The character after the one at p (CharNextA); p itself at the terminator.
const char* NextChar(const char* p);
// The last backslash of text that is a separator, or nullptr.
char* LastSeparator(char* text);
const char* LastSeparator(const char* text);
// The first backslash of text that is a separator, or nullptr.
char* FirstSeparator(char* text);
const char* FirstSeparator(const char* text);
// The first separator of text[from..n), or n.
size_t NextSeparator(const char* text, size_t from, size_t n);
// True when the last character of text[0..n) is a separator.
bool EndsWithSeparator(const char* text, size_t n);

// One path component that can only mean itself: not empty, not made of dots
// and spaces, not ending in a dot or space (the system would drop them), and
// without separators (/ too), wildcards, device characters (:) or control
// characters.
bool IsPlainName(const char* text, size_t n);
// A relative path: plain names separated by single backslashes, so never a
// drive, a share, a device, ".." or a leading or trailing separator.
bool ArePlainComponents(const char* text, size_t n);

// A typed folder (the folder page, /T) made a full path: no character the
// system refuses in a name (control characters, <>"|?*), and a ':' only as
// the drive's. Under Wine "C:\x:y" is made, but no uninstaller would take
// its records.
bool IsTypedFolderPath(const char* text);

// True when a component of text[0..n) names a device (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with or without an extension): the data written there
// goes to the device and no file of that name ever exists. The builder and
// the setup refuse such names; the uninstaller does not, so that it still
// removes what older setups recorded.
bool HoldsDeviceName(const char* text, size_t n);

}  // namespace tarnix
