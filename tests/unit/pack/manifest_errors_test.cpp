// Broken manifests: each gives one message that names the manifest and the
// line, and nothing is built.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "pack_test_util.h"
#include "tarnix_pack/manifest.h"

namespace {

using namespace tarnix_pack;

struct ErrorCase {
  const char* what;
  std::string manifest;
  int line;             // 0: the message names no line
  std::string message;  // after "m.toml:LINE: "; ending in "..." only its start is fixed
};

const std::string kProduct = "[product]\nname = \"P\"\n";
const std::string kOneFile = "[[files]]\nsource = \"a.txt\"\n";

std::string ElevenPages() {
  std::string list;
  for (int i = 0; i < 11; ++i) list += std::string(i ? ", " : "") + "\"ready\"";
  return list;
}

TEST(ManifestErrors, OneMessageWithFileAndLine) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.txt", "b");
  dir.Write("dist/readme.txt", "r");
  dir.Write("un.bin", "MZ");
  // Sparse: its size counts, not its bytes.
  std::filesystem::resize_file(dir.Write("big.bin", ""), package_writer::kLargestBzip2Input + 1);
  std::filesystem::resize_file(dir.Write("big.text", ""), (64u << 20) + 1);
  ASSERT_EQ(mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.path() + "/pipe.bmp").c_str(), 0600), 0);
  std::filesystem::create_directories(dir.path() + "/shown.png");
  const ErrorCase cases[] = {
      {"missing source file", kProduct + "[[files]]\nsource = \"missing.exe\"\n",
       4, "the source file 'missing.exe' does not exist"},
      // Names the uninstaller would refuse: the builder refuses them first.
      {"file name ending in a dot", kProduct + kOneFile + "name = 'bin/tool.'\n",
       3, "'bin\\tool.' holds 'tool.', which is no plain file name..."},
      {"file name with a wildcard", kProduct + kOneFile + "name = 'a?.txt'\n", 3, "'a?.txt' holds 'a?.txt'..."},
      {"file name of a device", kProduct + kOneFile + "name = 'bin/NUL.txt'\n", 3, "'bin\\NUL.txt' holds 'NUL.txt'..."},
      {"folder ending in a space", kProduct + kOneFile + "folder = 'data '\n", 3, "'data \\a.txt' holds 'data '..."},
      {"shortcut folder leading out", kProduct + kOneFile + "shortcut = { folders = ['..\\..\\..\\Startup\\x'] }\n",
       5, "the shortcut folder '..\\..\\..\\Startup\\x' holds '..', which is no plain folder name"},
      {"shortcut name with a separator", kProduct + kOneFile + "shortcut = { name = 'a/b' }\n",
       5, "the shortcut name 'a/b' is no plain file name"},
      {"shortcut folder ending in a backslash", kProduct + kOneFile + "shortcut = { folders = ['Tools/'] }\n",
       5, "the shortcut folder 'Tools\\' holds '', which is no plain folder name"},
      {"shortcut folder with a wildcard", kProduct + kOneFile + "shortcut = { folders = ['Tools\\a*'] }\n",
       5, "the shortcut folder 'Tools\\a*' holds 'a*', which is no plain folder name"},
      {"desktop shortcut name with a bar", kProduct + kOneFile + "desktop = { name = 'a|b' }\n",
       5, "the desktop shortcut name 'a|b' is no plain file name"},
      {"shortcut name of a device", kProduct + kOneFile + "shortcut = { name = 'nul' }\n",
       5, "the shortcut name 'nul' is no plain file name"},
      {"desktop shortcut name of a device", kProduct + kOneFile + "desktop = { name = 'PRN.lnk' }\n",
       5, "the desktop shortcut name 'PRN.lnk' is no plain file name"},
      {"own folder leading out", kProduct + kOneFile + "to = '#Windows#\\..\\x'\n",
       5, "the folder '#Windows#\\..\\x' holds '..', which is no plain folder name; it starts with a drive or a path variable"},
      {"own folder glued to a path variable", kProduct + kOneFile + "to = '#Windows#..\\x'\n",
       5, "the folder '#Windows#..\\x' holds '#Windows#..'..."},
      // A name between two '#' that is no path variable: the setup would drop it.
      {"own folder with an unknown path variable", kProduct + kOneFile + "to = '#Bogus#\\x'\n",
       5, "the folder '#Bogus#\\x' holds '#Bogus#', which is no path variable; the path variables are #Windows#, "
          "#System#, #CommonFiles#, #Program Files#, #MyDocuments#, #AppData#, #LocalAppData#, #InstallDir#, "
          "#SourceDir#, #Date#, #Hash# (#Hash# writes a '#' of the text)"},
      {"own folder with a misspelt path variable", kProduct + kOneFile + "to = '#Windows#\\#Sytem#'\n",
       5, "the folder '#Windows#\\#Sytem#' holds '#Sytem#', which is no path variable (did you mean '#System#'?)..."},
      {"shortcut arguments with an unknown path variable", kProduct + kOneFile + "shortcut = { arguments = '#Data#\\a' }\n",
       5, "the shortcut's arguments '#Data#\\a' holds '#Data#'..."},
      {"desktop arguments with an unknown path variable", kProduct + kOneFile + "desktop = { arguments = '-c #Tmp#' }\n",
       5, "the desktop shortcut's arguments '-c #Tmp#' holds '#Tmp#'..."},
      {"launch arguments with an unknown path variable", kProduct + kOneFile + "launch = { arguments = '#Installdir#\\a #x#' }\n",
       5, "the launch's arguments '#Installdir#\\a #x#' holds '#x#'..."},
      {"default folder with an unknown path variable", kProduct + "[install-folder]\ndefault = '#ProgramFiles#\\P'\n" + kOneFile,
       4, "the default folder '#ProgramFiles#\\P' holds '#ProgramFiles#'..."},
      {"a language's folder with an unknown path variable", kProduct + "[[language]]\ntest = { folder = '#Temp#\\P' }\n" + kOneFile,
       4, "the default folder '#Temp#\\P' holds '#Temp#'..."},
      {"INI file with an unknown path variable",
       kProduct + "[install-folder.ini]\nfile = '#Win#\\p.ini'\nsection = 'S'\nkey = 'K'\n" + kOneFile,
       4, "the INI file '#Win#\\p.ini' holds '#Win#'..."},
      {"registry text with an unknown path variable",
       kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\nvalue = '#Home#\\p'\n",
       8, "the value '#Home#\\p' holds '#Home#'..."},
      {"multi-text with an unknown path variable",
       kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\ntype = \"multi-text\"\nvalue = ['a', 'C# or F#']\n",
       9, "the value 'C# or F#' holds '# or F#'..."},
      {"association arguments with an unknown path variable",
       kProduct + kOneFile + "[[association]]\nextension = \".pdoc\"\nprog-id = \"P.Doc\"\nprogram = \"a.txt\"\narguments = '#1# \"%1\"'\n",
       9, "the arguments '#1# \"%1\"' holds '#1#'..."},
      {"association description with an unknown path variable",
       kProduct + kOneFile + "[[association]]\nextension = \".pdoc\"\nprog-id = \"P.Doc\"\nprogram = \"a.txt\"\ndescription = 'C# and F# files'\n",
       9, "the description 'C# and F# files' holds '# and F#'..."},
      {"environment value with an unknown path variable",
       kProduct + kOneFile + "[[environment]]\nname = \"P_HOME\"\nset = '#Home#\\p'\n",
       7, "the value '#Home#\\p' holds '#Home#'..."},
      {"link target in a page text with an unknown path variable",
       kProduct + "[pages.welcome]\ntext = \"See <link=#Installdir#\\\\docs\\\\#Lang#.txt>the notes</link>\"\n" + kOneFile,
       4, "the link target '#Installdir#\\docs\\#Lang#.txt' holds '#Lang#'..."},
      {"folder to create ending in a dot", kProduct + "[install-folder]\ncreate = ['data\\logs.']\n" + kOneFile,
       4, "the folder 'data\\logs.' holds 'logs.', which is no plain folder name"},
      // The file would take the uninstaller's place: nothing could remove the product.
      {"a file named as the uninstaller",
       kProduct + "[uninstall]\nprogram = 'bin\\Un.exe'\nimage = 'un.bin'\n" + kOneFile + "name = 'BIN/un.EXE'\n",
       6, "'BIN\\un.EXE' is the uninstaller's name: the file would replace the uninstaller"},
      {"a file in a folder of its own named as the uninstaller",
       kProduct + "[uninstall]\nimage = 'un.bin'\n" + kOneFile + "name = 'uninstall.exe'\nto = '#InstallDir#'\n",
       5, "'uninstall.exe' is the uninstaller's name: the file would replace the uninstaller"},
      {"uninstaller with a wildcard", kProduct + "[uninstall]\nprogram = 'bin\\un?.exe'\n" + kOneFile,
       4, "the uninstaller 'bin\\un?.exe' holds 'un?.exe', which is no plain file name"},
      // In code page 932 the yen sign is written as the backslash.
      {"yen sign in a name for code page 932", kProduct + "[[language]]\ncode-page = 932\n" + kOneFile + "name = '..\u00a5..\u00a5evil.txt'\n",
       5, "'..\u00a5..\u00a5evil.txt': in code page 932 '\u00a5' is a character no file or folder name may hold..."},
      {"Start-menu folder with a wildcard", kProduct + "[start-menu]\nfolder = 'Tools\\a?'\n" + kOneFile,
       4, "the Start-menu folder 'Tools\\a?' cannot be a folder below Programs"},
      // A folder opens like a file and reads nothing: no empty text or program.
      {"a folder as a page's file", kProduct + "[pages.information]\nfile = \"dist\"\n" + kOneFile,
       4, "cannot read the text file dist: a folder, not a file"},
      // A device or a pipe would never end, or never begin: refused unread.
      {"an endless device as a page's file", kProduct + "[pages.licence]\nfile = \"/dev/zero\"\n" + kOneFile,
       4, "cannot read the text file /dev/zero: no regular file (a device or a pipe?)"},
      {"a pipe as a page's file", kProduct + "[pages.information]\nfile = \"pipe\"\n" + kOneFile,
       4, "cannot read the text file pipe: no regular file (a device or a pipe?)"},
      {"a text larger than a setup takes", kProduct + "[pages.information]\nfile = \"big.text\"\n" + kOneFile,
       4, "cannot read the text file big.text: larger than the 67108864 bytes a setup takes of it"},
      {"a pipe as the uninstaller", kProduct + "[uninstall]\nimage = \"" + dir.path() + "/pipe\"\n" + kOneFile,
       4, "cannot read the uninstaller program " + dir.path() + "/pipe: no regular file (a device or a pipe?)"},
      {"a pipe as a picture", kProduct + "[setup]\nside-picture = \"" + dir.path() + "/pipe.bmp\"\n" + kOneFile,
       4, "cannot read " + dir.path() + "/pipe.bmp: no regular file (a device or a pipe?)"},
      {"a folder as a picture", kProduct + "[[background]]\nfile = \"" + dir.path() + "/shown.png\"\nwidth = 1\nheight = 1\n" + kOneFile,
       4, "cannot read " + dir.path() + "/shown.png: a folder, not a file"},
      {"a folder as the uninstaller", kProduct + "[uninstall]\nimage = \"dist\"\n" + kOneFile,
       4, "cannot read the uninstaller program ..."},
      {"a file too large for bzip2", kProduct + "[[files]]\nsource = \"big.bin\"\ncompression = \"bzip2\"\n",
       5, "'big.bin' is larger than the " + std::to_string(package_writer::kLargestBzip2Input) +
              " bytes bzip2 packs; choose zlib or lzma"},
      {"glob without matches", kProduct + "[[files]]\nsource = \"dist/**/*.dll\"\n",
       4, "the pattern 'dist/**/*.dll' matches no file"},
      {"unknown scope", "[product]\nname = \"P\"\nscope = \"everyone\"\n" + kOneFile,
       3, "scope must be \"machine\" (for all users) or \"user\" (the current user only)"},
      {"unknown shortcut place", "[product]\nname = \"P\"\nshortcuts = \"everyone\"\n" + kOneFile,
       3, "shortcuts must be \"current-user\" or \"all-users\""},
      {"a user's installation with all users' shortcuts", "[product]\nname = \"P\"\nscope = \"user\"\nshortcuts = \"all-users\"\n" + kOneFile,
       4, "an installation for the current user makes only the user's shortcuts"},
      {"a user's installation writing HKLM", "[product]\nname = \"P\"\nscope = \"user\"\n" + kOneFile +
       "[[registry]]\nroot = \"HKLM\"\nkey = 'Software\\P'\nvalue = 1\n",
       7, "an installation for the current user writes nothing to HKLM"},
      {"a user's installation counting a shared file", std::string("[product]\nname = \"P\"\nscope = \"user\"\n") +
       "[[files]]\nsource = \"a.txt\"\noptions = [\"shared\"]\n",
       6, "an installation for the current user counts no shared files and registers no components"},
      {"a user's installation into the system folder", std::string("[product]\nname = \"P\"\nscope = \"user\"\n") +
       "[[files]]\nsource = \"a.txt\"\nto = \"system\"\n",
       6, "an installation for the current user installs nothing into the Windows, system or fonts folder"},
      // A folder of its own there is as much the machine's.
      {"a user's installation into a folder below Windows", std::string("[product]\nname = \"P\"\nscope = \"user\"\n") +
       "[[files]]\nsource = \"a.txt\"\nto = '#Windows#\\Fonts'\n",
       6, "an installation for the current user installs nothing into the Windows, system or fonts folder"},
      {"a user's installation into the system folder by its variable", std::string("[product]\nname = \"P\"\nscope = \"user\"\n") +
       "[[files]]\nsource = \"a.txt\"\nto = '#system#'\n",
       6, "an installation for the current user installs nothing into the Windows, system or fonts folder"},
      {"a user's installation with a system PATH", "[product]\nname = \"P\"\nscope = \"user\"\n" + kOneFile +
       "[[environment]]\nname = \"PATH\"\nscope = \"system\"\nappend = 'C:\\P'\n",
       8, "an installation for the current user changes only the user's environment"},
      {"registry entry without root", kProduct + kOneFile + "[[registry]]\nkey = 'Software\\V'\nvalue = \"x\"\n",
       5, "a [[registry]] entry needs a root: HKLM, HKCU or HKCR"},
      {"registry root misspelt", kProduct + kOneFile + "[[registry]]\nroot = \"HKLN\"\nkey = 'Software\\V'\nvalue = 1\n",
       6, "unknown registry root 'HKLN' (did you mean 'HKLM'?)"},
      {"registry key with a trailing backslash", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V\\'\nvalue = \"x\"\n",
       7, "a [[registry]] entry needs a key such as..."},
      {"dword out of range", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\ntype = \"dword\"\nvalue = 4294967296\n",
       9, "the value of a dword entry must lie between 0 and 4294967295"},
      {"binary that is no hex", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\ntype = \"binary\"\nvalue = \"0g\"\n",
       9, "the value of a binary entry must be hexadecimal text such as \"01 a0 ff\""},
      {"a kept key that is ours", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V\\P'\nvalue = \"x\"\nuninstall = \"keep\"\nkey-is-ours = true\n",
       10, "a key that is ours goes at the uninstallation; it cannot be kept"},
      {"a whole key right below the root", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software'\nvalue = \"x\"\nkey-is-ours = true\n",
       9, "a key removed whole lies two levels or more below its root"},
      {"a whole key right below the classes", kProduct + kOneFile + "[[registry]]\nroot = \"HKCR\"\nkey = '.tnx'\nvalue = \"x\"\nkey-is-ours = true\n",
       9, "a key removed whole lies two levels or more below its root"},
      {"a key under HKCR too long below Software\\Classes", kProduct + kOneFile + "[[registry]]\nroot = \"HKCR\"\nkey = '" + std::string(250, 'k') + "'\nvalue = \"x\"\n",
       7, "a key under HKCR has at most 242 characters (it lies below Software\\Classes)"},
      {"a whole key the system shares", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\Microsoft\\Windows\\CurrentVersion\\Run'\nvalue = \"x\"\nview = \"64\"\nkey-is-ours = true\n",
       10, "a key removed whole is the product's own: 'Software\\Microsoft\\Windows\\CurrentVersion\\Run' is shared by the system and other programs, or lies above such a key"},
      {"association of a file not installed", kProduct + kOneFile + "[[association]]\nextension = \".pdoc\"\nprog-id = \"P.Doc\"\nprogram = \"p.exe\"\n",
       8, "'p.exe' is no file that the manifest installs into the install folder"},
      {"association without a dot", kProduct + kOneFile + "[[association]]\nextension = \"pdoc\"\nprog-id = \"P.Doc\"\nprogram = \"a.txt\"\n",
       6, "an [[association]] needs an extension such as \".exdoc\""},
      {"PATH set whole", kProduct + kOneFile + "[[environment]]\nname = \"Path\"\nset = 'C:\\P'\n",
       7, "PATH is shared by every program: append or prepend a folder instead of set"},
      {"environment with two operations", kProduct + kOneFile + "[[environment]]\nname = \"PATH\"\nappend = 'C:\\P'\nprepend = 'C:\\Q'\n",
       5, "an [[environment]] entry takes exactly one of append, prepend and set"},
      // Records count their texts in 16 bits: what would be cut is refused.
      {"registry text too long for its record", kProduct + kOneFile + "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\nvalue = \"" +
       std::string(65600, 'x') + "\"\n", 5, "the value of this [[registry]] entry has 65600 bytes; at most 60000 fit"},
      // Each part fits, but the command key would be more than the uninstaller undoes.
      {"association key too long", kProduct + kOneFile + "[[association]]\nextension = \".pdoc\"\nprog-id = \"" +
       std::string(190, 'P') + "\"\nprogram = \"a.txt\"\nverb = \"" + std::string(50, 'v') + "\"\n",
       9, "the key '" + std::string(190, 'P') + "\\shell\\" + std::string(50, 'v') +
              "\\command' has 255 characters; a key under HKCR has at most 242 (it lies below Software\\Classes)"},
      {"association description too long", kProduct + kOneFile + "[[association]]\nextension = \".pdoc\"\nprog-id = \"P.Doc\"\n"
       "program = \"a.txt\"\ndescription = \"" + std::string(61000, 'd') + "\"\n",
       5, "the value of this [[association]] entry has 61000 bytes; at most 60000 fit"},
      {"environment value too long", kProduct + kOneFile + "[[environment]]\nname = \"P_HOME\"\nset = '" + std::string(70000, 'y') + "'\n",
       5, "the value of this [[environment]] entry has 70000 bytes; at most 60000 fit"},
      // The TOML reader's own checks meet these: a message, not an abort.
      {"table header cut at its line's end", kProduct + "[\n" + kOneFile, 0,
       "the manifest is no valid TOML (a table header or a key that does not end on its line?)"},
      {"table list header cut at its line's end", kProduct + kOneFile + "[[\n", 0,
       "the manifest is no valid TOML (a table header or a key that does not end on its line?)"},
      // A zero byte would end a text early and shift the texts after it.
      {"zero byte in a page text", kProduct + "[pages.welcome]\ntitle = \"Hello\\u0000World\"\n" + kOneFile,
       4, "a text holds a zero byte (\\u0000), which no text of a setup can hold"},
      {"zero byte in a language's text", kProduct + "[[language]]\nname = \"English\"\ntexts.buttons = { 0 = \"A\\u0000B\" }\n" + kOneFile,
       5, "a text holds a zero byte (\\u0000), which no text of a setup can hold"},
      {"a list as a PATH entry", kProduct + kOneFile + "[[environment]]\nname = \"PATH\"\nappend = 'C:\\P;C:\\Q'\n",
       7, "append takes one folder, without ';'"},
      {"unknown key", kProduct + "[[files]]\nsorce = \"a.txt\"\n",
       4, "unknown key 'sorce' in a [[files]] entry (did you mean 'source'?)"},
      {"unknown table", kProduct + "[instal-folder]\ndefault = 'C:\\P'\n" + kOneFile,
       3, "unknown key 'instal-folder' in the manifest (did you mean 'install-folder'?)"},
      // A key of another table: under the wrong header, or after the header
      // of the next table; the nearest word of this table would mislead.
      {"a key of [setup] in [product]", kProduct + "compression = \"lzma\"\n" + kOneFile,
       3, "unknown key 'compression' in [product]: it belongs in [setup] or a [[files]] entry"},
      {"a key of [setup] after a [[files]] entry", kProduct + kOneFile + "ask-language = true\n",
       5, "unknown key 'ask-language' in a [[files]] entry: it belongs in [setup]"},
      {"a key of [uninstall] in [install-folder]", kProduct + "[install-folder]\nentry = false\n" + kOneFile,
       4, "unknown key 'entry' in [install-folder]: it belongs in [uninstall]"},
      {"a shortcut as a table of the manifest", kProduct + kOneFile + "[shortcut]\nname = \"S\"\n",
       5, "unknown key 'shortcut' in the manifest: it belongs in a [[files]] entry"},
      // Characters the language's code page lacks, in names and values the
      // setup shows or writes: the line of their entry.
      {"a file name outside the code page", kProduct + kOneFile + "name = '\xD0\x9F.txt'\n",
       3, "'\xD0\x9F.txt' holds characters that code page 1252 cannot show..."},
      {"a registry value outside the code page", kProduct + kOneFile +
       "[[registry]]\nroot = 'HKCU'\nkey = 'Software\\P'\nvalue = '\xD0\x9F'\n",
       5, "'\xD0\x9F' holds characters that code page 1252 cannot show..."},
      {"a product name outside the code page", "[product]\nname = '\xD0\x9F'\n" + kOneFile,
       2, "'\xD0\x9F' holds characters that code page 1252 cannot show..."},
      {"a publisher outside the code page", "[product]\nname = 'P'\npublisher = '\xD0\x9F'\n" + kOneFile,
       3, "'\xD0\x9F' holds characters that code page 1252 cannot show..."},
      {"wrong type", "[product]\nname = 5\n" + kOneFile, 2, "'name' in [product] must be a text"},
      {"wrong type of a list", kProduct + "[[files]]\nsource = \"a.txt\"\noptions = [1]\n",
       5, "'options' in a [[files]] entry must list texts"},
      {"unknown option", kProduct + "[[files]]\nsource = \"a.txt\"\noptions = [\"readonly\"]\n",
       5, "unknown option 'readonly' (did you mean 'read-only'?)"},
      {"unknown destination", kProduct + "[[files]]\nsource = \"a.txt\"\nto = \"sytem\"\n",
       5, "unknown destination 'sytem' (did you mean 'system'?); a folder of its own starts with a path variable such as #Windows#"},
      {"unknown page", kProduct + "[setup]\npages = [\"welcome\", \"finnish\"]\n" + kOneFile,
       4, "unknown page 'finnish' (did you mean 'finish'?)"},
      {"too many pages", kProduct + "[setup]\npages = [" + ElevenPages() + "]\n" + kOneFile,
       4, "at most 10 pages fit in the page sequence"},
      {"text too long", kProduct + kOneFile + "[[language]]\ntexts.messages.7 = \"" + std::string(1100, 'x') + "\"\n",
       0, "text messages.7 has 1100 characters; at most 1023 fit"},
      {"path too long", kProduct + "[install-folder]\ndefault = 'C:\\" + std::string(300, 'd') + "'\n" + kOneFile,
       4, "the default folder is longer than 259 characters"},
      {"file name too long", kProduct + "[[files]]\nsource = \"a.txt\"\nfolder = \"" + std::string(270, 'f') + "\"\n",
       3, "'" + std::string(40, 'f') + "...' is longer than the 259 characters of a path"},
      {"unknown method", kProduct + "[setup]\ncompression = \"xz\"\n" + kOneFile,
       4, "compression must be \"lzma\", \"zlib\" or \"bzip2\""},
      {"solid block too large", kProduct + "[setup]\nsolid-block = 4294967296\n" + kOneFile,
       4, "..."},
      {"no product", kOneFile, 0, "the manifest needs a [product] table with the product's name"},
      {"no files", kProduct, 0, "the manifest lists no [[files]]"},
      {"TOML syntax", kProduct + "[[files]\nsource = \"a.txt\"\n", 3, "..."},
      {"version check without version", kProduct + "[[files]]\nsource = \"a.txt\"\noptions = [\"compare-version\"]\n",
       5, "a.txt has no version resource to compare with"},
      {"name for a pattern of several files", kProduct + "[[files]]\nsource = \"*.txt\"\nname = \"x.txt\"\n",
       3, "the pattern '*.txt' matches 2 files; a name, shortcut, desktop shortcut or launch needs exactly one"},
      {"name leading out of the install folder", kProduct + "[[files]]\nsource = \"a.txt\"\nname = '..\\evil.dll'\n",
       3, "'..\\evil.dll' leads out of its folder; 'to' names other folders"},
      {"folder leading out", kProduct + "[[files]]\nsource = \"a.txt\"\nfolder = 'C:\\x'\n",
       3, "'C:\\x\\a.txt' leads out of its folder; 'to' names other folders"},
      {"folder to create leading out", kProduct + "[install-folder]\ncreate = ['a\\..\\..\\b']\n" + kOneFile,
       4, "the folder 'a\\..\\..\\b' leads out of the install folder"},
      {"bad colour", kProduct + "[setup]\ntop-colour = \"blue\"\n" + kOneFile, 4, "top-colour must be a colour like \"#1E3C78\""},
      {"launch at an unknown moment", kProduct + "[[files]]\nsource = \"a.txt\"\nlaunch = { when = \"at-end\" }\n",
       5, "unknown moment 'at-end'"},
      {"empty text without its group", kProduct + "[test]\nempty-texts = [\"29\"]\n" + kOneFile,
       4, "empty-texts names texts as group.number, not '29'"},
      {"preview of a language past the last", kProduct + "[test]\npreview = { language = 16 }\n" + kOneFile,
       4, "..."},
      {"extra chunk of odd hex", kProduct + "[test]\nextra-chunks = [{ id = 9900, hex = \"abc\" }]\n" + kOneFile,
       4, "hex must be pairs of hexadecimal digits"},
      {"file times not three", kProduct + "[[files]]\nname = \"t.txt\"\ntest = { content = \"t\", times = [1, 2] }\n",
       5, "times are three file times: created, last access, last write"},
      {"unknown key of a language's test part", kProduct + "[[language]]\ntest = { folders = 'C:\\x' }\n" + kOneFile,
       4, "unknown key 'folders' in the test part of a [[language]] (did you mean 'folder'?)"},
      // Components, types, tasks and the Start-menu folder.
      {"file of an unknown component", kProduct + "[[component]]\nname = \"main\"\n" + kOneFile + "component = \"mian\"\n",
       7, "unknown component 'mian' (did you mean 'main'?)"},
      {"child before its parent", kProduct + "[[component]]\nname = 'help\\samples'\n" + kOneFile,
       4, "'help' must come before 'help\\samples'"},
      {"fixed below a parent that is not", kProduct + "[[component]]\nname = \"a\"\n[[component]]\nname = 'a\\b'\nfixed = true\n" + kOneFile,
       7, "a fixed component's parent must be fixed too"},
      {"component named twice", kProduct + "[[component]]\nname = \"a\"\n[[component]]\nname = \"A\"\n" + kOneFile,
       6, "the component 'A' is named twice"},
      {"name that is no name", kProduct + "[[component]]\nname = \"a b\"\n" + kOneFile,
       4, "a component name is letters, digits, '-' and '_', with '\\' before a part below another"},
      {"type of an unknown component", kProduct + "[[component]]\nname = \"a\"\n[[type]]\nname = \"full\"\ncomponents = [\"b\"]\n" + kOneFile,
       7, "unknown component 'b' (did you mean 'a'?)"},
      {"types without components", kProduct + "[[type]]\nname = \"full\"\n" + kOneFile,
       3, "setup types need [[component]] entries"},
      {"desktop shortcut of an unknown task", kProduct + "[[task]]\nname = \"desktopicon\"\n" + kOneFile +
       "desktop = { task = \"desktop\" }\n", 7, "unknown task 'desktop' (did you mean 'desktopicon'?)"},
      {"components page without components", kProduct + "[setup]\npages = [\"components\", \"ready\"]\n" + kOneFile,
       4, "the page 'components' needs [[component]] entries"},
      {"Start-menu folder outside Programs", kProduct + "[start-menu]\nfolder = '..\\Startup'\n" + kOneFile,
       4, "the Start-menu folder '..\\Startup' cannot be a folder below Programs"},
      {"Start-menu folder of a device", kProduct + "[start-menu]\nfolder = 'Tools\\nul.txt'\n" + kOneFile,
       4, "the Start-menu folder 'Tools\\nul.txt' cannot be a folder below Programs"},
      {"group without a Start-menu folder", kProduct + kOneFile + "shortcut = { folders = [\"group\"] }\n",
       5, "the folder 'group' needs a [start-menu] table"},
  };
  for (const ErrorCase& c : cases) {
    std::string path = dir.Write("m.toml", c.manifest);
    BuildPlan plan;
    Diagnostics diag(path);
    EXPECT_FALSE(ReadManifest(path, ManifestOptions(), &plan, diag)) << c.what;
    std::string expected = path + (c.line ? ":" + std::to_string(c.line) : "") + ": " + c.message;
    size_t dots = expected.rfind("...");
    if (dots == expected.size() - 3)
      EXPECT_EQ(diag.message().substr(0, dots), expected.substr(0, dots)) << c.what;
    else
      EXPECT_EQ(diag.message(), expected) << c.what;
  }
}

