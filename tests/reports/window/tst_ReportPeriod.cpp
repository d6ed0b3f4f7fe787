/*
 * Data-driven tests of the plain helpers behind the period reports, each called directly with
 * fixed inputs. They cover the note on how far a standby server's data reaches, the default
 * previous-month period for a given day, the report title with both dates, the mapping from the
 * kind radio index to a naimen filter, and the colour suffix of an operation cell. The kind test
 * compiles the filter texts with db::RowFilter and checks that every row falls under exactly the
 * kind outputKindText names for it.
 */
#include "db/RowFilter.h"
#include "period/ReadingNote.h"
#include "period/ReportPeriod.h"
#include "reports/ProductExport.h"
#include "rules/OutputKind.h"

#include <QtTest>

class TestReportPeriod : public QObject {
    Q_OBJECT
private slots:
    // The primary's data is current and needs no note; a standby's reaches
    // as far as the last change it replayed, which it may not know.
    void readingNoteSaysHowFarAStandbyReaches_data()
    {
        QTest::addColumn<bool>("standby");
        QTest::addColumn<QString>("replayed");
        QTest::addColumn<QString>("note");
        // The primary row passes an empty replay time and expects an empty note, so nothing is
        // added to the primary's reports.
        QTest::newRow("primary") << false << ""
                                 << "";
        QTest::newRow("standby") << true << "13.12.2026 19:20:05"
                                 << "Данные резервного сервера: учтены изменения по 13.12.2026 "
                                    "19:20:05";
        // On a standby, an empty replay time does not read as current data: the note says the time
        // of the last replayed change is unknown.
        QTest::newRow("standby that replayed nothing yet")
            << true << ""
            << "Данные резервного сервера: время последнего учтённого изменения неизвестно";
    }
    void readingNoteSaysHowFarAStandbyReaches()
    {
        QFETCH(bool, standby);
        QFETCH(QString, replayed);
        QFETCH(QString, note);
        // readingNote takes a braced pair, so the order of its fields matters: the standby flag
        // comes first, then the replay time.
        QCOMPARE(report_period::readingNote({standby, replayed}), note);
    }

    void defaultPeriodIsThePreviousMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The period starts on the first day of the previous month and ends on the first day of
        // today's month; 15 Jan 2024 crosses the year boundary to 1 Dec 2023 – 1 Jan 2024.
        QTest::newRow("January runs from December")
            << QDate(2024, 1, 15) << QDate(2023, 12, 1) << QDate(2024, 1, 1);
        // Both ends of a month give the same period: 1 Apr 2021 and a 31 Mar 2024 in the next row
        // each yield the whole previous month, so the day within the month does not shift it.
        QTest::newRow("first day of a month")
            << QDate(2021, 4, 1) << QDate(2021, 3, 1) << QDate(2021, 4, 1);
        QTest::newRow("last day of a month")
            << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 3, 1);
        QTest::newRow("December") << QDate(2025, 12, 9) << QDate(2025, 11, 1) << QDate(2025, 12, 1);
    }
    void defaultPeriodIsThePreviousMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const report_period::Period period = report_period::previousMonth(today);
        QCOMPARE(period.start, start);
        QCOMPARE(period.end, end);
    }

    void titleWritesBothDates()
    {
        // The prefix is kept as given, leading spaces included, and both dates follow in
        // dd.MM.yyyy form joined by "по".
        QCOMPARE(report_period::title(QStringLiteral("   Отчет по рабочим за период с "),
                                      {QDate(2021, 3, 1), QDate(2021, 4, 1)}),
                 QStringLiteral("   Отчет по рабочим за период с 01.03.2021 по 01.04.2021"));
    }

    void kindChoiceFiltersOnNaimen_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("filter");
        // Index 0 yields no filter; value_or turns the empty optional into a null QString, which
        // compares equal to QString().
        QTest::newRow("all") << 0 << QString();
        QTest::newRow("finished goods") << 1 << QStringLiteral("naimen=0");
        QTest::newRow("blanks") << 2 << QStringLiteral("naimen<>0");
    }
    void kindChoiceFiltersOnNaimen()
    {
        QFETCH(int, index);
        QFETCH(QString, filter);
        // For indexes 1 and 2 the filter is plain text over the naimen field, in the form
        // db::RowFilter compiles below.
        QCOMPARE(report_period::kindFilter(index).value_or(QString()), filter);
    }

    // Every operation falls under exactly the kind its text names, so that
    // "Все" is always "Готовая продукция" and "Заготовки" together.
    void kindChoiceAgreesWithTheKindText_data()
    {
        QTest::addColumn<int>("naimen");
        QTest::addColumn<QString>("text");
        QTest::newRow("finished goods") << 0 << QStringLiteral("Готовая продукция");
        QTest::newRow("blanks") << 1 << QStringLiteral("Заготовки");
        // Kinds other than 0 and 1 are included on purpose: outputKindText calls them blanks, so
        // the "naimen<>0" filter has to match them as well.
        QTest::newRow("unknown kind 2") << 2 << QStringLiteral("Заготовки");
        QTest::newRow("negative kind") << -1 << QStringLiteral("Заготовки");
    }
    void kindChoiceAgreesWithTheKindText()
    {
        QFETCH(int, naimen);
        QFETCH(QString, text);
        QCOMPARE(outputKindText(naimen), text);
        const QStringList fields{QStringLiteral("naimen")};
        const QList<QVariant> row{naimen};
        // The filters for indexes 1 and 2 are compiled against a one-field row holding only
        // naimen, so the match depends on that value alone; the dereference relies on both indexes
        // returning a filter.
        const bool finished =
            db::RowFilter::compile(*report_period::kindFilter(1), fields).matches(row);
        const bool blanks =
            db::RowFilter::compile(*report_period::kindFilter(2), fields).matches(row);
        // Exactly one of the two filters matches each row, and it is the one whose name
        // outputKindText returns; for naimen 2, "naimen=0" fails and "naimen<>0" matches.
        QCOMPARE(finished, text == QStringLiteral("Готовая продукция"));
        QCOMPARE(blanks, text == QStringLiteral("Заготовки"));
    }

    void operationCellNamesTheColour_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        // Colour 0 and negative colours add no suffix, 1 adds "(грунт)", and 5 is written as its
        // number.
        QTest::newRow("none") << 0 << QStringLiteral("Покраска");
        QTest::newRow("negative") << -2 << QStringLiteral("Покраска");
        QTest::newRow("primer") << 1 << QStringLiteral("Покраска (грунт)");
        QTest::newRow("RAL") << 5 << QStringLiteral("Покраска (цвет: 5)");
    }
    void operationCellNamesTheColour()
    {
        QFETCH(int, color);
        QFETCH(QString, text);
        QCOMPARE(product_export::operationText(QStringLiteral("Покраска"), color), text);
    }
};

QTEST_GUILESS_MAIN(TestReportPeriod)
#include "tst_ReportPeriod.moc"
