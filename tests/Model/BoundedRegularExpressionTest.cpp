// Searches of patterns from downloaded files: the same answers as
// QRegularExpression, and an end by the deadline whatever the pattern.
#include "Model/KnowledgeBase/BoundedRegularExpression.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

namespace BoundedRegularExpressionTestFile {

using Outcome = BoundedRegularExpression::Outcome;

TEST(BoundedRegularExpressionTest, AnswersAsQRegularExpressionDoes)
{
    // Subjects are UTF-16, where U+1F600 takes two code units; the last row checks that a dot
    // takes both as one character.
    const struct {
        const char* pattern;
        const char16_t* subject;
    } cases[] = {
        { "4\\.2", u"14.2.1" },
        { "^4", u"14" },
        { "^$", u"" },
        { "[a-z]+$", u"Sketch" },
        { "café", u"Le café" },
        { "É", u"é" },
        { "\\d{3}", u"12a" },
        { "(?i)sketch", u"SKETCH" },
        { "^.$", u"\U0001F600" },
    };
    const CpuTimeDeadline noDeadline;
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QString subject = QString::fromUtf16(c.subject);
        // The expected answer is computed here and not kept in the table. For ^4 and 14, both
        // engines have to find nothing.
        const bool expected = QRegularExpression(pattern).match(subject).hasMatch();
        EXPECT_EQ(
            BoundedRegularExpression(pattern).search(subject, noDeadline), expected ? Outcome::Match : Outcome::NoMatch)
            << c.pattern;
    }
    // A null view has to count as an empty subject, which ^$ matches.
    EXPECT_EQ(BoundedRegularExpression(QStringLiteral("^$")).search(QStringView(), noDeadline), Outcome::Match);

    const BoundedRegularExpression invalid(QStringLiteral("(unclosed"));
    EXPECT_FALSE(invalid.isValid());
    // An invalid pattern answers NoMatch, even for a subject that repeats its text.
    EXPECT_EQ(invalid.search(u"(unclosed", noDeadline), Outcome::NoMatch);
}

TEST(BoundedRegularExpressionTest, TheSearchStopsAtTheDeadline)
{
    // The nested repeats can split forty letters in exponentially many ways, and the closing !
    // makes each split fail, so plain backtracking would run practically without end.
    const BoundedRegularExpression runaway(QStringLiteral("(a+)+$"));
    const QString subject = QString(40, QLatin1Char('a')) + QLatin1Char('!');
    EXPECT_EQ(runaway.search(subject, CpuTimeDeadline::fromNow(0)), Outcome::LimitExceeded) << "already past";

    QElapsedTimer timer;
    timer.start();
    // The argument is in nanoseconds: 20'000'000 is 20 ms.
    EXPECT_EQ(runaway.search(subject, CpuTimeDeadline::fromNow(20'000'000)), Outcome::LimitExceeded);
    EXPECT_LT(timer.elapsed(), 5'000); // loose: about the 20 ms given

    // Without a deadline the matcher's own bound on steps ends it.
    EXPECT_NE(runaway.search(subject, CpuTimeDeadline()), Outcome::Match);
    // Without the ! the same pattern matches at once.
    EXPECT_EQ(runaway.search(u"aaaa", CpuTimeDeadline()), Outcome::Match);
}

} // namespace BoundedRegularExpressionTestFile
