// A title click orders a screen's statement by one column, leaving exactly
// one ORDER BY, whatever the statement held before.

#include "SqlClauses.h"

#include <gtest/gtest.h>

// orderBy looks for the ordering marker, puts the new ordering after it in place of the old one,
// and adds the marker at the end when it is absent.
TEST(SqlClauses, OrderByKeepsOneOrderingAfterItsMarker)
{
    const struct {
        const char *name;
        QStringList lines;
        // Matters only when the ordering marker has to be added; in the first case it is true, yet
        // no WHERE marker appears.
        bool addWhereMarker;
        QStringList expected;
    } cases[] = {
        {"marker inside",
         {"SELECT A FROM T", "WHERE A > 0", "/* Clausula ORDER BY */", "ORDER BY A, B"},
         true,
         {"SELECT A FROM T", "WHERE A > 0", "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}},
        {"no marker: a WHERE marker comes first",
         {"SELECT A FROM T"},
         true,
         {"SELECT A FROM T", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}},
        {"marker only on the first line counts as none",
         {"/* Clausula ORDER BY */ SELECT A FROM T"},
         true,
         {"/* Clausula ORDER BY */ SELECT A FROM T", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"Nome\""}},
        {"no marker and no WHERE marker wanted",
         {"SELECT A FROM T"},
         false,
         {"SELECT A FROM T", "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}},
    };
    for (const auto &c : cases) {
        // A copy, because orderBy edits the list in place and the cases are const.
        QStringList lines = c.lines;
        SqlClauses::orderBy(lines, QStringLiteral("Nome"), c.addWhereMarker);
        EXPECT_EQ(lines, c.expected) << c.name;
        // A second click on the same title changes nothing.
        SqlClauses::orderBy(lines, QStringLiteral("Nome"), c.addWhereMarker);
        EXPECT_EQ(lines, c.expected) << c.name << " (twice)";
    }
}

TEST(SqlClauses, TheColumnIsQuotedWithInnerQuotesDoubled)
{
    // The marker stands on the second line, since on the first it would not count.
    QStringList lines{"SELECT 1", "/* Clausula ORDER BY */"};
    SqlClauses::orderBy(lines, QStringLiteral("Código \"A\""), true);
    // Of the three closing quotes, two are the doubled inner quote and the last ends the
    // identifier.
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"Código \"\"A\"\"\""));
}
