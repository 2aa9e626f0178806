// The English texts of the default theme. Page texts may carry markup;
// messages (group 7) are also shown in message boxes and carry none. "%s"
// stands only where the program fills in the message argument or the folder,
// "%d" only in the disk request and the space figures.
#include <string>
#include <vector>

#include "package_writer/default_theme.h"

namespace package_writer {

namespace {

using Texts = std::vector<std::string>;

std::string Headline(const std::string& text) { return "<fontsize=12><b>" + text + "</b></font>"; }

Texts PageTexts(int page, const std::string& p) {
  switch (page) {
    case 0:
      return {"Welcome",
              "",
              Headline("Welcome to the " + p + " Setup Wizard"),
              "This wizard will install " + p + " on your computer.",
              "Before you continue, please close all other programs that are running. Setup can "
              "then replace shared files without having to restart your computer.",
              "Click Next to continue, or Cancel to exit Setup."};
    case 1:
      return {"Information",
              "Please read the following important information before continuing.",
              "Please read the notes below before you install " + p + ".",
              "",  // Next keeps its caption
              "Thank you for choosing " + p + ".\n\nThis version needs no special preparation. "
              "Setup copies the program files into the folder you choose and creates the "
              "shortcuts you need to start " + p + ".",
              "When you are ready to continue with Setup, click Next."};
    case 2:
      return {"License Agreement",
              "Please read the following important information before continuing.",
              "Please read the following license agreement. You must accept its terms before "
              "you can continue with the installation.",
              "<b>END-USER LICENSE AGREEMENT</b>\n\n"
              "This agreement is between you and the publisher of " + p + ". By installing, "
              "copying or otherwise using the software you agree to be bound by its terms.\n\n"
              "1. GRANT OF LICENSE. You may install and use one copy of the software on one "
              "computer.\n\n"
              "2. RESTRICTIONS. You may not rent, lease or lend the software, and you may not "
              "reverse engineer, decompile or disassemble it, except where the law expressly "
              "permits it.\n\n"
              "3. NO WARRANTY. The software is provided \"as is\", without warranty of any kind. "
              "The entire risk as to its quality and performance is with you.\n\n"
              "4. LIMITATION OF LIABILITY. In no event shall the publisher be liable for any "
              "damages arising out of the use of, or the inability to use, the software.",
              "I &accept the agreement",
              "I &do not accept the agreement"};
    case 3:
      return {"Select Destination Location",
              "Where should " + p + " be installed?",
              "Setup will install " + p + " into the following folder.",
              "To continue, click Next. If you would like to select a different folder, type its "
              "name below or click the ... button.",
              "If the folder does not exist, Setup will offer to create it.",
              "",
              "Space required:",
              "Space available:",
              "%d MB"};
    case 4:
      return {"Ready to Install",
              "Setup is now ready to begin installing " + p + " on your computer.",
              "Click Install to continue with the installation, or click Back if you want to "
              "review or change the destination folder.",
              "<b>Destination folder:</b>\n      %s",
              "",
              ""};
    case 5:
      return {"Installing",
              "Please wait while Setup installs " + p + " on your computer.",
              "Extracting files...",
              "This may take a few minutes.",
              "",
              ""};
    default:
      return {"Completing Setup",
              "",
              Headline("Completing the " + p + " Setup Wizard"),
              "Setup has finished installing " + p + " on your computer.",
              "Click Finish to exit Setup.",
              Headline("Setup was not completed") + "\n\n%s\n\nClick Finish to exit Setup.",
              "&View the documentation",
              "&Launch " + p,
              // The restart question: four lines at most.
              "Setup must restart your computer to finish installing " + p + ".\n\n"
              "Save your work, then click Restart now, or click Cancel to restart later.",
              ""};  // a text here would ask for a restart after every installation
  }
}

Texts Messages(const std::string& p) {
  Texts m(39);
  m[0] = p + " Setup";
  m[1] = "Select the folder into which Setup should install " + p + ":";
  m[4] = "Checking the destination folder and the free disk space...";
  m[5] = "The folder you have chosen cannot be used.\n\nPlease choose another destination folder.";
  m[6] = "The destination folder does not exist.\n\nDo you want Setup to create it?";
  m[7] = "Some of the files that Setup is about to replace are read-only.\n\nDo you want to "
         "replace them anyway?";
  m[11] = "The disk does not have enough free space for " + p +
          ".\n\nDo you want to continue anyway?";
  m[12] = "There is not enough memory to install %s. Close other programs and run Setup again.";
  m[13] = "Setup has not finished installing " + p + ".\n\nDo you want to stop the installation?";
  m[14] = "Setup is not complete. If you exit now, " + p +
          " will not be installed.\n\nDo you want to exit Setup?";
  m[15] = "The installation of " + p + " was not completed. You can run Setup again at any time.";
  m[16] = "Setup cannot open its installation data in %s.";
  m[17] = "Setup cannot create the temporary file %s. Make sure that the destination folder can "
          "be written to.";
  m[18] = "Setup cannot read the installation data of %s. If Setup runs from a disk, check the "
          "disk and run Setup again.";
  m[19] = "Setup cannot write %s. The disk may be full or write-protected.";
  m[21] = "The file %s does not match the installation data, and the installation was stopped.";
  m[22] = "Setup cannot replace the file %s because access to it was denied.";
  m[28] = "Please insert disk %d and click OK.";
  m[29] = "The existing file\n%s\nis newer than the one Setup is about to install.\n\nDo you want "
          "to replace it with the older file?";
  m[30] = "The existing file\n%s\nis in a different language from the one Setup is about to "
          "install.\n\nDo you want to replace it?";
  m[31] = "The setup file is damaged or incomplete. Please get a new copy of Setup and run it "
          "again.";
  m[32] = "The data of the file %s is damaged.\n\nDo you want to install it anyway?";
  m[33] = "Nothing was changed on this computer.";
  m[34] = "Some changes could not be undone. Run the uninstaller of " + p + " to remove what is left.";
  m[35] = "A newer version of " + p + " (%s) is already installed. Setup cannot install an older "
          "version over it.";
  m[36] = "Select the language to use during the installation:";
  m[37] = "OK";
  m[38] = "Some changes could not be undone. There is no uninstaller: remove what is left of " + p +
          " by hand.";
  return m;
}

// The pages of the choices, ten texts each from 0, 10 and 20 (title,
// subtitle, then the page's own), and the ready page's headings from 30.
Texts ChoiceTexts(const std::string& p) {
  Texts t(35);
  t[0] = "Select Components";
  t[1] = "Which components should be installed?";
  t[2] = "Select the components you want to install; clear the components you do not want to "
         "install. Click Next when you are ready to continue.";
  t[3] = "Setup &type:";
  t[4] = "Custom installation";
  t[5] = "The current selection requires at least %s of disk space.";
  t[6] = "Point at a component to see its description.";
  t[7] = "Description";
  t[8] = "Disk space: %s";
  t[10] = "Select Additional Tasks";
  t[11] = "Which additional tasks should be performed?";
  t[12] = "Select the additional tasks you would like Setup to perform while installing " + p +
          ", then click Next.";
  t[20] = "Select Start Menu Folder";
  t[21] = "Where should Setup place the program's shortcuts?";
  t[22] = "Setup will create the program's shortcuts in the following Start Menu folder.";
  t[23] = "To continue, click Next. If you would like to select a different folder, type its name "
          "or pick one from the list.";
  t[24] = "&Don't create a Start Menu folder";
  t[25] = "The name of the Start Menu folder is not valid. It must name a folder inside the "
          "Programs folder: it cannot be empty, begin with a backslash or a drive, hold \"..\", or "
          "hold any of the characters < > : \" / | ? *.";
  t[26] = "The command line names a choice this setup does not offer: %s.\n\nSetup will now end "
          "without installing anything.";
  t[30] = "Setup type:";
  t[31] = "Selected components:";
  t[32] = "Start Menu folder:";
  t[33] = "Additional tasks:";
  t[34] = "(no shortcuts in the Start Menu)";
  return t;
}

Texts Buttons() {
  return {"< &Back", "&Next >", "Cancel", "&Install", "&Finish", "Cancel", "&Restart now", "&Close"};
}

Texts EnglishGroup(int group, const std::string& product) {
  if (group <= 6) return PageTexts(group, product);
  if (group == 7) return Messages(product);
  if (group == 9) return ChoiceTexts(product);
  return Buttons();
}

}  // namespace

void ApplyEnglishTexts(LanguageInput& language, const std::string& product_name) {
  for (int g = 0; g <= 9; ++g) {
    Texts english = EnglishGroup(g, product_name);
    if (!language.groups[g]) {
      language.groups[g] = english;
      continue;
    }
    Texts& texts = *language.groups[g];
    if (texts.size() < english.size()) texts.resize(english.size());
    for (size_t i = 0; i < english.size(); ++i)
      if (texts[i].empty()) texts[i] = english[i];
  }
}

}  // namespace package_writer
