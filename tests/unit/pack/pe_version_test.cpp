// The version resource reader on a small program image built here, and on
// that image cut and bent in the places the reader follows.
#include <gtest/gtest.h>

#include "pack_test_util.h"
#include "tarnix_pack/pe_version.h"

namespace {

using tarnix_pack::ReadPeVersion;

TEST(PeVersion, ReadsVersionAndLanguage) {
  pack_test::Bytes pe = pack_test::VersionedImage(0x00010005, 0x00020003, 0x0409);
  auto v = ReadPeVersion(pe.data(), pe.size());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->version_ms, 0x00010005u);
  EXPECT_EQ(v->version_ls, 0x00020003u);
  ASSERT_TRUE(v->language);
  EXPECT_EQ(*v->language, 0x0409);
}

TEST(PeVersion, WithoutTranslationGivesNoLanguage) {
  pack_test::Bytes pe = pack_test::VersionedImage(0x00010000, 0, std::nullopt);
  auto v = ReadPeVersion(pe.data(), pe.size());
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->language);
}

TEST(PeVersion, BrokenImagesGiveNothing) {
  const pack_test::Bytes good = pack_test::VersionedImage(0x00010005, 0, 0x0407);
  struct Case {
    const char* what;
    size_t at;      // byte to change, or the length to cut to
    uint32_t value; // new u32 there; unused for cuts
    bool cut;
  } cases[] = {
      {"cut inside the headers", 100, 0, true},
      {"cut inside the resources", good.size() - 40, 0, true},
      {"PE header offset past the end", 0x3C, 0x7FFFFFF0, false},
      {"resource directory past the section", pack_test::kResourceDirectoryField, 0x00FFFF00, false},
      {"resource size beyond the section", pack_test::kResourceDirectoryField + 4, 0x7FFFFFFF, false},
      {"section raw data past the end", pack_test::kSectionRawOffsetField, 0x7FFFFF00, false},
      {"fixed info signature wrong", pack_test::kFixedInfoOffset, 0x12345678, false},
  };
  for (const Case& c : cases) {
    pack_test::Bytes b = good;
    if (c.cut)
      b.resize(c.at);
    else
      pack_test::Put32At(b, c.at, c.value);
    EXPECT_FALSE(ReadPeVersion(b.data(), b.size())) << c.what;
  }
  EXPECT_FALSE(ReadPeVersion(nullptr, 0));
}

}  // namespace
