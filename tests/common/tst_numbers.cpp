// Reading a typed number, rounding it, and writing it out as the number column and the target
// names show it.
#include "numbers.h"

#include "warnings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>

// Drives the free number functions with text tables, where each _data slot fills the rows that Qt
// Test then feeds one at a time to the slot of the same name. Text goes in through two readers,
// one giving a double that is clamped when huge, the other an ExactNumber of whole units and a
// decimal scale, or nothing when the number cannot be held. The exact form then goes through
// rounding, stepping and display, so one row can check several functions. An empty expected text
// stands for "no value" in the exact tables. The locale test alone changes process-wide state, and
// puts it back before it checks anything.
class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so every run
    // starts with it.
    void init() { failOnUnexpectedWarnings(); }
    void textToNumber_data();
    void textToNumber();
    void textToNumberClampsHugeDigitStrings_data();
    void textToNumberClampsHugeDigitStrings();
    void textToNumberIgnoresTheLocale();
    void exactNumbers_data();
    void exactNumbers();
    void numberAfterSteps_data();
    void numberAfterSteps();
};

// The rows fix the grammar: blanks and tabs, at most one sign, ASCII digits with at most one
// point, and then whatever follows is ignored. Text that yields no digits gives 0 and is not an
// error.
void TestNumbers::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("leading zeros") << "0001" << 1.0;
    QTest::newRow("plus sign") << "+1" << 1.0;
    QTest::newRow("minus sign") << "-3" << -3.0;
    QTest::newRow("stops at a letter") << "12abc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("fraction") << "1.5" << 1.5;
    QTest::newRow("nearest double to a tenth") << "0.1" << 0.1;
    QTest::newRow("no digit before the point") << ".5" << 0.5;
    QTest::newRow("point without fraction") << "7." << 7.0;
    QTest::newRow("a second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // Expects positive zero; the sign check in the test tells it from -0.0, which == would not.
    QTest::newRow("minus zero is plain zero") << "-0" << 0.0;
    QTest::newRow("minus zero fraction is plain zero") << "-0.000" << 0.0;
    QTest::newRow("sign then point alone") << "+." << 0.0;
    QTest::newRow("blanks and tabs before") << " \t 42" << 42.0;
    QTest::newRow("blank between sign and digits") << "- 3" << 0.0;
    QTest::newRow("two signs") << "+-3" << 0.0;
    QTest::newRow("stops at a blank") << "12 34" << 12.0;
    QTest::newRow("no exponent") << "1e5" << 1.0;
    // The reading takes the 0 and stops at the x, as "1e5" stops at the e and gives 1.
    QTest::newRow("no hexadecimal") << "0x1F" << 0.0;
    QTest::newRow("comma is no point") << "1,5" << 1.0;
    QTest::newRow("other blanks are not skipped") << "\n5" << 0.0;
    QTest::newRow("non-ASCII digits are not digits") << QString::fromUtf8("\u0663") << 0.0;
}

void TestNumbers::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Exact: QCOMPARE on doubles would forgive a conversion that is off by a few units.
    const double value = TextToNumber(text);
    // Seventeen significant digits are enough to tell two neighbouring doubles apart in the
    // failure message.
    QVERIFY2(value == expected, qPrintable(QString::number(value, 'g', 17)));
    QCOMPARE(std::signbit(value), std::signbit(expected));
    // The exact reading is the same number.
    const std::optional<ExactNumber> exact = TextToExactNumber(text);
    // Every row of this table must therefore also fit an ExactNumber; huge numbers belong in the
    // clamping table, which does not ask for the exact reading.
    QVERIFY(exact);
    // The value is units / 10^scale: 15 units at scale 1 are 1.5.
    QCOMPARE(double(exact->units) / std::pow(10.0, exact->scale), expected);
}

