// The default look of a setup: the settings block (wizard size, dialog font,
// button bar, page templates of page types 0 to 6), the page pictures, the
// background settings and the complete English texts. A builder that asks
// for nothing else gets this theme.
//
// Wizard: 497 x 360 pixels at 96 DPI, button bar 46 pixels high (Back, Next,
// Cancel, 75 x 23 each, an etched line above them). Welcome (0) and finish
// (6) pages: a side panel 164 pixels wide with bitmap 1 and a white body.
// Inner pages (1 to 5): a white header 58 pixels high with the page title
// (1046, bold), the subtitle (1047) and bitmap 2 at its right edge.
//
// Page image table (chunk 5174), bitmap numbers:
//   1  side picture of the welcome and finish pages, 164 x 314, 24 bits
//   2  header picture of the inner pages, 48 x 48, 24 bits
// A builder may replace either DIB in the table (same number, same size
// recommended; other sizes are drawn at their own size, clipped).
//
// Texts (ApplyEnglishTexts), text (group, index):
//   Pages 0 to 6: index 0 page title (header title, caption), 1 subtitle
//   (header), 2 to 5 go into controls 1000 to 1003 of the page body. Texts
//   may carry markup; group 7 texts are also shown in message boxes and
//   therefore carry none.
//   0 welcome      2 headline, 3 introduction, 4 advice, 5 "click Next"
//   1 information  2 lead-in, 3 Next caption (empty: "&Next >" stays),
//                  4 the information text (rich text box), 5 closing line
//   2 licence      2 lead-in, 3 the licence text (rich text box),
//                  4 accept radio button, 5 do-not-accept radio button
//   3 folder       2 lead-in, 3 advice, 4 and 5 closing lines, 6 "Space
//                  required:" label, 7 "Space available:" label, 8 "%d MB"
//                  (format of both space figures)
//   4 ready        2 lead-in, 3 "%s" = the install folder, 4 and 5 spare
//   5 progress     2 label of the current-file line (empty hides the file
//                  line), 3 to 5 spare
//   6 finish       2 headline (also the failure text's place), 3 result
//                  line, 4 "click Finish", 5 failure text with "%s" = the
//                  reason, 6 documents button (1014), 7 launch check box
//                  (1015), 8 restart question, 9 empty (a non-empty text
//                  asks for a restart after every installation); 1014 and
//                  1015 show only with first flags 0x40 and 0x80
//   7 messages     0 setup title, then every message and question by its
//                  index, including every InstallResult code
//   8 buttons      0 "< &Back", 1 "&Next >", 2 "Cancel", 3 "&Install",
//                  4 "&Finish" (Next on the finish page), 5 "Cancel"
//                  (progress page), 6 "&Restart now" (restart question),
//                  7 "&Close" (Cancel on the closing page)
// The product name is put into the texts when they are made. ApplyEnglishTexts
// keeps every non-empty text the language already has and fills the empty and
// missing ones, so explicit texts override single entries.
#pragma once

#include <cstdint>
#include <string>

#include "package_writer/package_writer.h"

namespace package_writer {

constexpr uint32_t kSideBitmapNumber = 1;
// The side panel the side picture fills.
constexpr int kSidePictureWidth = 164, kSidePictureHeight = 314;
constexpr uint32_t kHeaderBitmapNumber = 2;

struct ThemeOptions {
  // Full screen with the title on a backdrop; false: a window of the
  // wizard's size.
  bool full_screen = true;
  bool gradient = true;  // full screen: vertical gradient, else solid top colour
  uint32_t top_colour = 0x00A04010;     // COLORREF 0x00BBGGRR: deep blue
  uint32_t bottom_colour = 0x00200800;  // near black
  std::string title;                    // backdrop title; empty draws none
  uint32_t title_colour = 0x00FFFFFF;
  uint32_t shadow_colour = 0x00000000;
  bool title_right_aligned = false;
  int title_height = 40;  // pixels
  std::string title_face = "Times New Roman";
};

struct Theme {
  SettingsInput settings;      // BuildSettingsBlock -> chunk 5173
  Bytes page_images;          // chunk 5174 as is
  Bytes background_settings;  // chunk 5181 as is
  Bytes title;                // chunk 5176 (zero-terminated); empty: no chunk
};

Theme DefaultTheme(const ThemeOptions& options);

// Fills every text the pages, messages and buttons read with English, the
// product name put in where the texts name it.
void ApplyEnglishTexts(LanguageInput& language, const std::string& product_name);

// A 60-byte LOGFONTA.
Bytes MakeLogFont(int32_t height, int32_t weight, bool italic, const std::string& face);

}  // namespace package_writer