// What the setup expands as it should is no unknown path variable: a name in
// any case, a lone '#', a '#' after a known name, and "#parent#" as a default.
TEST(ManifestErrors, KnownPathVariablesAreAccepted) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string path = dir.Write("m.toml", kProduct + "[install-folder]\ndefault = '#PARENT#'\n" +
                                             "[[language]]\ntest = { folder = '#program files#\\P #1' }\n" + kOneFile +
                                             "to = '#windows#\\#Date#'\nshortcut = { arguments = '#InstallDir#\\a.txt #2' }\n"
                                             "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\V'\nvalue = '#SourceDir#\\C# 1'\n");
  BuildPlan plan;
  Diagnostics diag(path);
  EXPECT_TRUE(ReadManifest(path, ManifestOptions(), &plan, diag)) << diag.message();
}

// A link in the manifest's folder to a file outside it is refused, named and
// found by a pattern alike, unless the manifest allows it; a link inside the
// folder and a source named outside by its own path are fine.
TEST(ManifestErrors, LinksOutOfTheManifestFolder) {
  pack_test::ScratchDir dir;
  std::string secret = dir.Write("outside/secret.txt", "a secret");
  dir.Write("m/inside.txt", "inside");
  std::filesystem::create_symlink(secret, dir.path() + "/m/leak.txt");
  std::filesystem::create_directories(dir.path() + "/m/dist");
  std::filesystem::create_symlink(secret, dir.path() + "/m/dist/leak.dat");
  std::filesystem::create_symlink(dir.path() + "/m/inside.txt", dir.path() + "/m/near.txt");
  struct Case {
    std::string files;
    bool builds;
  } cases[] = {
      {"[[files]]\nsource = \"leak.txt\"\n", false},
      {"[[files]]\nsource = \"dist/*\"\n", false},
      {"[setup]\nlinks-outside = true\n[[files]]\nsource = \"leak.txt\"\n", true},
      {"[[files]]\nsource = \"near.txt\"\n", true},
      {"[[files]]\nsource = '" + secret + "'\n", true},
  };
  for (const Case& c : cases) {
    std::string manifest = dir.Write("m/m.toml", kProduct + c.files);
    ManifestOptions options;
    BuildPlan plan;
    Diagnostics diag(manifest);
    bool read = ReadManifest(manifest, options, &plan, diag);
    EXPECT_EQ(read, c.builds) << c.files << diag.message();
    if (!c.builds) EXPECT_NE(diag.message().find("outside the manifest's folder"), std::string::npos) << diag.message();
  }
}

