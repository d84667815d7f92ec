/*
 * Pins the archive format byte by byte: the banner, the header, type codes and directory records,
 * and also how a stored name is cut from an entry's name. Expected bytes are written out by hand,
 * so an encoder and a decoder that share one mistake still fail. The header and the type codes are
 * checked in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/archive_header.h"
#include "archive/directory_records.h"
#include "archive/rez_banner.h"

namespace quarry {
namespace {

// The pieces add up to the size: 2 + 60 + 2 + 60 + 2 + 1 = 127, so the last byte is at index 126.
TEST(Format, BannerIsTheFixed127Bytes) {
  const auto& b = RezBanner();
  const std::string text(b.begin(), b.end());
  EXPECT_EQ(text.substr(0, 2), "\r\n");
  EXPECT_EQ(text.substr(2, 60), "RezMgr Version 1 Copyright (C) 1995 MONOLITH INC.           ");
  EXPECT_EQ(text.substr(62, 2), "\r\n");
  EXPECT_EQ(text.substr(64, 60), "LithTech Resource File" + std::string(38, ' '));
  EXPECT_EQ(text.substr(124, 2), "\r\n");
  EXPECT_EQ(b[126], 0x1A);
}

// Apart from createTime, the high hex digit of each byte differs by field and the low digit counts
// its place within the field, so a swapped field or byte order shows at once.
TEST(Format, HeaderFieldsSitAtTheirOffsetsLittleEndian) {
  ArchiveHeader h;
  h.reserved0 = 0x04030201;
  h.rootDirPos = 0x14131211;
  h.rootDirSize = 0x24232221;
  h.reserved12 = 0x34333231;
  h.dataEnd = 0x44434241;
  // A negative value shows that the sign survives: -2 is stored as FE FF FF FF and must decode to
  // -2 again.
  h.createTime = -2;
  h.reserved24 = 0x54535251;
  h.maxFolderNameLen = 0x64636261;
  h.maxFileNameLen = 0x74737271;
  h.reserved36 = 0x84838281;
  h.reservedByte40 = 0x91;
  h.padding = {0xA1, 0xA2, 0xA3};
  const auto bytes = EncodeHeader(h);
  const uint8_t expected[kHeaderSize] = {
      0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x31, 0x32, 0x33,
      0x34, 0x41, 0x42, 0x43, 0x44, 0xFE, 0xFF, 0xFF, 0xFF, 0x51, 0x52, 0x53, 0x54, 0x61, 0x62,
      0x63, 0x64, 0x71, 0x72, 0x73, 0x74, 0x81, 0x82, 0x83, 0x84, 0x91, 0xA1, 0xA2, 0xA3};
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));
  EXPECT_EQ(DecodeHeader(bytes.data()), h);
}

TEST(Format, TypeCodesAreStoredReversed) {
  struct Case {
    std::string type;
    std::array<uint8_t, 4> field;
  };
  // Shorter types are reversed first and then padded with zeros at the end. A type of four letters
  // leaves no room for a terminator, so decoding must stop after four bytes.
  const Case cases[] = {{"DTX", {'X', 'T', 'D', 0}},
                        {"WAVE", {'E', 'V', 'A', 'W'}},
                        {"", {0, 0, 0, 0}},
                        {"A", {'A', 0, 0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeTypeField(c.type), c.field) << c.type;
    EXPECT_EQ(DecodeTypeField(c.field.data()), c.type) << c.type;
  }
}

// A load gives the stored name, and a dot and the type when there is one; the
// stored name is what brings the entry's name back.
TEST(Format, StoredNameIsTheNameUpToItsLastDot) {
  // An empty type keeps the whole name, dots included. A type that contains a dot is removed
  // whole: "a.B.C" with "B.C" gives "a", not "a.B".
  const struct {
    const char *name, *type, *stored;
  } cases[] = {
      {"TEXTURE.DTX", "DTX", "TEXTURE"}, {"a.b.c", "c", "a.b"},  {"noext", "", "noext"},
      {".hidden", "", ".hidden"},        {"trail.", "", "trail."}, {"", "", ""},
      {"README.Debian", "", "README.Debian"}, {"from.other", "", "from.other"},
      {"other.TXT", "DTX", "other"},  // a name that does not end in its type is cut at its last dot
      {".DTX", "DTX", ""},               {".", "", "."},           {"a.B.C", "B.C", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredName(c.name, c.type), c.stored) << c.name << " " << c.type;
}

TEST(Format, RecordsHaveTheirFixedLayout) {
  std::vector<uint8_t> image;
  AppendFolderRecord(image, {181, 0, 7, "A"});
  EXPECT_EQ(image.size(), 18u);
  AppendFileRecord(image, {171, 10, 5, 42, "DTX", "X"});
  ASSERT_EQ(image.size(), 18u + 31u);
  // The first word is 1 for a folder and 0 for a file. The folder takes 4 * 4 + 2 = 18 bytes; the
  // file takes 5 * 4 for its numbers, 4 for the type, 4 zeros, 2 for the name and a last zero, 31
  // in all. The file record starts right at offset 18, with no alignment padding.
  const std::vector<uint8_t> expected = {
      1, 0, 0, 0, 181, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 'A', 0,
      0, 0, 0, 0, 171, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0, 42, 0, 0, 0,
      'X', 'T', 'D', 0, 0, 0, 0, 0, 'X', 0, 0};
  EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace quarry
