#include "shell/PictureLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

#include "core/AnsiText.h"
#include "core/EditRules.h"
#include "core/NumberText.h"
#include "editing/Document.h"
#include "imaging/ImageDecoder.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/QVImage.h"
#include "shell/CommandState.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/SizeDialog.h"
#include "shell/ToolHost.h"
#include "shell/WaitCursor.h"

namespace hse {

namespace {

const QString kImageTypes = QStringLiteral(
    "BMP|*.BMP|DIB|*.DIB|GIF|*.GIF|JPEG|*.JPG;*.JIF|KQP|*.KQP|PCX|*.PCX|PIC|*.PIC|PNG|*.PNG|"
    "TGA|*.TGA|TIF|*.TIF|RLE|*.RLE|Windows Meta File|*.WMF|Word Perfect|*.WPF");
// Spellings that users' files carry beside the listed ones, which the decoders read as well.
const QString kOtherImageSpellings = QStringLiteral("*.JPEG;*.TIFF;*.WPG");

// The image types, after an entry that shows every picture at once: a user looking for a PNG
// sees it without choosing its type first, and the dialog accepts a typed name of any picture
// in the folder it shows (it refuses a name its filter hides).
QString ImageFilter() {
    QStringList patterns;
    const QStringList parts = kImageTypes.split(QLatin1Char('|'));
    for (int i = 1; i < parts.size(); i += 2)
        patterns << parts[i];
    patterns << kOtherImageSpellings;
    return QStringLiteral("All pictures|") + patterns.join(QLatin1Char(';')) + QLatin1Char('|') +
           kImageTypes;
}

const QString kImageFilter = ImageFilter();

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

}  // namespace

bool PictureLoader::isBitmapPath(const QString& path) {
    const QString end = path.right(4).toUpper();
    return end == QLatin1String(".BMP") || end == QLatin1String(".DIB");
}

QString PictureLoader::decodeInto(QVImage& decoder, const QString& path, bool bitmap) {
    if (bitmap) {
        DecodeResult r = LoadPicture(path);
        decoder.setPicture(r.ok() ? r.image : QImage());
        return r.ok() ? QString() : r.error;
    }
    return decoder.setPath(path) ? QString() : decoder.lastError();
}

QString PictureLoader::imageFilter() {
    return kImageFilter;
}

QStringList PictureLoader::imageSuffixes() {
    QStringList suffixes;
    const QStringList parts = kImageFilter.split(QLatin1Char('|'));
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            suffixes << pattern.section(QLatin1Char('.'), -1).toUpper();
    suffixes.removeDuplicates();
    return suffixes;
}

void PictureLoader::LoadImageCommand() {
    const MsgResult answer = host_.services().boxes.show(
        QStringLiteral("Do you want to load an image?"), MsgButtons::YesNoCancel, MsgIcon::Question,
        QStringLiteral("Quorvel Hotspot Editor"));
    if (answer == MsgResult::Yes)
        LoadImage();
    else if (answer == MsgResult::No)
        ShowSizeDialog();
}

void PictureLoader::LoadImage() {
    loadImage(std::nullopt);
}

void PictureLoader::LoadImageFile(const QString& path) {
    loadImage(path);
}

void PictureLoader::loadImage(const std::optional<QString>& given) {
    Document& doc = host_.document();
    CommandState& commands = host_.commands();
    MessageBoxes& boxes = host_.services().boxes;
    commands.setMenuItem(Command::New, true);
    MsgResult remove = MsgResult::No;
    if (doc.count() > 0 || doc.isModified())
        remove =
            boxes.show(QStringLiteral("Do you wish to remove the previous HotSpot information."),
                       MsgButtons::YesNo, MsgIcon::Question);
    host_.state().SelectedIndex = 0;
    host_.ResetPolygon();
    const std::optional<QString> chosen =
        given ? given : host_.services().files.open(QString(), kImageFilter);
    if (!chosen || chosen->isEmpty())
        return;

    const QString path = Q(Trim(S(*chosen)));
    // Decode before anything is cleared or hidden, so a file that cannot be read leaves the
    // drawing as it was.
    const std::optional<QImage> picture = decodePictureFile(path);
    if (!picture)
        return;
    {
        WaitCursor wait;
        PictureWindow* window = host_.ensurePictureWindow();
        const QImage& decoded = *picture;
        const QImage previous = window->pictureBox()->picture();
        window->hide();
        window->pictureBox()->setPicture(QImage());
        QCoreApplication::processEvents();
        // A relative name (one typed on the command line) was found from the current folder.
        if (QFileInfo(path).isRelative())
            host_.state().imageFolder = S(QDir::currentPath());
        window = host_.ensurePictureWindow();  // anew, if a pending event closed it
        // With auto-size on the area takes the picture's size; off, it stays.
        const AreaSize area = window->pictureBox()->autoSize() && !decoded.isNull()
                                  ? AreaSize{decoded.width(), decoded.height()}
                                  : doc.area();
        // One step: the removal of the hotspots, the picture, its path and the area, which
        // undo takes back together (the host shows the picture the step hands back).
        doc.loadImage(
            previous, decoded, area, FixedField(S(path), IMAGE_PATH_CHARS),
            remove == MsgResult::Yes ? Document::TableOnLoad::Clear : Document::TableOnLoad::Keep);
        QCoreApplication::processEvents();
        host_.FitPictureWindow();
        // A new picture is a change of its own, also once its step is undone.
        doc.setModified(true);
    }
    // Test and Inspect lose only their buttons here, not their menu items.
    host_.SetButtonState(false, ToolButton::Test);
    host_.SetButtonState(false, ToolButton::Inspect);
    commands.setEnabled(Command::Create, true);
    commands.setEnabled(Command::SaveFile, true);
    commands.setMenuItem(Command::SaveAs, true);
}

std::optional<QImage> PictureLoader::decodePictureFile(const QString& path) {
    QVImage* decoder = host_.ensurePictureWindow()->decoder();
    QString failure;
    {
        WaitCursor wait;
        const QImage previous = decoder->picture();
        failure = decodeInto(*decoder, path);
        if (!failure.isEmpty())
            decoder->setPicture(previous);
    }
    if (!failure.isEmpty()) {
        host_.services().boxes.show(QStringLiteral("The image ") + path +
                                        QStringLiteral(" could not be loaded: ") + failure,
                                    MsgButtons::OK, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return decoder->picture();
}

void PictureLoader::ShowSizeDialog() {
    if (size_) {
        size_->show();
        size_->raise();
        size_->activateWindow();
        return;
    }
    size_ = new SizeDialog(host_.dialogParent());
    size_->onOk = [this](const QString& h, const QString& w) { return sizeDialogOk(h, w); };
    size_->onCancel = [this] { host_.setCaption(Q(host_.state().AppTitle)); };
    size_->show();
}

SizeDialog* PictureLoader::sizeDialog() const {
    return size_;
}

void PictureLoader::closeDialogs() {
    if (size_)
        size_->close();
}

bool PictureLoader::sizeDialogOk(const QString& heightText, const QString& widthText) {
    auto refuse = [this](QLineEdit* edit, const QString& what) {
        host_.services().boxes.show(QStringLiteral("Please enter the ") + what +
                                        QStringLiteral(" of the area as a number from 1 to 32767."),
                                    MsgButtons::OK, MsgIcon::Exclamation);
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    };
    const double h = TextValue(S(heightText));
    const double w = TextValue(S(widthText));
    const double hr = RoundHalfEven(h), wr = RoundHalfEven(w);
    if (!IsNumberEntry(S(heightText)) || !AreaSideInRange(hr))
        return refuse(size_ ? size_->heightEdit() : nullptr, QStringLiteral("height"));
    if (!IsNumberEntry(S(widthText)) || !AreaSideInRange(wr))
        return refuse(size_ ? size_->widthEdit() : nullptr, QStringLiteral("width"));

    if (h > 2000 || w > 2000) {
        const MsgResult sure = host_.services().boxes.show(
            QStringLiteral("Height=") + Q(SignedText(h, Precision::Double)) +
                QStringLiteral("; Width =") + widthText +
                QStringLiteral(".  Are you sure this is correct?"),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Quorvel Hotspot Editor"));
        if (sure != MsgResult::Yes)
            return true;
    }
    Document& doc = host_.document();
    doc.setImagePath(std::string(IMAGE_PATH_CHARS, ' '));
    PictureWindow* window = host_.ensurePictureWindow();
    window->pictureBox()->setAutoSize(false);
    doc.setArea({int32_t(wr), int32_t(hr)});  // the picture box follows
    window->decoder()->setPath(QString());
    window->pictureBox()->setPicture(QImage());
    window->setWindowTitle(QStringLiteral(" "));
    host_.FitPictureWindow();
    doc.setModified(true);
    QCoreApplication::processEvents();
    if (PictureWindow* shown = host_.pictureWindow())
        shown->show();
    // A blank area is there to be drawn on.
    host_.commands().setEnabled(Command::Create, true);
    return true;
}

}  // namespace hse
