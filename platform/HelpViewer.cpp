#include "platform/HelpViewer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QShortcut>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>

namespace hse {

namespace {

constexpr int kContentsTopic = 10;
// Our help file is a few dozen kilobytes; anything far larger is not a help file.
constexpr qint64 kMaxHelpFileBytes = 1024 * 1024;
constexpr QLatin1String kTopicMarker("@@topic");

// One topic of the help file: a title and an HTML fragment.
struct HelpTopic {
    QString title;
    QString body;
};

// The help file as read: its topics by number, or why it cannot be used.
struct HelpFile {
    QMap<int, HelpTopic> topics;
    QString problem;  // rich text; empty when the file was read
};

QString fileNameHtml(const QString& path) {
    return QStringLiteral("<b>") + QFileInfo(path).fileName().toHtmlEscaped() +
           QStringLiteral("</b>");
}

QString damaged(const QString& path, const QString& what, int line = 0) {
    QString text = QStringLiteral("The help file %1 (in %2) is damaged: %3")
                       .arg(fileNameHtml(path), QFileInfo(path).absolutePath().toHtmlEscaped(),
                            what.toHtmlEscaped());
    if (line > 0) {
        text += QStringLiteral(" (line %1)").arg(line);
    }
    return text + QLatin1Char('.');
}

// The format: lines before the first marker are a free preamble; each line
// "@@topic <number> <title>" starts a topic, whose body (HTML) runs to the next marker.
HelpFile parseHelpText(const QString& path, const QString& text) {
    HelpFile file;
    HelpTopic* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const int lineNo = static_cast<int>(i + 1);
        if (!line.startsWith(QStringLiteral("@@"))) {
            if (current) {
                current->body += line + QLatin1Char('\n');
            }
            continue;
        }
        const QString rest = line.mid(kTopicMarker.size());
        if (!line.startsWith(kTopicMarker) || !rest.startsWith(QLatin1Char(' '))) {
            file.problem = damaged(path, QStringLiteral("unknown marker"), lineNo);
            return file;
        }
        const QString numberAndTitle = rest.trimmed();
        const qsizetype space = numberAndTitle.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int number = numberAndTitle.left(space).toInt(&ok);
        if (!ok || number < 0) {
            file.problem = damaged(path, QStringLiteral("a topic has no valid number"), lineNo);
            return file;
        }
        const QString title = space < 0 ? QString() : numberAndTitle.mid(space + 1).trimmed();
        if (title.isEmpty()) {
            file.problem =
                damaged(path, QStringLiteral("topic %1 has no title").arg(number), lineNo);
            return file;
        }
        if (file.topics.contains(number)) {
            file.problem =
                damaged(path, QStringLiteral("topic %1 appears twice").arg(number), lineNo);
            return file;
        }
        current = &file.topics[number];
        current->title = title;
    }
    if (file.topics.isEmpty()) {
        file.problem = damaged(path, QStringLiteral("it holds no help topics"));
    }
    return file;
}

HelpFile readHelpFile(const QString& path) {
    HelpFile file;
    const QFileInfo info(path);
    QFile in(path);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        const QString reason = !info.exists()   ? QStringLiteral("there is no such file")
                               : !info.isFile() ? QStringLiteral("it is not a file")
                                                : in.errorString();
        file.problem =
            QStringLiteral("The help file %1 could not be opened: %2.<br>It is looked for in %3.")
                .arg(fileNameHtml(path), reason.toHtmlEscaped(),
                     info.absolutePath().toHtmlEscaped());
        return file;
    }
    if (in.size() > kMaxHelpFileBytes) {
        file.problem = damaged(path, QStringLiteral("it is far too large for a help file"));
        return file;
    }
    const QByteArray bytes = in.read(kMaxHelpFileBytes + 1);
    if (bytes.size() > kMaxHelpFileBytes) {
        file.problem = damaged(path, QStringLiteral("it is far too large for a help file"));
        return file;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError() || text.contains(QChar(0))) {
        file.problem = damaged(path, QStringLiteral("it is not a text file"));
        return file;
    }
    return parseHelpText(path, text);
}

