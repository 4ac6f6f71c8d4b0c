#include "shell/FileCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include "core/AnsiText.h"
#include "core/AtomicFile.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotValues.h"
#include "core/NumberText.h"
#include "core/PicturePath.h"
#include "editing/Document.h"
#include "formats/ExchangeFormat.h"
#include "imaging/ImageDecoder.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/QVImage.h"
#include "shell/CommandState.h"
#include "shell/NewOptionsDialog.h"
#include "shell/PictureBox.h"
#include "shell/PictureLoader.h"
#include "shell/PictureWindow.h"
#include "shell/RecentFiles.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"
#include "shell/WaitCursor.h"

namespace hse {

namespace {

const QString kHspFilter = QStringLiteral("Hotspot files *.HSP|*.HSP");
const QByteArray HSP_SIGNATURE = QByteArrayLiteral("IQVH001");
const QString kExportFilter = QStringLiteral(
    "HTML image map|*.HTML;*.HTM|JSON|*.JSON|SVG|*.SVG|Web page|*.HTML;*.HTM|"
    "Tiled map|*.TMJ;*.JSON|COCO|*.JSON|labelme|*.JSON");
const QString kImportFilter =
    QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|labelme|*.JSON|Tiled map|*.TMJ;*.JSON");

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// The format each type of the export filter writes, with the extension it adds to a name
// that has none and the others it takes as its own.
struct ExportType {
    const char* type;
    ExchangeFormat format;
    const char* extension;
    const char* others;  // more extensions, each followed by a "."
};
constexpr ExportType kExportTypes[] = {{"HTML image map", ExchangeFormat::Html, ".HTML", "HTM."},
                                       {"JSON", ExchangeFormat::Json, ".JSON", ""},
                                       {"SVG", ExchangeFormat::Svg, ".SVG", ""},
                                       {"Web page", ExchangeFormat::Page, ".HTML", "HTM."},
                                       {"Tiled map", ExchangeFormat::Tiled, ".TMJ", "JSON."},
                                       {"COCO", ExchangeFormat::Coco, ".JSON", ""},
                                       {"labelme", ExchangeFormat::Labelme, ".JSON", ""}};

// Whether the file name ends in one of the type's extensions.
bool HasExtensionOf(const ExportType& type, const QString& path) {
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext.isEmpty())
        return false;
    return QLatin1String(type.extension).mid(1) == ext ||
           QString::fromLatin1(type.others).split(QLatin1Char('.')).contains(ext);
}

const ExportType& ExportTypeNamed(const QString& type) {
    for (const ExportType& t : kExportTypes)
        if (type == QLatin1String(t.type))
            return t;
    return kExportTypes[0];
}

// The folder of a file, from the root.
std::string FolderOf(const QString& path) {
    return S(QFileInfo(path).absolutePath());
}

// The format a file name's extension stands for among those of the filters above.
std::optional<ExchangeFormat> FormatOfExtension(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String("HTML") || ext == QLatin1String("HTM"))
        return ExchangeFormat::Html;
    if (ext == QLatin1String("JSON"))
        return ExchangeFormat::Json;
    if (ext == QLatin1String("SVG"))
        return ExchangeFormat::Svg;
    if (ext == QLatin1String("TMJ"))
        return ExchangeFormat::Tiled;
    return std::nullopt;
}

// The readers of kImportFilter's entries, in its order.
constexpr ExchangeFormat IMPORT_FILTER_FORMATS[] = {ExchangeFormat::Html, ExchangeFormat::Json,
                                                    ExchangeFormat::Labelme, ExchangeFormat::Tiled};

// The most lines of a warning a message box lists; the rest are counted.
constexpr std::size_t MOST_WARNING_LINES = 12;

// Text after the first line of a warning box: its lines, as many as fit, and how many more.
QString WarningLines(const std::vector<std::string>& warnings) {
    QString text;
    for (std::size_t i = 0; i < warnings.size() && i < MOST_WARNING_LINES; ++i)
        text += QLatin1Char('\n') + Q(warnings[i]);
    if (warnings.size() > MOST_WARNING_LINES)
        text += QStringLiteral("\n... and ") +
                QString::number(warnings.size() - MOST_WARNING_LINES) + QStringLiteral(" more");
    return text;
}

}  // namespace