TEST(ManifestErrors, FailedBuildLeavesTheEarlierSetupAlone) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string good = dir.Write("good.toml", kProduct + kOneFile);
  std::string out = dir.path() + "/out";
  ASSERT_EQ(pack_test::RunPack({"build", good, "-o", out, "--stub", stub, "-q"}).code, 0);
  pack_test::Bytes before = pack_test::ReadAll(out + "/setup.exe");
  ASSERT_FALSE(before.empty());

  std::string bad = dir.Write("bad.toml", kProduct + "[[files]]\nsource = \"gone.txt\"\n");
  pack_test::RunResult r = pack_test::RunPack({"build", bad, "-o", out, "--stub", stub});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, bad + ":4: the source file 'gone.txt' does not exist\n");
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);
  for (auto& e : std::filesystem::directory_iterator(out)) EXPECT_EQ(e.path().filename(), "setup.exe");

  // A link planted at the temporary name is not followed: the build fails
  // and the file it points at stays as it was. (exec keeps the shell's
  // process id, which the temporary name holds.)
  std::string victim = dir.Write("victim.txt", "untouched");
  std::string command = "cd '" + out + "' && ln -s '" + victim + "' setup.exe.part-$$ && exec '" TARNIX_PACK_EXE
                        "' build '" + good + "' -o '" + out + "' --stub '" + stub + "' -q 2>&1";
  FILE* p = popen(command.c_str(), "r");
  char buf[512] = {};
  std::string said(buf, std::fread(buf, 1, sizeof buf - 1, p));
  EXPECT_NE(pclose(p), 0) << said;
  EXPECT_NE(said.find("cannot write " + out + "/setup.exe"), std::string::npos) << said;
  EXPECT_EQ(pack_test::ReadAll(victim), pack_test::Bytes({'u', 'n', 't', 'o', 'u', 'c', 'h', 'e', 'd'}));
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);
  for (auto& e : std::filesystem::directory_iterator(out))
    if (e.path().filename() != "setup.exe") std::filesystem::remove(e.path());

  // A volume that cannot take its name: the setup file stays the old one, so
  // it never meets volumes of another build.
  std::string cut = dir.Write("cut.toml", kProduct + "[test]\nvolumes = [1]\n" + kOneFile);
  std::filesystem::create_directories(out + "/setup.D01/full");
  r = pack_test::RunPack({"build", cut, "-o", out, "--stub", stub, "-q"});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);
  std::filesystem::remove_all(out + "/setup.D01");

  // A signing that fails (here an osslsigncode that refuses) leaves the
  // earlier setup, not an unsigned new one under its name.
  std::string bin = dir.path() + "/bin";
  dir.Write("bin/osslsigncode", "#!/bin/sh\necho refused >&2\nexit 1\n");
  std::filesystem::permissions(bin + "/osslsigncode", std::filesystem::perms::owner_all);
  std::string changed = dir.Write("changed.toml", kProduct + "[[files]]\nsource = \"b.txt\"\n");
  dir.Write("b.txt", "b");
  std::string signing = "PATH='" + bin + "':$PATH '" TARNIX_PACK_EXE "' build '" + changed + "' -o '" + out + "' --stub '" +
                        stub + "' --sign '" + stub + "' -q 2>&1";
  FILE* sign = popen(signing.c_str(), "r");
  char said_buf[512] = {};
  std::string said_by_sign(said_buf, std::fread(said_buf, 1, sizeof said_buf - 1, sign));
  EXPECT_NE(pclose(sign), 0) << said_by_sign;
  EXPECT_NE(said_by_sign.find("tarnix-pack: osslsigncode could not sign " + out + "/setup.exe\n"), std::string::npos)
      << said_by_sign;
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);
  for (auto& e : std::filesystem::directory_iterator(out)) EXPECT_EQ(e.path().filename(), "setup.exe");

  // Memory that runs out while a file is packed, on a thread of its own:
  // a message, not an abort.
  std::string huge = dir.Write("huge.toml", kProduct + "[[files]]\nname = \"big.bin\"\n"
                                                      "test = { size = 400000000, kind = \"zeros\" }\n");
  std::string limited = "ulimit -v 300000; exec '" TARNIX_PACK_EXE "' build '" + huge + "' -o '" + out + "' --stub '" +
                        stub + "' -j 2 -q 2>&1";
  FILE* low = popen(limited.c_str(), "r");
  std::string said_low(said_buf, std::fread(said_buf, 1, sizeof said_buf - 1, low));
  int low_status = pclose(low);
  EXPECT_TRUE(WIFEXITED(low_status) && WEXITSTATUS(low_status) == 1) << low_status << ": " << said_low;
  EXPECT_EQ(said_low, "tarnix-pack: out of memory while packing big.bin\n");
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);

  // A chunk larger than the setup reads (here the uninstaller program) is
  // refused, not written into a setup that would call itself damaged.
  dir.Write("big.exe", std::string("MZ") + std::string((64u << 20) + 100, 'U'));
  std::string big = dir.Write("big.toml", kProduct + "[uninstall]\nimage = \"big.exe\"\n" + kOneFile);
  r = pack_test::RunPack({"build", big, "-o", out, "--stub", stub, "-q"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output.rfind("tarnix-pack: chunk 5183 comes to 67108966 bytes; a setup reads at most 64 MiB in one", 0), 0u)
      << r.output;
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);

  // A stub that cannot be read, or a folder named as one: no output at all.
  for (const std::string& no_stub : {dir.path() + "/nostub.exe", dir.path()}) {
    r = pack_test::RunPack({"build", good, "-o", dir.path() + "/none", "--stub", no_stub});
    EXPECT_EQ(r.code, 1) << no_stub;
    EXPECT_EQ(r.output, "tarnix-pack: cannot read the setup program " + no_stub + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none/setup.exe")) << no_stub;
  }
  // A file that is no Windows program (the manifest named by mistake, an
  // empty file): a setup that Windows cannot start is not written.
  for (const std::string& not_program : {good, dir.Write("empty.exe", "")}) {
    r = pack_test::RunPack({"build", good, "-o", dir.path() + "/none", "--stub", not_program});
    EXPECT_EQ(r.code, 1) << not_program;
    EXPECT_EQ(r.output, "tarnix-pack: the setup program " + not_program + " is not a Windows program\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none/setup.exe")) << not_program;
  }
}

