#include <gtest/gtest.h>

#include "wizard/page_sequence.h"

#include <vector>

namespace tarnix {
namespace {

using Sequence = std::vector<uint8_t>;

// As the loader leaves them: 12 bytes, the closing page, then 255.
const Sequence kFull = {0, 1, 2, 3, 4, 5, 6, 10, 255, 0, 0, 0};
const Sequence kEleven = {0, 1, 2, 3, 4, 5, 6, 1, 1, 1, 6, 255};  // no room for the closing page
const Sequence kNoProgress = {0, 4, 6, 10, 255, 0, 0, 0, 0, 0, 0, 0};
const Sequence kFinishAfterOther = {4, 5, 1, 6, 10, 255, 0, 0, 0, 0, 0, 0};

ByteView View(const Sequence& s) { return ByteView{s.data(), s.size()}; }

TEST(PageSequence, WhereEachResultLeads) {
  constexpr int kFromEntry = -100;  // the shown page is the entry at the position
  struct Case {
    const char* what;
    const Sequence* sequence;
    int position, shown, result;
    bool install_allowed;
    int to;
    bool ended, install;
  } cases[] = {
      {"next", &kFull, 0, kFromEntry, kResultNext, false, 1, false, false},
      {"next on the finish page shows the closing page", &kFull, 6, kFromEntry, kResultNext, false, 7, false, false},
      {"next on the closing page ends", &kFull, 7, kFromEntry, kResultNext, false, 8, true, false},
      {"back", &kFull, 3, kFromEntry, kResultBack, false, 2, false, false},
      {"back on the first entry stays", &kFull, 0, kFromEntry, kResultBack, false, 0, false, false},
      {"cancel goes to the closing page", &kFull, 2, kFromEntry, kResultCancel, false, 7, false, false},
      {"cancel on the closing page ends", &kFull, 7, kFromEntry, kResultCancel, false, 7, true, false},
      {"any other result shows the page again", &kFull, 4, kFromEntry, 0, false, 4, false, false},
      {"an unknown result too", &kFull, 4, kFromEntry, 99, true, 4, false, false},
      {"eleven pages: next on the last ends", &kEleven, 10, kFromEntry, kResultNext, false, 11, true, false},
      {"eleven pages: cancel ends", &kEleven, 3, kFromEntry, kResultCancel, false, 11, true, false},
      {"install without a progress page", &kNoProgress, 1, kFromEntry, kResultNext, true, 2, false, true},
      {"not allowed: just the finish page", &kNoProgress, 1, kFromEntry, kResultNext, false, 2, false, false},
      {"from the progress page no second installation", &kFull, 5, kFromEntry, kResultNext, true, 6, false, false},
      // The progress page's jump request left the position before the finish
      // page; the page shown was still the progress page.
      {"after a jump from the progress page", &kFinishAfterOther, 2, kPageProgress, kResultNext, true, 3, false, false},
      {"the same position from another page", &kFinishAfterOther, 2, kFromEntry, kResultNext, true, 3, false, true},
      {"a jump to the first entry", &kFull, -1, kPageFinish, kResultNext, false, 0, false, false},
      {"a view shorter than the position ends", &kFull, 20, kFromEntry, kResultNext, false, 21, true, false},
  };
  for (const Case& c : cases) {
    SequenceMove m = c.shown == kFromEntry
                         ? MoveAfterPage(View(*c.sequence), c.position, c.result, c.install_allowed)
                         : MoveAfterPage(View(*c.sequence), c.position, c.shown, c.result, c.install_allowed);
    EXPECT_EQ(m.position, c.to) << c.what;
    EXPECT_EQ(m.ended, c.ended) << c.what;
    EXPECT_EQ(m.install_here, c.install) << c.what;
  }
}

TEST(PageSequence, JumpsEntriesAndButtonMasks) {
  struct Jump {
    const Sequence* sequence;
    int position, type, to;
  } jumps[] = {
      {&kFull, 5, kPageFinish, 5},
      {&kFull, 3, kPageWelcome, -1},
      {&kFull, 5, 9, 5},  // none: unchanged
      {&kEleven, 5, kPageFinish, 5},  // the first entry of the type
      {&kNoProgress, 1, 5, 1},
  };
  for (const Jump& j : jumps) EXPECT_EQ(JumpPosition(View(*j.sequence), j.position, j.type), j.to) << j.type;
  const Sequence after_end = {0, 255, 6};
  EXPECT_EQ(JumpPosition(View(after_end), 0, kPageFinish), 0);  // nothing is read past 255
  EXPECT_EQ(JumpPosition(ByteView{}, 4, kPageFinish), 4);

  EXPECT_EQ(SequenceEntry(View(kFull), 7), kPageClosing);
  EXPECT_EQ(SequenceEntry(View(kFull), -1), kSequenceEnd);
  EXPECT_EQ(SequenceEntry(View(kFull), 12), kSequenceEnd);

  struct Mask {
    uint32_t requested;
    int type;
    bool single;
    uint32_t effective;
  } masks[] = {
      {0x007, kPageWelcome, false, 0x006},  // no Back on the welcome page
      {0x007, 1, false, 0x007},
      {0x003, 3, true, 0x103},              // single page: Cancel asks nothing
      {0x007, kPageWelcome, true, 0x106},
      {0x104, kPageFinish, false, 0x104},
  };
  for (const Mask& m : masks) EXPECT_EQ(EffectiveButtonMask(m.requested, m.type, m.single), m.effective) << m.type;
}

}  // namespace
}  // namespace tarnix
