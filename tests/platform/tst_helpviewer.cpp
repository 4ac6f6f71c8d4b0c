/*
 * Tests HelpViewer, which reads a help file of @@topic sections and shows them in a top-level
 * window named frmHelp holding a QTextBrowser named txtTopic. The helpers find that browser, read
 * its heading, text and links, and click a link at its position in the viewport. Each test makes
 * its own viewer on a file written into a temporary folder, or on the shipped help file. Cleanup
 * fails any test that leaves a help window open. The window appears only on the first context or
 * contents call and goes away on quit, on a user's close, or with the viewer.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QWidget>

#include "platform/HelpViewer.h"

using hse::HelpViewer;

namespace {

// Covers text before the first marker, which must never be shown. It also holds links to an
// existing topic (130), a missing one (55) and two outside the help file, a title containing < and
// &, and a title padded with blanks.
const char* const kSmallHelp =
    "A note for editors of this file: not a topic.\n"
    "@@topic 10 Contents\n"
    "<p>Start here. <a href=\"topic:130\">Creating</a> or <a href=\"topic:55\">nowhere</a>.</p>\n"
    "<p><a href=\"https://example.com/\">outside</a> <a href=\"file:///etc/passwd\">file</a></p>\n"
    "@@topic 130 Creating a hotspot\n"
    "<p>Click the vertices.</p>\n"
    "@@topic 100 Testing <hotspots> & more\n"
    "<p>Click on the picture.</p>\n"
    "@@topic 80   Inspector with spaces   \n"
    "<p>The list.</p>\n";

// The help file shipped with the editor, reached from the fixtures folder.
const QString kRealHelpFile = QStringLiteral(HSE_FIXTURES_DIR "/../../resources/help/QVHSE400.HLP");

QTextBrowser* browserOf(const HelpViewer& viewer) {
    // Null while no window is open, so shownTitle and shownText then return an empty string.
    return viewer.window() ? viewer.window()->findChild<QTextBrowser*>(QStringLiteral("txtTopic"))
                           : nullptr;
}

// The heading of the page shown: the topic's title or the title of a message.
QString shownTitle(const HelpViewer& viewer) {
    QTextBrowser* browser = browserOf(viewer);
    return browser ? browser->document()->firstBlock().text() : QString();
}

QString shownText(const HelpViewer& viewer) {
    QTextBrowser* browser = browserOf(viewer);
    return browser ? browser->toPlainText() : QString();
}

int helpWindowCount() {
    // Counts top-level widgets by the help window's object name, so windows left by any viewer are
    // seen, not only one viewer's.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmHelp")) {
            ++n;
        }
    }
    return n;
}

// Every link target in the page shown, in document order.
QStringList shownLinks(const HelpViewer& viewer) {
    // Walks each block's fragments and keeps those formatted as anchors with a non-empty href, so
    // the page must be open.
    QStringList links;
    const QTextDocument* doc = browserOf(viewer)->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                links << format.anchorHref();
            }
        }
    }
    return links;
}

// Where the link to href sits in the browser's viewport, or (-1,-1).
QPoint linkPosition(QTextBrowser* browser, const QString& href) {
    // Takes the middle character of the first fragment carrying href and returns the centre of its
    // cursor rectangle. That point is in viewport coordinates, which suits a click on the
    // viewport.
    const QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(browser->document());
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                return browser->cursorRect(cursor).center();
            }
        }
    }
    return QPoint(-1, -1);
}

void clickLink(QTextBrowser* browser, const QString& href) {
    const QPoint at = linkPosition(browser, href);
    QVERIFY2(at.x() >= 0, qPrintable(QStringLiteral("no link to ") + href));
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Whether the page can show the picture at url.
bool loadsPicture(QTextDocument* doc, const QUrl& url) {
    // The document may return the resource as a QImage or as raw bytes, so both forms are tried;
    // anything else decodes to a null image.
    const QVariant v = doc->resource(QTextDocument::ImageResource, url);
    if (v.typeId() == QMetaType::QImage) {
        return !v.value<QImage>().isNull();
    }
    return !QImage::fromData(v.toByteArray()).isNull();
}

void closeByUser(QWidget* window) {
    // Delivering pending DeferredDelete events makes a window that is deleted on close disappear
    // before the next check, as it would once the event loop ran.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// The help viewer: its window, its topics and links, and what it shows when the help file or a
// topic is missing.
class TestHelpViewer : public QObject {
    Q_OBJECT

private:
    // Receives every help file and picture the tests write.
    QTemporaryDir dir_;

    QString writeHelp(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        // Truncate makes a rewrite of an existing name replace its content, which the reread test
        // relies on; a failed write ends the whole run through qFatal.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Runs after each test function and data row, so a help window left open fails that test.
    void cleanup() { QCOMPARE(helpWindowCount(), 0); }

    void showsTopicWithItsTitle_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bodyText");
        QTest::newRow("contents") << 10 << "Contents"
                                  << "Start here.";
        QTest::newRow("creating") << 130 << "Creating a hotspot"
                                  << "Click the vertices.";
        QTest::newRow("title with markup characters") << 100 << "Testing <hotspots> & more"
                                                      << "Click on the picture.";
        QTest::newRow("title with blanks around it") << 80 << "Inspector with spaces"
                                                     << "The list.";
    }
    void showsTopicWithItsTitle() {
        QFETCH(int, topic);
        QFETCH(QString, title);
        QFETCH(QString, bodyText);
        // A visible but disabled window beside the help: the help window must still be enabled,
        // visible and parentless, so disabling other windows does not reach it.
        QWidget mainWindow;
        mainWindow.show();
        mainWindow.setEnabled(false);

        HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
        // No window exists until a topic is asked for.
        QVERIFY(!viewer.window());
        viewer.context(topic);

        QWidget* window = viewer.window();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("frmHelp"));
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QVERIFY(!window->parentWidget());
        QVERIFY(window->isEnabled());
        QVERIFY(window->windowTitle().contains(QStringLiteral("Quorvel Hotspot Editor")));
        QCOMPARE(shownTitle(viewer), title);
        QVERIFY2(shownText(viewer).contains(bodyText), qPrintable(shownText(viewer)));
        // Neither the text before the first marker nor the marker lines reach the page.
        QVERIFY(!shownText(viewer).contains(QStringLiteral("not a topic")));
        QVERIFY(!shownText(viewer).contains(QStringLiteral("@@topic")));
    }

    void contentsOpensTopicTen() {
        HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
        viewer.contents();
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
        // Contents returns to topic 10 even after another topic was shown.
        viewer.context(130);
        viewer.contents();
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
    }

    void contextTwiceReusesOneWindow() {
        HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
        viewer.context(10);
        QPointer<QWidget> first = viewer.window();
        viewer.context(130);
        QCOMPARE(viewer.window(), first.data());
        QCOMPARE(helpWindowCount(), 1);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Creating a hotspot"));

        // A window the user hid (minimised, or behind others) is shown again.
        first->hide();
        // After hide(), context shows the same window again instead of creating another.
        viewer.context(10);
        QCOMPARE(viewer.window(), first.data());
        QVERIFY(first->isVisible());
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
    }

    void quitClosesOnlyTheWindowItOpened() {
        const QString path = writeHelp(QStringLiteral("small.HLP"), kSmallHelp);
        HelpViewer viewer(path);
        viewer.quit();  // nothing open: nothing happens
        QVERIFY(!viewer.window());
        QCOMPARE(helpWindowCount(), 0);

        // A second viewer on the same file, opened first, shows that quit touches only the
        // caller's own window.
        HelpViewer other(path);
        other.context(10);
        viewer.context(130);
        QPointer<QWidget> window = viewer.window();
        viewer.quit();
        // The QPointer turning null shows that quit destroyed the window, not just hid it.
        QVERIFY(!window);
        QVERIFY(!viewer.window());
        QVERIFY(other.window() && other.window()->isVisible());

        // After the user has closed the window, quit has nothing left to close.
        closeByUser(other.window());
        // Once the user has closed its window, the viewer reports none.
        QVERIFY(!other.window());
        other.quit();
        QCOMPARE(helpWindowCount(), 0);

        // The help opens again after quit.
        viewer.context(100);
        QVERIFY(viewer.window() && viewer.window()->isVisible());
        viewer.quit();
    }

    void viewerGoingAwayClosesItsWindow() {
        QPointer<QWidget> window;
        {
            HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
            viewer.context(10);
            window = viewer.window();
        }
        // Leaving the scope destroys the viewer, and the null QPointer shows the window went with
        // it.
        QVERIFY(!window);
    }

    void linksMoveBetweenTopics() {
        HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
        viewer.context(10);
        QWidget* window = viewer.window();
        // Clicks go to computed positions, so the window must be exposed and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTextBrowser* browser = browserOf(viewer);
        auto* contents = window->findChild<QPushButton*>(QStringLiteral("cmdContents"));
        auto* back = window->findChild<QPushButton*>(QStringLiteral("cmdBack"));
        QVERIFY(browser && contents && back);
        // With both off, the browser follows no link by itself, and every move goes through the
        // viewer.
        QVERIFY(!browser->openLinks());
        QVERIFY(!browser->openExternalLinks());
        QVERIFY(!back->isEnabled());

        clickLink(browser, QStringLiteral("topic:130"));
        QCOMPARE(shownTitle(viewer), QStringLiteral("Creating a hotspot"));
        QVERIFY(back->isEnabled());

        // Pressing Contents is a step in the history, which becomes contents, creating, contents.
        QTest::mouseClick(contents, Qt::LeftButton);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));

        // Back retraces the way: contents, creating, contents.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Creating a hotspot"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
        QVERIFY(!back->isEnabled());

        // Links out of the help file are not followed and change nothing.
        clickLink(browser, QStringLiteral("https://example.com/"));
        clickLink(browser, QStringLiteral("file:///etc/passwd"));
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
        // An empty source shows the browser never loaded any URL of its own.
        QVERIFY(browser->source().isEmpty());
        QCOMPARE(viewer.window(), window);
        QCOMPARE(helpWindowCount(), 1);
        viewer.quit();
    }

    void unknownTopicSaysSo_data() {
        QTest::addColumn<bool>("byLink");
        QTest::addColumn<int>("topic");
        QTest::newRow("asked for by the editor") << false << 999;
        QTest::newRow("a link to a missing topic") << true << 55;
    }
    void unknownTopicSaysSo() {
        QFETCH(bool, byLink);
        QFETCH(int, topic);
        HelpViewer viewer(writeHelp(QStringLiteral("small.HLP"), kSmallHelp));
        if (byLink) {
            viewer.context(10);
            QVERIFY(QTest::qWaitForWindowExposed(viewer.window()));
            // A link to a missing topic must give the same message as the editor asking for one.
            clickLink(browserOf(viewer), QStringLiteral("topic:%1").arg(topic));
        } else {
            viewer.context(topic);
        }
        QVERIFY(viewer.window() && viewer.window()->isVisible());
        QCOMPARE(shownTitle(viewer), QStringLiteral("Topic not found"));
        QVERIFY2(shownText(viewer).contains(QStringLiteral("has no topic %1").arg(topic)),
                 qPrintable(shownText(viewer)));

        // The message leads back to the contents.
        QCOMPARE(shownLinks(viewer), QStringList{QStringLiteral("topic:10")});
        // Emitting anchorClicked directly acts as a click without needing the link's position.
        emit browserOf(viewer)->anchorClicked(QUrl(QStringLiteral("topic:10")));
        QCOMPARE(shownTitle(viewer), QStringLiteral("Contents"));
        viewer.quit();
    }

    void unusableHelpFileSaysSo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty name: no file is written
        QTest::addColumn<QString>("says");
        const QString cannotOpen = QStringLiteral("could not be opened");
        const QString damaged = QStringLiteral("is damaged");
        QTest::newRow("missing file") << "" << QByteArray() << cannotOpen;
        QTest::newRow("a folder of that name") << "folder.HLP" << QByteArray() << cannotOpen;
        QTest::newRow("empty file") << "empty.HLP" << QByteArray() << damaged;
        QTest::newRow("text without topics")
            << "plain.HLP" << QByteArray("<p>Just some text.</p>\n") << damaged;
        QTest::newRow("topic number not a number")
            << "nan.HLP" << QByteArray("@@topic ten Contents\n<p>x</p>\n") << damaged;
        QTest::newRow("negative topic number")
            << "neg.HLP" << QByteArray("@@topic -10 Contents\n<p>x</p>\n") << damaged;
        QTest::newRow("topic without title")
            << "notitle.HLP" << QByteArray("@@topic 10\n") << damaged;
        QTest::newRow("topic twice")
            << "twice.HLP" << QByteArray("@@topic 10 A\n<p>a</p>\n@@topic 10 B\n<p>b</p>\n")
            << damaged;
        QTest::newRow("unknown marker")
            << "marker.HLP" << QByteArray("@@topic 10 A\n@@include other\n") << damaged;
        QTest::newRow("not UTF-8 text")
            << "binary.HLP" << QByteArray("@@topic 10 A\n\xff\xfe\x80\x81\n") << damaged;
        // Subtracting 1 from sizeof drops only the literal's final NUL. The explicit length keeps
        // the embedded NUL, which a plain QByteArray(const char*) would stop at.
        static const char withNul[] = "@@topic 10 A\n<p>a\0b</p>\n";
        QTest::newRow("NUL bytes")
            << "nul.HLP" << QByteArray(withNul, sizeof(withNul) - 1) << damaged;
        // Two MiB of text follow a valid topic line.
        QTest::newRow("far too large")
            << "huge.HLP" << QByteArray("@@topic 10 A\n") + QByteArray(2 * 1024 * 1024, 'x')
            << damaged;
    }
    void unusableHelpFileSaysSo() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        // Names a file that is never written, which gives the missing-file case for the empty
        // name.
        QString path = dir_.filePath(QStringLiteral("absent.HLP"));
        // A directory at the help file's path must also read as a file that cannot be opened.
        if (name == QStringLiteral("folder.HLP")) {
            path = dir_.filePath(name);
            QVERIFY(QDir().mkpath(path));
        } else if (!name.isEmpty()) {
            path = writeHelp(name, bytes);
        }

        HelpViewer viewer(path);
        viewer.context(130);
        QWidget* window = viewer.window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(shownTitle(viewer), QStringLiteral("Help is not available"));
        const QString text = shownText(viewer);
        QVERIFY2(text.contains(says), qPrintable(text));
        // The message must name the help file.
        QVERIFY2(text.contains(QFileInfo(path).fileName()), qPrintable(text));

        // The buttons still work and keep saying the same.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdContents")),
                          Qt::LeftButton);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Help is not available"));
        viewer.contents();
        // Contents brings back exactly the same message text.
        QCOMPARE(shownText(viewer), text);
        viewer.quit();
    }

    void damageIsReportedWithItsLine() {
        HelpViewer viewer(
            writeHelp(QStringLiteral("line.HLP"), "note\n@@topic 10 A\n<p>a</p>\r\n@@topic x B\n"));
        viewer.context(10);
        QVERIFY2(shownText(viewer).contains(QStringLiteral("line 4")),
                 qPrintable(shownText(viewer)));
        viewer.quit();
    }

    void helpFileIsReadAgainOnlyWhenTheWindowOpensAgain() {
        const QString path =
            writeHelp(QStringLiteral("changing.HLP"), "@@topic 10 Old\n<p>old</p>\n");
        HelpViewer viewer(path);
        viewer.context(10);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Old"));

        writeHelp(QStringLiteral("changing.HLP"), "@@topic 10 New\n<p>new</p>\n");
        // The file changed on disk, but while the window stays open the text already read is kept,
        // so topic 10 still reads Old.
        viewer.context(130);
        viewer.context(10);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Old"));

        // Closing the window lets the next context read the file again.
        closeByUser(viewer.window());
        QVERIFY(!viewer.window());
        viewer.context(10);
        QCOMPARE(shownTitle(viewer), QStringLiteral("New"));

        // With the file gone, quitting and reopening shows the unavailable message.
        QFile::remove(path);
        viewer.quit();
        viewer.context(10);
        QCOMPARE(shownTitle(viewer), QStringLiteral("Help is not available"));
        viewer.quit();
    }

    void pagesLoadNoFilesFromDisk() {
        const QString picture = dir_.filePath(QStringLiteral("picture.png"));
        // A real 4 × 4 PNG, so a failed load cannot come from a broken picture.
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        const QUrl url = QUrl::fromLocalFile(picture);
        HelpViewer viewer(writeHelp(QStringLiteral("picture.HLP"),
                                    "@@topic 10 A\n<p><img src=\"" + url.toString().toUtf8() +
                                        "\"> <img src=\"" + picture.toUtf8() + "\"></p>\n"));
        viewer.context(10);
        QTextDocument* doc = browserOf(viewer)->document();
        // Neither the file: URL nor the bare path to the picture may load.
        QVERIFY(!loadsPicture(doc, url));
        QVERIFY(!loadsPicture(doc, QUrl(picture)));
        viewer.quit();
    }

    void realHelpFileHasTheEditorsTopics_data() {
        QTest::addColumn<int>("topic");
        QTest::newRow("contents") << 10;
        QTest::newRow("creating a hotspot") << 130;
        QTest::newRow("the shape tools") << 160;
        QTest::newRow("testing hotspots") << 100;
        QTest::newRow("inspector") << 80;
        QTest::newRow("properties dialog") << 140;
    }
    void realHelpFileHasTheEditorsTopics() {
        QFETCH(int, topic);
        HelpViewer viewer(kRealHelpFile);
        viewer.context(topic);
        const QString title = shownTitle(viewer);
        QVERIFY2(title != QStringLiteral("Help is not available"), qPrintable(shownText(viewer)));
        QVERIFY2(title != QStringLiteral("Topic not found"), qPrintable(shownText(viewer)));
        QVERIFY(!title.isEmpty());
        // The body must add more than 100 characters beyond the title.
        QVERIFY(shownText(viewer).size() > title.size() + 100);
        if (topic != 10) {
            QVERIFY2(shownLinks(viewer).contains(QStringLiteral("topic:10")),
                     "every topic leads back to the contents");
        }
        viewer.quit();
    }

    void realHelpFileLinksAllLeadToTopics() {
        QFile file(kRealHelpFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QSet<int> topics;
        // MultilineOption makes ^ match at every line start, so each declared topic number is
        // collected.
        const QRegularExpression marker(QStringLiteral("^@@topic (\\d+) "),
                                        QRegularExpression::MultilineOption);
        for (const auto& m : marker.globalMatch(text)) {
            topics.insert(m.captured(1).toInt());
        }
        QVERIFY(topics.size() >= 5);

        HelpViewer viewer(kRealHelpFile);
        // Breadth-first walk from topic 10 along the links each shown page holds; reached guards
        // against visiting a topic twice.
        QSet<int> reached{10};
        QList<int> toVisit{10};
        while (!toVisit.isEmpty()) {
            const int topic = toVisit.takeFirst();
            viewer.context(topic);
            QVERIFY2(shownTitle(viewer) != QStringLiteral("Topic not found"),
                     qPrintable(QStringLiteral("topic %1").arg(topic)));
            for (const QString& href : shownLinks(viewer)) {
                const QUrl url(href);
                QVERIFY2(url.scheme() == QStringLiteral("topic"),
                         qPrintable(QStringLiteral("topic %1 links to %2").arg(topic).arg(href)));
                // For topic:130 the URL path is 130.
                const int target = url.path().toInt();
                QVERIFY2(topics.contains(target),
                         qPrintable(QStringLiteral("topic %1 links to %2").arg(topic).arg(href)));
                if (!reached.contains(target)) {
                    reached.insert(target);
                    toVisit.append(target);
                }
            }
        }
        QCOMPARE(reached, topics);  // every topic can be reached from the contents
        viewer.quit();
    }
};

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