// Manifests that build but likely do not say what was meant: warned about,
// each with its line, and built all the same.
TEST(ManifestWarnings, SaidButNotRefused) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  // A 24-bit bitmap of 100 x 100 pixels, for a side panel of 164 x 314.
  pack_test::Bytes small = {'B', 'M'};
  pack_test::Put32At(small, 2, 54 + 300 * 100);
  pack_test::Put32At(small, 10, 54);
  pack_test::Put32At(small, 14, 40);
  pack_test::Put32At(small, 18, 100);
  pack_test::Put32At(small, 22, 100);
  pack_test::Put16At(small, 26, 1);
  pack_test::Put16At(small, 28, 24);
  small.resize(54, 0);  // uncompressed, no colour table
  small.resize(54 + 300 * 100, 0x80);
  dir.Write("small.bmp", small);
  struct WarningCase {
    const char* what;
    std::string manifest;
    std::vector<std::string> warnings;  // after "m.toml:"
  } cases[] = {
      {"a file listed twice", kProduct + kOneFile + "[[files]]\nsource = \"a.txt\"\n",
       {"5: warning: 'a.txt' is installed twice (also by the entry at line 3); the later one wins"}},
      {"pages without folder and progress", kProduct + "[setup]\npages = [\"welcome\", \"ready\", \"finish\"]\n" + kOneFile,
       {"4: warning: the pages include no folder page: the product goes into the default folder, and the user "
        "cannot choose another",
        "4: warning: the pages include no progress page: the setup installs on the way to the finish page and "
        "shows no progress"}},
      {"a default folder leading out", kProduct + "[install-folder]\ndefault = '#Program Files#\\..\\P'\n" + kOneFile,
       {"4: warning: the default folder '#Program Files#\\..\\P' leads out of #Program Files# with '..'"}},
      {"a folder remembered nowhere", kProduct + "[install-folder]\nremember = true\n" + kOneFile,
       {"4: warning: remember = true writes the folder back to [install-folder]'s registry value and INI entry, "
        "and it names neither"}},
      {"a downgrade refused without the entry it is found by",
       "[product]\nname = \"P\"\nversion = \"2\"\n[uninstall]\nentry = false\n[upgrade]\nallow-downgrade = false\n" + kOneFile,
       {"7: warning: allow-downgrade = false compares with the version of the uninstall entry, and the setup writes "
        "none: no installed version is found, and every one is installed over"}},
      {"a page's texts for a page not shown",
       kProduct + "[setup]\npages = [\"welcome\", \"folder\", \"ready\", \"progress\", \"finish\"]\n"
       "[pages.licence]\ntext = \"Terms\"\n" + kOneFile,
       {"5: warning: [pages.licence] is for a page that [setup] pages does not show"}},
      {"a side picture of another size", kProduct + "[setup]\nside-picture = \"small.bmp\"\n" + kOneFile,
       {"4: warning: side-picture is 100 x 100 pixels; the side panel of the welcome and finish pages is 164 x 314"}},
      {"nothing to say", kProduct + "[install-folder]\ndefault = '#Program Files#\\P..Q'\n" + kOneFile, {}},
  };
  for (const WarningCase& c : cases) {
    std::string path = dir.Write("m.toml", c.manifest);
    BuildPlan plan;
    Diagnostics diag(path);
    EXPECT_TRUE(ReadManifest(path, ManifestOptions(), &plan, diag)) << c.what << ": " << diag.message();
    std::vector<std::string> expected;
    for (const std::string& w : c.warnings) expected.push_back(path + ":" + w);
    EXPECT_EQ(diag.warnings(), expected) << c.what;
  }
}

