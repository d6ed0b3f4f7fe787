#include "TestApp.h"
#include "TestDatabase.h"
#include "journal/JournalWindow.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableView>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include <algorithm>

namespace {
struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    int change; // the table change, for table events
};
QList<SeenEvent> g_events;

void recordEvent(QAccessibleEvent* event)
{
    const int change =
        event->type() == QAccessible::TableModelChanged
            ? int(static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType())
            : -1;
    g_events << SeenEvent{event->type(), event->object(), change};
    // As a screen reader does: look at what each event is about.
    if (QAccessibleInterface* iface = event->accessibleInterface())
        iface->text(QAccessible::Name);
}

// Turns the accessibility layer on or off in this process, as a screen
// reader's bridge does when the reader starts or stops.
void setAccessibilityActive(bool active)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

// Reads every cell of a grid as a screen reader walking the table does; the
// ids of the cells it was given.
QList<QAccessible::Id> readTable(QTableView* grid)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QList<QAccessible::Id> cells;
    for (int i = 0; i < table->childCount(); ++i) {
        if (QAccessibleInterface* cell = table->child(i)) {
            cell->text(QAccessible::Name);
            cells << QAccessible::uniqueId(cell);
        }
    }
    return cells;
}

double millisecondsOf(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

constexpr int bigShiftRows = 971;
} // namespace

// The journal with a screen reader running: switching to a shift of a thousand
// records costs about what it costs without one.
class TestJournalAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QAccessible::installUpdateHandler(recordEvent); }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void init()
    {
        m_admin.reset();
        m_admin.exec(
            QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                           "data, smena, color, time, vvod, ok, prize, id_doc) "
                           "select 102, 1, 1, 12.5, n, 0, '2024-03-04', 2, 0, 1, "
                           "'2024-03-04 09:00', 'no', 0, 0 from generate_series(1, %1) n")
                .arg(bigShiftRows));
        m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 3, 4), QTime(10, 0)));
        m_app->logIn();
        m_window = std::make_unique<JournalWindow>(m_app->context);
        m_window->FormActivate();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->DBGrid2->setFocus(Qt::TabFocusReason);
    }
    void cleanup()
    {
        setAccessibilityActive(false);
        g_events.clear();
        m_window.reset();
        m_app.reset();
    }

    void switchingToABigShiftCostsAboutWhatItDoesWithoutAReader()
    {
        QTableView* grid = m_window->DBGrid2;
        const auto switchToBigShift = [this] {
            m_window->RadioButton1->click();
            return millisecondsOf([this] { m_window->RadioButton2->click(); });
        };
        double plain = std::numeric_limits<double>::max();
        for (int round = 0; round < 3; ++round)
            plain = std::min(plain, switchToBigShift());
        QCOMPARE(grid->model()->rowCount(), bigShiftRows);

        setAccessibilityActive(true);
        QVERIFY(QAccessible::isActive());
        double withReader = std::numeric_limits<double>::max();
        for (int round = 0; round < 3; ++round) {
            // The reader has read the whole big shift, then the operator goes
            // to the first shift and back.
            const QList<QAccessible::Id> cells = readTable(grid);
            // One row of titles and one column of row numbers; no hidden column.
            QCOMPARE(cells.size(), (bigShiftRows + 1) * (13 + 1));
            m_window->RadioButton1->click();
            g_events.clear();
            withReader =
                std::min(withReader, millisecondsOf([this] { m_window->RadioButton2->click(); }));

            // The switch tells the reader once that the grid's rows are new, and
            // where the current row is, not row by row or cell by cell.
            const auto about = [](QObject* object, QAccessible::Event type) {
                return std::count_if(g_events.begin(), g_events.end(), [&](const SeenEvent& e) {
                    return e.object == object && e.type == type;
                });
            };
            QCOMPARE(about(grid, QAccessible::TableModelChanged), 1);
            const auto reset = std::find_if(g_events.begin(), g_events.end(), [&](auto& e) {
                return e.object == grid && e.type == QAccessible::TableModelChanged;
            });
            QCOMPARE(reset->change, int(QAccessibleTableModelChangeEvent::ModelReset));
            QVERIFY(about(grid, QAccessible::SelectionAdd) <= 1);
            QVERIFY(about(grid, QAccessible::Focus) <= 1);
            QVERIFY(g_events.size() < 20);
            // The cells the reader held for the other shift are gone, none left
            // pointing at rows that are no longer shown.
            QVERIFY(std::none_of(cells.begin(), cells.end(), [](QAccessible::Id id) {
                return QAccessible::accessibleInterface(id) != nullptr;
            }));
        }
        QCOMPARE(grid->model()->rowCount(), bigShiftRows);
        QCOMPARE(grid->currentIndex().row(), 0);
        qInfo("switch to %d records: %.1f ms plain, %.1f ms with a screen reader", bigShiftRows,
              plain, withReader);
        // Generous enough for a busy machine, far below the seconds a per-row or
        // per-cell cost would take.
        QVERIFY2(withReader <= 10 * plain + 300, qPrintable(QString::number(withReader)));
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<JournalWindow> m_window;
};

QTEST_MAIN(TestJournalAccessibility)
#include "tst_JournalAccessibility.moc"