void TestNumbers::textToNumberClampsHugeDigitStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // This is 10^400, far past DBL_MAX (about 1.8 x 10^308), so a plain conversion would overflow
    // to infinity.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    QTest::newRow("400 digits") << huge << DBL_MAX;
    QTest::newRow("400 digits, negative") << "-" + huge << -DBL_MAX;
    QTest::newRow("400 digits, then a fraction") << huge + ".5" << DBL_MAX;
    QTest::newRow("zeros before 1 are not huge") << QString(400, u'0') + "1" << 1.0;
    // This is 10^-401, below the smallest double above zero (about 4.9 x 10^-324).
    QTest::newRow("too small becomes zero") << "0." + QString(400, u'0') + "1" << 0.0;
    QTest::newRow("too small and negative becomes zero") << "-." + QString(400, u'0') + "1" << 0.0;
}

void TestNumbers::textToNumberClampsHugeDigitStrings()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = TextToNumber(text);
    QVERIFY(std::isfinite(value));
    QVERIFY2(value == expected, qPrintable(QString::number(value, 'g', 17)));
}

void TestNumbers::textToNumberIgnoresTheLocale()
{
    // A locale with a decimal comma must not change what "." means. It is made for this test
    // alone, in a temporary folder that LOCPATH points the C library to: the system's locales stay
    // as they are.
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    // waitForFinished also returns false when localedef could not be started, so a machine without
    // it skips the test instead of failing it.
    if (!localedef.waitForFinished(2 * 60 * 1000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("localedef cannot make de_DE.UTF-8 (package locales): ") +
                         QString::fromLocal8Bit(localedef.readAll())));
    const QByteArray savedPath = qgetenv("LOCPATH");
    // An unset variable and an empty one both read as an empty array, so this flag decides between
    // restoring and unsetting.
    const bool hadPath = qEnvironmentVariableIsSet("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    // A null locale only asks for the current name. The text belongs to the C library and a later
    // setlocale may overwrite it, hence the copy on the next line.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // Copied while the locale is in force; it later proves that the comma really applied, without
    // which the other checks would show nothing.
    const QByteArray point(std::localeconv()->decimal_point);
    const double value = TextToNumber(u"2.5");
    const std::optional<ExactNumber> exact = TextToExactNumber(u"2.5");
    const QString text = exact ? NumberDisplayText(*exact) : QString();
    // Restored before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the comma locale to the tests that follow.
    std::setlocale(LC_NUMERIC, saved.constData());
    if (hadPath)
        qputenv("LOCPATH", savedPath);
    else
        qunsetenv("LOCPATH");
    QVERIFY(set);
    QCOMPARE(point, QByteArray(","));
    QCOMPARE(value, 2.5);
    QCOMPARE(text, QStringLiteral(" 2.5"));
}

// Shown text starts with a blank where a minus would stand, and has no zero before the point. In
// rows with an empty "shown", "rounded" is a filler that is not compared.
void TestNumbers::exactNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // empty: cannot be held exactly
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("leading zeros") << "0001"
                                   << " 1" << qint64(1);
    QTest::newRow("no number") << "abc"
                               << " 0" << qint64(0);
    QTest::newRow("minus zero is plain zero") << "-0.000"
                                              << " 0" << qint64(0);
    QTest::newRow("stops at a letter") << "12abc"
                                       << " 12" << qint64(12);
    QTest::newRow("zeros ending the fraction") << "7.500"
                                               << " 7.5" << qint64(8);
    QTest::newRow("point without fraction is whole") << "7."
                                                     << " 7" << qint64(7);
    // A tie goes to the even neighbour: 2.5 gives 2, -1.5 gives -2 and 7.5 gives 8.
    QTest::newRow("half to even, down") << "2.5"
                                        << " 2.5" << qint64(2);
    QTest::newRow("half to even, negative") << "-1.5"
                                            << "-1.5" << qint64(-2);
    // As a double this would be plain 2.5 and round to 2; getting 3 needs the rounding to work on
    // the exact units.
    QTest::newRow("just above half") << "2.500000000000000001"
                                     << " 2.500000000000000001" << qint64(3);
    QTest::newRow("no zero before the point") << "-0.05"
                                              << "-.05" << qint64(0);
    QTest::newRow("past 10^15, exact") << "1000000000000001"
                                       << " 1000000000000001" << qint64(1000000000000001);
    // 2^53 + 1, the first whole number that a double cannot hold.
    QTest::newRow("past 2^53, exact") << "9007199254740993"
                                      << " 9007199254740993" << qint64(9007199254740993);
    QTest::newRow("largest 64-bit number") << "9223372036854775807"
                                           << " 9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("lowest 64-bit number") << "-9223372036854775808"
                                          << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("zeros before 1 are not huge") << QString(400, u'0') + "1"
                                                 << " 1" << qint64(1);
    QTest::newRow("one past the largest") << "9223372036854775808"
                                          << "" << qint64(0);
    QTest::newRow("one below the lowest") << "-9223372036854775809"
                                          << "" << qint64(0);
    // One unit would fit 64 bits easily, so it is the scale that is refused here; the row with 18
    // decimals above is accepted.
    QTest::newRow("19 decimals") << ".0000000000000000001"
                                 << "" << qint64(0);
    QTest::newRow("400 digits") << QStringLiteral("1") + QString(400, u'0') << "" << qint64(0);
}

