#pragma once

#include <optional>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace hse {

class QVImage;
class SizeDialog;
class ToolHost;

// Load Image and the blank area: the question that starts them, the picture file's decoding
// (the one place that tells bitmaps from the other types), the step that puts the picture in
// the document, and the size dialog with its checks. It reaches the editor through the host.
class PictureLoader {
public:
    explicit PictureLoader(ToolHost& host) : host_(host) {}

    // Load Image as the menu and the toolbar run it: "Do you want to load an image?", then
    // the file dialog (Yes) or the size dialog (No).
    void LoadImageCommand();
    // Load Image's steps after its question: the file dialog names the file, or `path` does.
    void LoadImage();
    void LoadImageFile(const QString& path);
    // The size dialog for a blank area, shown again if it is open.
    void ShowSizeDialog();
    SizeDialog* sizeDialog() const;
    void closeDialogs();

    // Decodes the picture file a command names into the picture window's imaging control and
    // returns the picture. A file that cannot be decoded is reported to the user by name with
    // the reason ("The image … could not be loaded: …"); the control keeps its picture and
    // nothing is returned.
    std::optional<QImage> decodePictureFile(const QString& path);

    // Decodes a picture file into the imaging control: bitmaps (BMP, DIB) through the
    // editor's own bitmap loader, every other type through the control. Returns the reason
    // when it could not; the control then holds no picture of the file. The type is the
    // path's, or `bitmap` says it.
    static QString decodeInto(QVImage& decoder, const QString& path) {
        return decodeInto(decoder, path, isBitmapPath(path));
    }
    static QString decodeInto(QVImage& decoder, const QString& path, bool bitmap);
    static bool isBitmapPath(const QString& path);
    // The filter of Load Image's file dialog.
    static QString imageFilter();
    // The image types Load Image offers, as upper-case suffixes ("BMP", "JPG", ...).
    static QStringList imageSuffixes();

private:
    void loadImage(const std::optional<QString>& given);
    bool sizeDialogOk(const QString& heightText, const QString& widthText);

    ToolHost& host_;
    QPointer<SizeDialog> size_;
};

}  // namespace hse
