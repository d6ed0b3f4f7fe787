#include "TestDatabase.h"
#include "screenshots/GuidePicture.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString sourceDir = QStringLiteral(PIECEWORK_SOURCE_DIR);
const QString madeDir = QStringLiteral(MADE_PICTURES_DIR);

// Every picture a guide names, as a path from the source folder, with the guide that names it.
QMap<QString, QString> namedPictures()
{
    static const QRegularExpression imageLink(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    QMap<QString, QString> named;
    QStringList guides;
    for (const QString& name : QDir(sourceDir + QStringLiteral("/docs"))
                                   .entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        guides << QStringLiteral("docs/") + name;
    guides << QStringLiteral("README.md");
    for (const QString& guide : guides) {
        QFile file(sourceDir + u'/' + guide);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString folder = QFileInfo(guide).path();
        for (const auto& match : imageLink.globalMatch(text)) {
            const QString path = QDir::cleanPath(folder + u'/' + match.captured(1));
            named.insert(path, guide);
        }
    }
    return named;
}

void runOrFail(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(timeoutMs), qPrintable(program));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

// How many pixels of two pictures of one size differ.
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            differing += left.pixel(x, y) != right.pixel(x, y);
    return differing;
}

} // namespace

// Each picture a guide names exists and is what this build draws from the
// demo of the pictures' date; a window that changed without its picture being
// drawn again fails here, with the new picture left in MADE_PICTURES_DIR.
class TestGuidePictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_named = namedPictures();
        QVERIFY2(!m_named.isEmpty(), "the guides name no picture");

        QProcess date;
        date.start(QStringLiteral(SCREENSHOTS_PROGRAM), {QStringLiteral("--date")});
        QVERIFY(date.waitForFinished(30000));
        const QString today = QString::fromLatin1(date.readAllStandardOutput()).trimmed();
        QVERIFY2(QDate::fromString(today, Qt::ISODate).isValid(), qPrintable(today));

        // A database built afresh, as scripts/demo builds it for the pictures:
        // the demo's random draws follow the plans, and the plans the statistics.
        const QString pg = sourceDir + QStringLiteral("/scripts/pg");
        runOrFail(pg, {QStringLiteral("reset"), testdb::host()}, 120000);
        for (const QString& sql : {QStringLiteral("seed"), QStringLiteral("pictures")})
            runOrFail(pg,
                      {QStringLiteral("psql"), testdb::host(), QStringLiteral("-q"),
                       QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-v"), QStringLiteral("today=") + today, QStringLiteral("-f"),
                       sourceDir + QStringLiteral("/db/demo/") + sql + QStringLiteral(".sql")},
                      240000);
        QDir(madeDir).removeRecursively();
        runOrFail(QStringLiteral(SCREENSHOTS_PROGRAM), {testdb::host(), madeDir}, 240000);
    }

    void everyNamedPictureExists()
    {
        QStringList missing;
        for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
            if (!QFileInfo::exists(sourceDir + u'/' + it.key()))
                missing << it.value() + QStringLiteral(" names ") + it.key();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    // Besides the guides' pictures, the README shows the client under Wine,
    // saved by the Windows installer check (scripts/test --windows) into
    // docs/windows; no other picture is named.
    void otherPicturesAreTheWindowsCheck()
    {
        QStringList misplaced;
        for (auto it = m_named.cbegin(); it != m_named.cend(); ++it) {
            const QString folder = QFileInfo(it.key()).path();
            if (folder == QStringLiteral("docs/pictures"))
                continue;
            if (folder != QStringLiteral("docs/windows") ||
                QImage(sourceDir + u'/' + it.key()).isNull())
                misplaced << it.value() + QStringLiteral(" names ") + it.key();
        }
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u'\n')));
    }

    void everyNamedPictureIsWhatThisBuildDraws_data()
    {
        QTest::addColumn<QString>("picture");
        for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
            if (QFileInfo(it.key()).path() == QStringLiteral("docs/pictures"))
                QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void everyNamedPictureIsWhatThisBuildDraws()
    {
        QFETCH(QString, picture);
        const QString made = madeDir + u'/' + QFileInfo(picture).fileName();
        QVERIFY2(QFileInfo::exists(made), "the screenshot program draws no picture of this name");

        QImageReader committedReader(sourceDir + u'/' + picture);
        const QImage committed = committedReader.read();
        QVERIFY2(!committed.isNull(), qPrintable(committedReader.errorString()));
        const QImage drawn(made);
        QVERIFY(!drawn.isNull());

        const QString redraw =
            QStringLiteral("draw the pictures again: scripts/demo --screenshots docs/pictures");
        QVERIFY2(committed.size() == drawn.size(),
                 qPrintable(QStringLiteral("the window's size changed; ") + redraw));
        const int differing = differingPixels(committed, drawn);
        QVERIFY2(differing == 0, qPrintable(QString::number(differing) +
                                            QStringLiteral(" pixels differ; ") + redraw));
        // Written by the screenshot program of this release, and not edited since.
        QCOMPARE(committed.text(QString::fromLatin1(guide_picture::ProgramKey)),
                 guide_picture::programText());
        QCOMPARE(committed.text(QString::fromLatin1(guide_picture::DigestKey)),
                 guide_picture::pixelDigest(committed));
    }

    // A picture no guide names any more is left over from an older guide.
    void everyPictureOfTheFolderIsNamed()
    {
        QStringList unnamed;
        for (const QString& name : QDir(sourceDir + QStringLiteral("/docs/pictures"))
                                       .entryList({QStringLiteral("*.png")}, QDir::Files))
            if (!m_named.contains(QStringLiteral("docs/pictures/") + name))
                unnamed << name;
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    }

private:
    QMap<QString, QString> m_named;
};

QTEST_GUILESS_MAIN(TestGuidePictures)
#include "tst_GuidePictures.moc"
