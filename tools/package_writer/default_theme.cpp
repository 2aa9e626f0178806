#include "package_writer/default_theme.h"

#include "package_writer/page_pictures.h"
#include "package_writer/page_template_writer.h"

namespace package_writer {

namespace {

// Wizard geometry, pixels at 96 DPI.
constexpr int kWizardWidth = 497;
constexpr int kWizardHeight = 360;
constexpr int kButtonBarHeight = 46;
constexpr int kSideWidth = 164;  // side picture fills the side panel
constexpr int kHeaderHeight = 58;
constexpr int kHeaderPictureSize = 48;  // centred: 5 pixels from top and right
constexpr int kPanelHeight = kWizardHeight - kButtonBarHeight;  // 314
static_assert(kSideWidth == kSidePictureWidth && kPanelHeight == kSidePictureHeight);

// Inner pages: the body is the full width below the header.
constexpr int kInnerLeft = 28;
constexpr int kInnerRight = kWizardWidth - kInnerLeft;  // 469
// Welcome and finish: the body is right of the side panel.
constexpr int kOuterLeft = 16;
constexpr int kOuterRight = kWizardWidth - kSideWidth - kOuterLeft;  // 317

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kSideBlue = 0x00783410;  // the side picture's darkest tone

constexpr uint32_t kVisibleChild = style::kChild | style::kVisible;
// Text that only shows: a static control that does not eat "&".
constexpr uint32_t kLabel = kVisibleChild | style::kNoPrefix;
// Rich text that only shows (markup, large headlines).
constexpr uint32_t kRichDisplay = kVisibleChild | style::kMultiLine | style::kReadOnly;
// Rich text in an edit box: scrolls, takes the focus, can be selected.
// The scroll bar comes only when the text needs it: with a scroll bar that is
// always there, Wine's rich edit wraps the text under it.
constexpr uint32_t kRichBox = kVisibleChild | style::kTabStop | style::kVScroll | style::kMultiLine |
                              style::kReadOnly | style::kAutoVScroll;

ControlInput Control(uint16_t type, uint16_t id, uint32_t window_style, int left, int top, int right,
                    int bottom) {
  ControlInput c;
  c.type = type;
  c.id = id;
  c.style = window_style;
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  return c;
}

ControlInput Label(uint16_t id, int left, int top, int right, int bottom) {
  return Control(kStaticText, id, kLabel, left, top, right, bottom);
}

ControlInput RichBox(uint16_t id, int left, int top, int right, int bottom) {
  ControlInput c = Control(kRichText, id, kRichBox, left, top, right, bottom);
  c.extended_style = style::kClientEdge;
  c.options = kRichTextEditLook;
  return c;
}

std::vector<ControlInput> ButtonBar() {
  // Three 75 x 23 buttons centred under the etched line, Back and Next side
  // by side, Cancel apart at the right margin.
  constexpr int kTop = 12, kBottom = 35, kWidth = 75, kMargin = 11, kGap = 10;
  constexpr int kCancelLeft = kWizardWidth - kMargin - kWidth;
  constexpr int kNextLeft = kCancelLeft - kGap - kWidth;
  constexpr int kBackLeft = kNextLeft - kWidth;
  constexpr uint32_t kButton = kVisibleChild | style::kTabStop;
  return {
      Control(kPushButton, 1045, kButton, kBackLeft, kTop, kBackLeft + kWidth, kBottom),
      Control(kPushButton, 1, kButton | style::kDefPushButton, kNextLeft, kTop, kNextLeft + kWidth,
              kBottom),
      Control(kPushButton, 2, kButton, kCancelLeft, kTop, kCancelLeft + kWidth, kBottom),
  };
}

// Welcome and finish pages: side picture, white body.
PageTemplateInput OuterPage() {
  PageTemplateInput p;
  p.body_colour = kWhite;
  p.body_text_colour = kBlack;
  p.side_width = kSideWidth;
  p.side_colour = kSideBlue;
  p.side_bitmap = kSideBitmapNumber;
  return p;
}

// Inner pages: white header with title, subtitle and the small picture at the
// right, an etched line under it; the body in the dialog colour.
PageTemplateInput InnerPage() {
  PageTemplateInput p;
  p.flags = template_flags::kHeaderLine | template_flags::kHeaderCentred | template_flags::kHeaderRight;
  p.edit_colour = kWhite;
  p.header_height = kHeaderHeight;
  p.header_colour = kWhite;
  p.header_text_colour = kBlack;
  p.header_bitmap = kHeaderBitmapNumber;
  constexpr int kPictureMargin = (kHeaderHeight - kHeaderPictureSize) / 2;
  constexpr int kTextRight = kWizardWidth - kPictureMargin - kHeaderPictureSize - 10;
  p.header = {
      Control(kRichText, 1046, kRichDisplay, 16, 10, kTextRight, 26),
      Label(1047, kInnerLeft, 28, kTextRight, 54),
  };
  return p;
}

PageTemplateInput Welcome() {
  PageTemplateInput p = OuterPage();
  p.body = {
      Control(kRichText, 1000, kRichDisplay, kOuterLeft, 18, kOuterRight, 64),
      Label(1001, kOuterLeft, 76, kOuterRight, 104),
      Label(1002, kOuterLeft, 112, kOuterRight, 166),
      Label(1003, kOuterLeft, 178, kOuterRight, 206),
  };
  return p;
}

PageTemplateInput Information() {
  PageTemplateInput p = InnerPage();
  p.body = {
      Label(1000, kInnerLeft, 12, kInnerRight, 40),
      RichBox(1002, kInnerLeft, 44, kInnerRight, 214),
      Label(1003, kInnerLeft, 222, kInnerRight, 248),
  };
  return p;
}

PageTemplateInput Licence() {
  PageTemplateInput p = InnerPage();
  constexpr uint32_t kRadio = kVisibleChild | style::kAutoRadioButton;
  p.body = {
      Label(1000, kInnerLeft, 12, kInnerRight, 40),
      RichBox(1001, kInnerLeft, 44, kInnerRight, 196),
      Control(kRadioButton, 1002, kRadio | style::kGroup | style::kTabStop, kInnerLeft, 204,
              kInnerRight, 221),
      Control(kRadioButton, 1003, kRadio, kInnerLeft, 225, kInnerRight, 242),
  };
  return p;
}

PageTemplateInput Folder() {
  PageTemplateInput p = InnerPage();
  p.edit_colour = kUnset;  // the folder box keeps the system's window colour
  ControlInput edit = Control(kEditBox, 1004, kVisibleChild | style::kTabStop | style::kAutoHScroll,
                             kInnerLeft, 84, kInnerRight - 37, 105);
  edit.extended_style = style::kClientEdge;
  constexpr int kValueLeft = kInnerLeft + 104;
  p.body = {
      Label(1000, kInnerLeft, 12, kInnerRight, 40),
      Label(1001, kInnerLeft, 44, kInnerRight, 72),
      edit,
      Control(kPushButton, 1005, kVisibleChild | style::kTabStop, kInnerRight - 31, 83, kInnerRight,
              106),
      Label(1002, kInnerLeft, 120, kInnerRight, 148),
      Label(1003, kInnerLeft, 152, kInnerRight, 180),
      Label(1017, kInnerLeft, 212, kValueLeft - 4, 226),
      Label(1016, kValueLeft, 212, kValueLeft + 120, 226),
      Label(1018, kInnerLeft, 230, kValueLeft - 4, 244),
      Label(1019, kValueLeft, 230, kValueLeft + 120, 244),
  };
  return p;
}

PageTemplateInput Ready() {
  PageTemplateInput p = InnerPage();
  p.body = {
      Label(1000, kInnerLeft, 12, kInnerRight, 40),
      RichBox(1001, kInnerLeft, 48, kInnerRight, 204),
      Label(1002, kInnerLeft, 214, kInnerRight, 242),
  };
  return p;
}

// The pages of the choices: ids 1020 and up are theirs. The tree draws its
// check boxes itself (state images), so it has no TVS_CHECKBOXES.
ControlInput ChoiceTree(int left, int top, int right, int bottom) {
  ControlInput c = Control(kTreeView, 1020,
                          kVisibleChild | style::kTabStop | style::kTreeButtons | style::kTreeLines |
                              style::kTreeLinesAtRoot | style::kTreeNoDrag | style::kTreeShowSelection,
                          left, top, right, bottom);
  c.extended_style = style::kClientEdge;
  return c;
}

PageTemplateInput Components() {
  PageTemplateInput p = InnerPage();
  constexpr int kListLeft = kInnerLeft + 84, kTreeRight = 318;
  p.body = {
      Label(1000, kInnerLeft, 8, kInnerRight, 36),
      // A plain static: its "&" underlines the type list's key.
      Control(kStaticText, 1024, kVisibleChild, kInnerLeft, 44, kListLeft - 4, 58),
      // A drop-down list's rectangle includes its open list.
      Control(kComboBox, 1023, kVisibleChild | style::kTabStop | style::kVScroll | style::kDropDownList,
              kListLeft, 40, kInnerRight, 160),
      ChoiceTree(kInnerLeft, 68, kTreeRight, 222),
      Control(kGroupBox, 1028, kVisibleChild | 0x7, kTreeRight + 8, 62, kInnerRight, 222),
      Label(1021, kTreeRight + 16, 80, kInnerRight - 8, 214),
      Label(1022, kInnerLeft, 230, kInnerRight, 246),
  };
  return p;
}

PageTemplateInput Tasks() {
  PageTemplateInput p = InnerPage();
  p.body = {
      Label(1000, kInnerLeft, 8, kInnerRight, 36),
      ChoiceTree(kInnerLeft, 42, kInnerRight, 246),
  };
  return p;
}

PageTemplateInput StartMenu() {
  PageTemplateInput p = InnerPage();
  p.edit_colour = kUnset;  // the edit box and the list keep the system's window colour
  ControlInput edit = Control(kEditBox, 1025, kVisibleChild | style::kTabStop | style::kAutoHScroll,
                             kInnerLeft, 72, kInnerRight, 93);
  edit.extended_style = style::kClientEdge;
  ControlInput list = Control(kListBox, 1026,
                             kVisibleChild | style::kTabStop | style::kVScroll | style::kListNotify |
                                 style::kListSort | style::kListNoIntegralHeight,
                             kInnerLeft, 98, kInnerRight, 220);
  list.extended_style = style::kClientEdge;
  p.body = {
      Label(1000, kInnerLeft, 8, kInnerRight, 36),
      Label(1001, kInnerLeft, 40, kInnerRight, 68),
      edit,
      list,
      Control(kCheckBox, 1027, kVisibleChild | style::kTabStop | style::kAutoCheckBox, kInnerLeft, 228,
              kInnerRight, 245),
  };
  return p;
}

PageTemplateInput Progress() {
  PageTemplateInput p = InnerPage();
  constexpr int kBarRight = kInnerRight - 44;
  p.body = {
      Label(1000, kInnerLeft, 16, kInnerRight, 30),
      Label(1008, kInnerLeft, 34, kInnerRight, 48),
      Control(kProgressBar, 1009, kVisibleChild, kInnerLeft, 56, kBarRight, 74),
      Control(kStaticText, 1010, kLabel | style::kRight, kBarRight + 6, 58, kInnerRight, 72),
      Label(1001, kInnerLeft, 92, kInnerRight, 120),
  };
  return p;
}

PageTemplateInput Finish() {
  PageTemplateInput p = OuterPage();
  p.body = {
      // 1000 also takes the failure text, stretched down to 1002's bottom.
      Control(kRichText, 1000, kRichDisplay, kOuterLeft, 18, kOuterRight, 64),
      Label(1001, kOuterLeft, 76, kOuterRight, 104),
      Label(1002, kOuterLeft, 112, kOuterRight, 150),
      Control(kPushButton, 1014, kVisibleChild | style::kTabStop, kOuterLeft, 162, kOuterLeft + 170,
              185),
      Control(kCheckBox, 1015, kVisibleChild | style::kTabStop | style::kAutoCheckBox, kOuterLeft,
              196, kOuterRight, 213),
      Label(1003, kOuterLeft, 226, kOuterRight, 254),
  };
  return p;
}

// A LOGFONTA: the 28-byte head, then the face name in 32 bytes.
Bytes LogFont(int32_t height, int32_t weight, bool italic, const std::string& face, uint8_t quality,
              uint8_t pitch_and_family) {
  Bytes b;
  Put32(b, static_cast<uint32_t>(height));
  Put32(b, 0);  // width
  Put32(b, 0);  // escapement
  Put32(b, 0);  // orientation
  Put32(b, static_cast<uint32_t>(weight));
  b.push_back(italic ? 1 : 0);
  b.push_back(0);  // underline
  b.push_back(0);  // strike-out
  b.push_back(1);  // DEFAULT_CHARSET
  b.push_back(0);  // OUT_DEFAULT_PRECIS
  b.push_back(0);  // CLIP_DEFAULT_PRECIS
  b.push_back(quality);
  b.push_back(pitch_and_family);
  for (size_t i = 0; i < 32; ++i) b.push_back(i < 31 && i < face.size() ? face[i] : 0);
  return b;
}

}  // namespace

Bytes MakeLogFont(int32_t height, int32_t weight, bool italic, const std::string& face) {
  return LogFont(height, weight, italic, face, 0, 0x22);  // VARIABLE_PITCH | FF_SWISS
}

Theme DefaultTheme(const ThemeOptions& options) {
  Theme theme;
  SettingsInput& s = theme.settings;
  s.flags = options.full_screen ? 0x2u | (options.gradient ? 0x4u : 0u) : 0u;
  s.background_colour = options.top_colour;
  s.gradient_colour = options.bottom_colour;
  s.wizard_width = kWizardWidth;
  s.wizard_height = kWizardHeight;
  s.second_flags = 0x1 | 0x2;  // etched line over the buttons; themed controls
  s.dialog_font = MakeLogFont(-11, 400, false, "Tahoma");  // 8 points at 96 DPI
  s.button_bar_colour = kUnset;
  s.button_bar_height = kButtonBarHeight;
  SetButtonBar(s, ButtonBar());
  SetPageTemplate(s, 0, Welcome());
  SetPageTemplate(s, 1, Information());
  SetPageTemplate(s, 2, Licence());
  SetPageTemplate(s, 3, Folder());
  SetPageTemplate(s, 4, Ready());
  SetPageTemplate(s, 5, Progress());
  SetPageTemplate(s, 6, Finish());
  SetPageTemplate(s, 7, Components());
  SetPageTemplate(s, 8, Tasks());
  SetPageTemplate(s, 9, StartMenu());

  theme.page_images = BuildPageImageTable({SidePicture(kSideWidth, kPanelHeight), HeaderPicture(kHeaderPictureSize)});

  Bytes& bg = theme.background_settings;
  Put32(bg, options.shadow_colour);
  Put32(bg, options.title_colour);
  Put32(bg, options.title_right_aligned ? 1 : 0);
  // Bold italic, smoothed (ANTIALIASED_QUALITY), a serif face when the
  // named one is missing (VARIABLE_PITCH | FF_ROMAN).
  Bytes title_font = LogFont(-options.title_height, 700, true, options.title_face, 4, 0x12);
  bg.insert(bg.end(), title_font.begin(), title_font.end());

  if (!options.title.empty()) {
    theme.title.assign(options.title.begin(), options.title.end());
    theme.title.push_back(0);
  }
  return theme;
}

}  // namespace package_writer
