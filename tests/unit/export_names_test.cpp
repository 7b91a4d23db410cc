// The names the export gives files in the export folder.
#include "kept_copy_name.h"
#include "temporary_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The local time goes between the stem and the extension with zero-padded fields, so {2027, 1, 2,
// 23, 59} gives "2027-01-02 23-59".
TEST(KeptCopyName, PutsTheLocalTimeBeforeTheExtension) {
    const TLocalTime morning{2026, 12, 14, 9, 5};
    EXPECT_EQ(KeptCopyName("Таблица по Аренде.xls", morning, 1), "Таблица по Аренде (копия от 2026-12-14 09-05).xls");
    EXPECT_EQ(KeptCopyName("Раздел V Отраслевого соглашения.docx", {2027, 1, 2, 23, 59}, 1),
              "Раздел V Отраслевого соглашения (копия от 2027-01-02 23-59).docx");
}

// The third argument numbers copies made within one minute: 1 adds nothing, and 2 or more appends
// " (n)" after the time.
TEST(KeptCopyName, NumbersTheSecondAndLaterCopiesOfAMinute) {
    const TLocalTime morning{2026, 12, 14, 9, 5};
    EXPECT_EQ(KeptCopyName("Глоссарийl.xls", morning, 2), "Глоссарийl (копия от 2026-12-14 09-05) (2).xls");
    EXPECT_EQ(KeptCopyName("Глоссарийl.xls", morning, 12), "Глоссарийl (копия от 2026-12-14 09-05) (12).xls");
}

// The split is at the last dot, so "стр.1.xls" keeps "стр.1" as its stem; without a dot the time
// is appended at the end.
TEST(KeptCopyName, OnlyTheLastDotStartsTheExtension) {
    EXPECT_EQ(KeptCopyName("стр.1.xls", {2026, 3, 4, 5, 6}, 1), "стр.1 (копия от 2026-03-04 05-06).xls");
    EXPECT_EQ(KeptCopyName("без расширения", {2026, 3, 4, 5, 6}, 1), "без расширения (копия от 2026-03-04 05-06)");
}

TEST(TemporaryFileName, NamesTheProcessAndTheCount) {
    EXPECT_EQ(TemporaryFileName(4242, 7), "~tv4242-7.tmp");
    // The largest 32-bit id must survive the round trip through the name.
    EXPECT_EQ(TemporaryFileOwner(TemporaryFileName(4294967295UL, 1)), 4294967295UL);
}

struct OwnerCase {
    const char* name;
    std::optional<unsigned long> owner;
};

class TemporaryFileOwnerOf : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TemporaryFileOwnerOf, IsFoundOnlyInTheExportsOwnNames) {
    EXPECT_EQ(TemporaryFileOwner(GetParam().name), GetParam().owner) << GetParam().name;
}

// An owner is found only for the exact form "~tv", digits, "-", digits, ".tmp"; empty parts,
// signs, extra parts, other case, text before or after, and an id too large for unsigned long give
// none.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryFileOwnerOf,
    ::testing::Values(OwnerCase{"~tv123-1.tmp", 123}, OwnerCase{"~tv0-99.tmp", 0}, OwnerCase{"~tv123-.tmp", {}},
                      OwnerCase{"~tv-1.tmp", {}}, OwnerCase{"~tv123.tmp", {}}, OwnerCase{"~tv12a-1.tmp", {}},
                      OwnerCase{"~tv+12-1.tmp", {}}, OwnerCase{"~tv12-1-2.tmp", {}}, OwnerCase{"~tv12-1.tmp.xls", {}},
                      OwnerCase{"~TV12-1.TMP", {}}, OwnerCase{"x~tv12-1.tmp", {}}, OwnerCase{"~tv12-1.tmpx", {}},
                      OwnerCase{"~tv99999999999999999999-1.tmp", {}}, OwnerCase{"Таблица по Аренде.xls", {}}));

}  // namespace