bool FileCommands::saveHotSpotFile() {
    Document& doc = editor_.document();
    SaveOutcome outcome;
    {
        WaitCursor wait;
        outcome = doc.save();
    }
    for (int error : outcome.errors)
        editor_.services().boxes.show(Q(SaveErrorMessage(error)), MsgButtons::OK, MsgIcon::None);
    if (outcome.written)
        editor_.setCaption(Q(editor_.state().AppTitle) + QStringLiteral("    ") +
                           Q(doc.filePath()));
    if (outcome.written && outcome.errors.empty())
        editor_.recentFiles().add(Q(doc.filePath()));
    return outcome.written && outcome.errors.empty();
}

bool FileCommands::Save() {
    const std::string& path = editor_.document().filePath();
    if (path.empty() || path == UNKNOWN_FILE)
        return SaveFileAs();
    return saveHotSpotFile();
}

bool FileCommands::SaveFileAs() {
    Document& doc = editor_.document();
    MessageBoxes& boxes = editor_.services().boxes;
    for (;;) {
        const std::optional<QString> chosen =
            editor_.services().files.save(Q(doc.filePath()), kHspFilter);
        if (!chosen || chosen->isEmpty())
            return false;
        QString path = *chosen;
        const QString lastFour = path.right(4);
        if (lastFour.toUpper() != QLatin1String(".HSP") && !lastFour.contains(QLatin1Char('.')))
            path += QStringLiteral(".HSP");
        if (FileExists(S(path))) {
            const MsgResult answer = boxes.show(
                QStringLiteral("Do you want to replace the existing ") + *chosen + QLatin1Char('?'),
                MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Save As"));
            if (answer == MsgResult::Cancel)
                return false;
            if (answer == MsgResult::No)
                continue;
        }
        doc.setFilePath(S(path));
        return saveHotSpotFile();
    }
}

bool FileCommands::closeRequest() {
    Document& doc = editor_.document();
    if (!doc.isModified())
        return true;
    const MsgResult answer = editor_.services().boxes.show(
        QStringLiteral("Save HotSpot Before Exit?"), MsgButtons::YesNo, MsgIcon::Question,
        QStringLiteral("OK to Exit?"));
    if (answer != MsgResult::Yes)
        return true;
    // A save that did not happen must not lose the document: the editor stays open.
    return doc.filePath() != UNKNOWN_FILE ? Save() : SaveFileAs();
}

void FileCommands::NewFile() {
    Document& doc = editor_.document();
    MessageBoxes& boxes = editor_.services().boxes;
    if (doc.isModified()) {
        const MsgResult answer = boxes.show(
            QStringLiteral(
                "Would you like to save the last HotSpot File before creating a new one?"),
            MsgButtons::YesNo, MsgIcon::Question);
        // A save that did not happen stops New, so the unsaved document is not thrown away.
        if (answer == MsgResult::Yes && !Save())
            return;
        doc.clearWithoutHistory();
    }
    // The document is replaced from here on: a capture or a test in progress ends, and the
    // history starts anew.
    editor_.endModeForNewDocument();
    doc.resetHistory();
    doc.setFilePath(UNKNOWN_FILE);
    editor_.state().SelectedIndex = -1;

    NewOptionsDialog* options = editor_.newOptions();
    PictureBox* box = editor_.pictureBox();
    const bool hasPicture = box && QVImage::handleOf(box->picture()) != 0;
    options->option2()->setEnabled(hasPicture);
    if (!hasPicture)
        editor_.ClosePictureWindow();
    options->exec();

    if (options->option1()->isChecked()) {
        doc.setModified(false);
        doc.clearWithoutHistory();
        pictures_.LoadImage();
        return;
    }
    if (!options->option3()->isChecked())
        return;
    CommandState& commands = editor_.commands();
    editor_.statusStrip()->setImageLabel(QString());
    // The three buttons, then only the two menu items.
    commands.setButton(ToolButton::Create, true);
    commands.setButton(ToolButton::Test, false);
    commands.setButton(ToolButton::Inspect, false);
    commands.setMenuItem(Command::Inspect, false);
    commands.setMenuItem(Command::Test, false);
    editor_.setCaption(Q(editor_.state().AppTitle) + QLatin1Char(' ') +
                       QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                       Q(doc.filePath()));
    if (doc.count() > 0 || doc.isModified()) {
        if (boxes.show(QStringLiteral("Do you wish to remove the previous HotSpot information."),
                       MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
            doc.clearWithoutHistory();  // part of New, whose history has just begun
    }
    pictures_.ShowSizeDialog();
}

void FileCommands::reloadImage() {
    Document& doc = editor_.document();
    PictureWindow* window = editor_.ensurePictureWindow();
    PictureBox* box = window->pictureBox();
    box->setBoxSize(doc.area().width, doc.area().height);
    QVImage* decoder = window->decoder();
    decoder->setPath(QString());
    editor_.showPicture(decoder->picture());
    if (QVImage::handleOf(decoder->picture()) == 0)
        window->setWindowTitle(QStringLiteral(" "));
    // One decode serves both ways in: bitmaps are read by the same loader either way.
    const QString image = Q(Trim(doc.imagePath()));
    const QString location = Q(PictureLocation(S(image), editor_.state().imageFolder));
    // The type is told by the name the document holds; the file is read where it is found.
    QString failure =
        PictureLoader::decodeInto(*decoder, location, PictureLoader::isBitmapPath(image));
    editor_.showPicture(decoder->picture());
    editor_.statusStrip()->setImageLabel(QVImage::handleOf(box->picture()) != 0 ? image
                                                                                : QString());
    // The hotspots are open over the blank area; the user learns why the picture is missing.
    if (!image.isEmpty() && QVImage::handleOf(decoder->picture()) == 0) {
        if (failure.isEmpty())
            failure = QStringLiteral("the picture could not be decoded");
        editor_.services().boxes.show(QStringLiteral("The image ") + image +
                                          QStringLiteral(" could not be shown: ") + failure,
                                      MsgButtons::OK, MsgIcon::Exclamation,
                                      QStringLiteral("Open File"));
    }
}

void FileCommands::showOpenedDocument() {
    Document& doc = editor_.document();
    editor_.setCaption(Q(editor_.state().AppTitle) + QStringLiteral("    ") + Q(doc.filePath()));
    reloadImage();
    QCoreApplication::processEvents();
    editor_.FitPictureWindow();
    CommandState& commands = editor_.commands();
    commands.setMenuItem(Command::New, true);
    editor_.state().SelectedIndex = 0;
    if (doc.count() > 0) {
        commands.setEnabled(Command::Inspect, true);
        commands.setEnabled(Command::Test, true);
    }
    commands.setEnabled(Command::Create, true);
    commands.setEnabled(Command::SaveFile, true);
    commands.setMenuItem(Command::SaveAs, true);
    editor_.state().Drawing = false;
}

void FileCommands::openRecovered(const RecoverySnapshot& snapshot) {
    editor_.endModeForNewDocument();
    WaitCursor wait;
    const bool named = !snapshot.FilePath.empty() && snapshot.FilePath != UNKNOWN_FILE;
    editor_.state().imageFolder = named ? FolderOf(Q(snapshot.FilePath)) : std::string();
    editor_.document().restore(snapshot.Document, snapshot.FilePath.empty()
                                                      ? std::string(UNKNOWN_FILE)
                                                      : snapshot.FilePath);
    showOpenedDocument();
}

bool FileCommands::askToSaveChanges(bool& clearFirst) {
    Document& doc = editor_.document();
    clearFirst = false;
    if (!doc.isModified())
        return true;
    const MsgResult answer = editor_.services().boxes.show(
        QStringLiteral("Do you want to save changes to ") + Q(doc.filePath()) + QLatin1Char('?'),
        MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Save Previous HotSpot File?"));
    if (answer == MsgResult::Cancel)
        return false;
    if (answer == MsgResult::Yes && !Save())
        return false;
    clearFirst = true;
    return true;
}

void FileCommands::OpenHotSpotFile() {
    openHotSpot(std::nullopt);
}

void FileCommands::OpenHotSpotPath(const QString& path) {
    openHotSpot(path);
}

void FileCommands::openRecent(const QString& path, RecentFiles& recent) {
    if (!QFileInfo::exists(path)) {
        recent.remove(path);
        editor_.services().boxes.show(
            QStringLiteral("File ") + path +
                QStringLiteral(" not found. It was removed from the recent files."),
            MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Open File"));
        return;
    }
    OpenHotSpotPath(path);
}

std::optional<QString> FileCommands::droppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    return urls.constFirst().toLocalFile();
}

bool FileCommands::isHotSpotPath(const QString& path) {
    if (path.endsWith(QLatin1String(".hsp"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.read(7) == HSP_SIGNATURE;
}

bool FileCommands::isImagePath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return !suffix.isEmpty() && PictureLoader::imageSuffixes().contains(suffix);
}

void FileCommands::openPath(const QString& path) {
    if (!isHotSpotPath(path) && isImagePath(path))
        pictures_.LoadImageFile(path);
    else
        OpenHotSpotPath(path);
}

void FileCommands::openHotSpot(std::optional<QString> given) {
    Document& doc = editor_.document();
    MessageBoxes& boxes = editor_.services().boxes;
    bool clearFirst = false;
    if (!askToSaveChanges(clearFirst))
        return;
    const std::optional<QString> chosen =
        given ? given : editor_.services().files.open(QString(), kHspFilter);
    if (!chosen || chosen->isEmpty())
        return;
    const std::string path = Trim(S(*chosen));
    if (!FileExists(path)) {
        boxes.show(QStringLiteral("File ") + *chosen + QStringLiteral(" not found."),
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Open File"));
        return;
    }
    // Only now that a file was chosen and found does the current table go.
    editor_.endModeForNewDocument();
    if (clearFirst)
        doc.clearWithoutHistory();
    doc.setFilePath(path);

    int error = 0;
    {
        WaitCursor wait;
        error = doc.read(path);
        if (error == 0) {
            editor_.state().imageFolder = FolderOf(Q(path));
            showOpenedDocument();
            editor_.recentFiles().add(Q(path));
        }
    }
    if (error != 0) {
        boxes.show(QStringLiteral("An error occurred opening ") + *chosen + QLatin1Char('.'),
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Open File"));
        // A later save of what was read goes through Save As.
        doc.setFilePath(UNKNOWN_FILE);
        NewFile();
    }
}

void FileCommands::ExportFile() {
    Document& doc = editor_.document();
    MessageBoxes& boxes = editor_.services().boxes;
    auto refuse = [&boxes](const QString& text) {
        boxes.show(text, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Export"));
    };
    QString path;
    ExchangeFormat format = ExchangeFormat::Html;
    for (;;) {
        const std::optional<FileChoice> chosen = editor_.services().files.saveChoosingType(
            QFileInfo(Q(doc.filePath())).completeBaseName(), kExportFilter,
            QStringLiteral("Export"));
        if (!chosen || chosen->path.isEmpty())
            return;
        path = Q(Trim(S(chosen->path)));
        const ExportType& type = ExportTypeNamed(chosen->type);
        format = type.format;
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1String(type.extension);
        else if (const std::optional<ExchangeFormat> named = FormatOfExtension(path);
                 named && !HasExtensionOf(type, path))
            format = *named;  // a name typed with another type's extension says what it holds
        // Any file there counts, also one this user cannot read.
        if (!QFileInfo::exists(path))
            break;
        const MsgResult answer = boxes.show(
            QStringLiteral("Do you want to replace the existing ") + path + QLatin1Char('?'),
            MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Export"));
        if (answer == MsgResult::Cancel)
            return;
        if (answer == MsgResult::Yes)
            break;
    }
    const HotSpotDocument& table = doc.data();
    // The formats hold what a hotspot file holds; a value beyond it is refused, not cut.
    const hsp::Status converted = CheckFitsFile(table);
    if (!converted) {
        refuse(QStringLiteral("Cannot export to ") + path + QStringLiteral(": ") +
               Q(converted.message));
        return;
    }
    // The page names the picture from where it lies, so the pair still works once published.
    const std::string picture = PicturePathFrom(
        FolderOf(path), std::string(Unpadded(table.ImagePath)), editor_.state().imageFolder);
    int error = 0;
    {
        WaitCursor wait;
        error = WriteFileAtomically(S(path), WriteExchangeFormat(format, table, picture));
    }
    if (error != 0) {
        refuse(QStringLiteral("Cannot export to ") + path + QStringLiteral(": ") +
               Q(SaveErrorMessage(error)));
        return;
    }
    // Written as it is; what its readers should know comes after.
    const std::vector<std::string> warnings = ExportWarnings(format, table);
    if (!warnings.empty()) {
        boxes.show(
            QStringLiteral("Exported to ") + path + QLatin1Char('.') + WarningLines(warnings),
            MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Export"));
    }
}

void FileCommands::ImportFile() {
    Document& doc = editor_.document();
    MessageBoxes& boxes = editor_.services().boxes;
    auto refuse = [&boxes](const QString& text) {
        boxes.show(text, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Import"));
    };
    bool clearFirst = false;
    if (!askToSaveChanges(clearFirst))
        return;
    const std::optional<FileChoice> chosen = editor_.services().files.openChoosingType(
        QString(), kImportFilter, QStringLiteral("Import"));
    if (!chosen || chosen->path.isEmpty())
        return;
    const QString path = Q(Trim(S(chosen->path)));
    const int chosenFilter = MatchingFilterEntry(kImportFilter, chosen->type, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Cannot import ") + path + QStringLiteral(": ") + file.errorString() +
               QLatin1Char('.'));
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // The reader of the filter the user chose; else the one whose structure the file has;
    // else the one its extension names. Our JSON and labelme's share the extension. A file
    // that is none of them is read as our JSON, whose message then names what is missing.
    std::optional<ExchangeFormat> format;
    if (chosenFilter >= 0 && chosenFilter < int(std::size(IMPORT_FILTER_FORMATS)))
        format = IMPORT_FILTER_FORMATS[chosenFilter];
    if (!format)
        format = ExchangeFormatOfText(text);
    if (!format)
        format = FormatOfExtension(path);
    if (!format || !CanRead(*format))
        format = ExchangeFormat::Json;
    HotSpotDocument imported;
    SimplifiedPolygons simplified;
    std::vector<std::string> skipped;
    const hsp::Status status = ReadExchangeFormat(
        *format, text, imported, {.simplified = &simplified, .warnings = &skipped});
    if (!status) {
        // A refused file changes nothing: the document stays as it was.
        refuse(QStringLiteral("Cannot import ") + path + QStringLiteral(": ") + Q(status.message));
        return;
    }
    // Polygons of more points than a record holds come in simplified only if the user agrees;
    // else the file is refused as a reader that does not simplify refuses it.
    if (!simplified.empty() &&
        boxes.show(
            QStringLiteral("Simplify ") + Q(SimplificationSummary(simplified)) + QLatin1Char('?'),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Import")) != MsgResult::Yes) {
        refuse(QStringLiteral("Cannot import ") + path + QStringLiteral(": ") +
               Q(simplified.front().refusal.message));
        return;
    }
    // From here on the imported document takes the current one's place, as Open's does.
    editor_.endModeForNewDocument();
    if (clearFirst)
        doc.clearWithoutHistory();
    imported.Modified = doc.data().Modified;
    {
        WaitCursor wait;
        doc.replaceContent(std::move(imported));
        doc.setFilePath(UNKNOWN_FILE);  // a save goes through Save As
        doc.setModified(true);
        editor_.state().imageFolder = FolderOf(path);  // the imported file named the picture
        showOpenedDocument();
    }
    if (!skipped.empty())
        boxes.show(QStringLiteral("Imported ") + path +
                       QStringLiteral(" without what a hotspot file cannot hold:") +
                       WarningLines(skipped),
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Import"));
}

}  // namespace hse