TEST(ManifestErrors, WrongCommandLines) {
  EXPECT_NE(pack_test::RunPack({}).code, 0);
  EXPECT_NE(pack_test::RunPack({"build"}).code, 0);
  EXPECT_NE(pack_test::RunPack({"build", "/nonexistent/m.toml"}).code, 0);
  EXPECT_NE(pack_test::RunPack({"frobnicate", "x"}).code, 0);
  // More threads than can be started: refused, not an abort on the way.
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string manifest = dir.Write("m.toml", kProduct + kOneFile);
  pack_test::RunResult many = pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "-j", "100000", "-q"});
  EXPECT_EQ(many.output.rfind("--threads: Value 100000 not in range 0 to 1024", 0), 0u) << many.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/setup.exe"));
  // A pipe as the manifest or the setup program: refused, not waited on.
  std::string pipe = dir.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  pack_test::RunResult piped = pack_test::RunPack({"build", pipe, "-o", dir.path() + "/out", "-q"});
  EXPECT_EQ(piped.output, pipe + ": no regular file (a device or a pipe?)\n");
  piped = pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", pipe, "-q"});
  EXPECT_EQ(piped.output, "tarnix-pack: cannot read the setup program " + pipe + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/setup.exe"));
  pack_test::RunResult r = pack_test::RunPack({"inspect", "/nonexistent/setup.exe"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, "tarnix-pack: cannot open /nonexistent/setup.exe\n");
}

// What inspect, verify, sign and build --sign read must be a regular file:
// a pipe would have them (or osslsigncode) wait for a writer for ever, and
// a folder opens as a file that reads nothing. Refused unopened, each with
// its message and the tool's code for it.
TEST(ManifestErrors, NoPipeOrFolderWhereAFileIsRead) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string manifest = dir.Write("m.toml", kProduct + "[test]\nvolumes = [1]\n" + kOneFile);
  std::string out = dir.path() + "/out", pipe = dir.path() + "/pipe", folder = dir.path() + "/folder";
  ASSERT_EQ(pack_test::RunPack({"build", manifest, "-o", out, "--stub", stub, "-q"}).code, 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(folder + "/inside");
  // A second setup whose volume is a pipe.
  std::string piped_out = dir.path() + "/piped";
  std::filesystem::create_directories(piped_out);
  std::filesystem::copy_file(out + "/setup.exe", piped_out + "/setup.exe");
  ASSERT_EQ(mkfifo((piped_out + "/setup.D01").c_str(), 0600), 0);
  const std::string kPipe = ": no regular file (a device or a pipe?)";
  const struct {
    std::vector<std::string> args;
    int code;
    std::string said;  // the start of the output
  } cases[] = {
      {{"inspect", pipe}, 1, "tarnix-pack: cannot open " + pipe + kPipe + "\n"},
      {{"verify", pipe}, 1, "tarnix-pack: cannot open " + pipe + kPipe + "\n"},
      {{"inspect", folder}, 1, "tarnix-pack: cannot open " + folder + ": a folder, not a file\n"},
      {{"verify", folder}, 1, "tarnix-pack: cannot open " + folder + ": a folder, not a file\n"},
      {{"verify", piped_out + "/setup.exe"}, 1,
       "tarnix-pack: a.txt (in " + piped_out + "/setup.exe): the volume " + piped_out + "/setup.D01 cannot be read" +
           kPipe + "\n"},
      {{"build", manifest, "-o", out, "--stub", stub, "--sign", pipe, "-q"}, 105, "--sign: " + pipe + kPipe + "\n"},
      {{"build", manifest, "-o", out, "--stub", stub, "--sign", stub, "--password-file", pipe, "-q"}, 105,
       "--password-file: " + pipe + kPipe + "\n"},
      {{"sign", pipe, "--certificate", stub}, 105, "setup: " + pipe + kPipe + "\n"},
      {{"sign", out + "/setup.exe", "--certificate", pipe}, 105, "--certificate: " + pipe + kPipe + "\n"},
      {{"sign", out + "/setup.exe", "--certificate", stub, "--password-file", folder}, 105,
       "--password-file: " + folder + ": a folder, not a file\n"},
  };
  pack_test::Bytes before = pack_test::ReadAll(out + "/setup.exe");
  for (const auto& c : cases) {
    pack_test::RunResult r = pack_test::RunPack(c.args, 10);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args[1] << ": " << r.output;
    EXPECT_EQ(r.output.substr(0, c.said.size()), c.said) << c.args[0] << " " << c.args[1];
  }
  EXPECT_EQ(pack_test::ReadAll(out + "/setup.exe"), before);
}

}  // namespace