void TestNumbers::exactNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(qint64, rounded);
    const std::optional<ExactNumber> number = TextToExactNumber(text);
    QCOMPARE(number.has_value(), !shown.isEmpty());
    // Rows without a value end here, since there is nothing to dereference.
    if (number) {
        QCOMPARE(NumberDisplayText(*number), shown);
        QCOMPARE(RoundToInteger(*number), rounded);
    }
}

void TestNumbers::numberAfterSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<QString>("shown"); // empty: does not fit

    // In doubles 0.1 + 0.2 gives 0.30000000000000004; in tenths it is 1 + 2 = 3 units.
    QTest::newRow("tenths in decimal") << "0.1"
                                       << "0.2" << qint64(1) << " .3";
    // Start and step differ in scale: a million steps of 1 unit are 1000000 tenths, shown as
    // 100000.
    QTest::newRow("a million tenths") << "0"
                                      << "0.1" << qint64(1000000) << " 100000";
    QTest::newRow("finer scale written as needed") << "1.5"
                                                   << "0.5" << qint64(1) << " 2";
    QTest::newRow("back one step") << "1"
                                   << "1" << qint64(-1) << " 0";
    QTest::newRow("up to the largest") << "9223372036854775000"
                                       << "1" << qint64(807) << " 9223372036854775807";
    QTest::newRow("one past the largest") << "9223372036854775000"
                                          << "1" << qint64(808) << "";
    QTest::newRow("down to the lowest") << "0"
                                        << "-1" << std::numeric_limits<qint64>::max() << "-9223372036854775807";
    // The step is 2^62, so three of them pass 2^63 - 1, yet adding the negative start brings the
    // sum back in range. Only the final result may decide whether it fits.
    QTest::newRow("a product past 64 bits, a sum within")
        << "-9223372036854775807"
        << "4611686018427387904" << qint64(3) << " 4611686018427387905";
    // Even with no steps the result takes the step's three decimals: 9223372036854776000
    // thousandths exceed 9223372036854775807.
    QTest::newRow("a fraction too fine for the whole part") << "9223372036854776"
                                                            << "0.001" << qint64(0) << "";
}

void TestNumbers::numberAfterSteps()
{
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(qint64, steps);
    QFETCH(QString, shown);
    // Both readings are dereferenced unchecked, so each row's start and step must be numbers that
    // TextToExactNumber can hold.
    const std::optional<ExactNumber> number =
        NumberAfterSteps(*TextToExactNumber(start), *TextToExactNumber(step), steps);
    QCOMPARE(number.has_value(), !shown.isEmpty());
    if (number)
        QCOMPARE(NumberDisplayText(*number), shown);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