// The help text pane. It shows only what the help file says: nothing is fetched from files or
// the network, and only pictures built into the program are shown.
class TopicBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource && name.scheme() == QStringLiteral("qrc")) {
            return QTextBrowser::loadResource(type, name);
        }
        // An empty answer rather than none: with none, the document would read the file itself.
        return QVariant(QByteArray());
    }
};

// The help window: reads the help file when it is made and shows one topic at a time, with
// Contents and Back buttons.
class HelpWindow : public QWidget {
public:
    explicit HelpWindow(const QString& helpFilePath) : file_(readHelpFile(helpFilePath)) {
        setObjectName(QStringLiteral("frmHelp"));
        setWindowTitle(QStringLiteral("Quorvel Hotspot Editor Help"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(560, 520);

        contentsButton_ = new QPushButton(QStringLiteral("&Contents"), this);
        contentsButton_->setObjectName(QStringLiteral("cmdContents"));
        backButton_ = new QPushButton(QStringLiteral("&Back"), this);
        backButton_->setObjectName(QStringLiteral("cmdBack"));
        backButton_->setEnabled(false);
        browser_ = new TopicBrowser(this);
        browser_->setObjectName(QStringLiteral("txtTopic"));
        browser_->setAccessibleName(QStringLiteral("Help topic"));
        browser_->setOpenExternalLinks(false);
        browser_->setOpenLinks(false);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contentsButton_);
        buttons->addWidget(backButton_);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_);

        connect(contentsButton_, &QPushButton::clicked, this,
                [this] { showTopic(kContentsTopic); });
        connect(backButton_, &QPushButton::clicked, this, [this] { goBack(); });
        connect(browser_, &QTextBrowser::anchorClicked, this,
                [this](const QUrl& url) { followLink(url); });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
    }

    void showTopic(int topic) {
        if (shown_ && *shown_ == topic) {
            return;
        }
        if (shown_) {
            history_.append(*shown_);
        }
        render(topic);
    }

private:
    void goBack() {
        if (history_.isEmpty()) {
            return;
        }
        render(history_.takeLast());
    }

    void followLink(const QUrl& url) {
        // Only links between topics are followed; the help file has no business sending the
        // user anywhere else.
        if (url.scheme() != QStringLiteral("topic")) {
            return;
        }
        bool ok = false;
        const int topic = url.path().toInt(&ok);
        showTopic(ok ? topic : -1);
    }

    void render(int topic) {
        shown_ = topic;
        backButton_->setEnabled(!history_.isEmpty());
        if (!file_.problem.isEmpty()) {
            browser_->setHtml(page(QStringLiteral("Help is not available"),
                                   QStringLiteral("<p>") + file_.problem + QStringLiteral("</p>")));
            return;
        }
        const auto it = file_.topics.constFind(topic);
        if (it == file_.topics.constEnd()) {
            QString body = QStringLiteral("<p>The help file has no topic %1.</p>").arg(topic);
            if (file_.topics.contains(kContentsTopic)) {
                body += QStringLiteral("<p>See the <a href=\"topic:%1\">Contents</a>.</p>")
                            .arg(kContentsTopic);
            }
            browser_->setHtml(page(QStringLiteral("Topic not found"), body));
            return;
        }
        browser_->setHtml(page(it->title, it->body));
    }

    static QString page(const QString& title, const QString& body) {
        return QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>\n") + body;
    }

    const HelpFile file_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* contentsButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    std::optional<int> shown_;
    QList<int> history_;
};

}  // namespace

HelpViewer::HelpViewer(QString helpFilePath) : helpFilePath_(std::move(helpFilePath)) {}

HelpViewer::~HelpViewer() {
    delete window_.data();
}

void HelpViewer::context(int topic) {
    if (!window_) {
        // No parent: the help stays usable while the editor's windows are disabled.
        window_ = new HelpWindow(helpFilePath_);
    }
    static_cast<HelpWindow*>(window_.data())->showTopic(topic);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::contents() {
    context(kContentsTopic);
}

void HelpViewer::quit() {
    // window_ is only ever a window this viewer opened; one the user closed is already gone.
    delete window_.data();
}

QWidget* HelpViewer::window() const {
    return window_.data();
}

}  // namespace hse
