// The engine's text-field reader: fields, whole lines, empty lines that count, blank-
// separated items, and what passes as a number.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/FieldReader.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

TEST(FieldReader, FieldsLinesAndEmptyLines) {
  auto in = FieldReader::FromText("Title, with comma\r\n\r\n \"a,b\" , c\r\n 640 \r\n\r\nlast");
  EXPECT_EQ(in.Line(), "Title, with comma");
  EXPECT_EQ(in.Text(), "a,b");  // the empty line is skipped by default
  EXPECT_EQ(in.Text(), "c");
  EXPECT_EQ(in.Number(), 640);
  in.KeepEmptyLines(true);
  EXPECT_EQ(in.Text(), "");  // now the empty line is a field of its own
  EXPECT_EQ(in.LastField(), "");
  EXPECT_EQ(in.Line(), "last");
  EXPECT_EQ(in.Line(), std::nullopt);
  EXPECT_EQ(in.Text(), std::nullopt);
  EXPECT_TRUE(in.AtEnd());
}

TEST(FieldReader, ItemsSplitAtAnyRunOfSeparators) {
  auto in = FieldReader::FromText("1, 2\t3\r\n\r\n-4.5,,6e1 x");
  std::vector<double> items;
  while (const auto item = in.ItemReal()) items.push_back(*item);
  EXPECT_EQ(items, (std::vector<double>{1, 2, 3, -4.5, 60}));
  EXPECT_EQ(in.LastField(), "x");  // the item that stopped the reading
  EXPECT_EQ(in.Remaining(), 0);
}

TEST(FieldReader, NumbersAreWrittenPlainly) {
  const std::vector<std::pair<std::string, std::optional<double>>> decimals = {
      {"12", 12}, {"-0.5", -0.5}, {"+3", 3}, {".25", 0.25}, {"7.", 7}, {"1e3", 1000}, {"1E-2", 0.01},
      {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1e999", std::nullopt}, {"1 2", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const auto& [text, value] : decimals) EXPECT_EQ(ParseDecimal(text), value) << text;
  const std::vector<std::pair<std::string, std::optional<int64_t>>> wholes = {
      {"640", 640}, {"-1", -1}, {"+7", 7}, {"1.0", std::nullopt}, {"+-1", std::nullopt}, {"", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, value] : wholes) EXPECT_EQ(ParseWhole(text), value) << text;
}

TEST(FieldReader, FilesAboveTheLimitAreNotRead) {
  test::TempDir dir;
  test::WriteFile(dir / "big.txt", std::string(100, '1'));
  EXPECT_FALSE(FieldReader((dir / "big.txt").string(), 99).Ok());
  EXPECT_TRUE(FieldReader((dir / "big.txt").string(), 100).Ok());
  EXPECT_FALSE(FieldReader((dir / "none.txt").string()).Ok());
}

}  // namespace
}  // namespace kwz
