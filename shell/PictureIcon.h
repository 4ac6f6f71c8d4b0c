#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace hse {

// An icon over one of the editor's pictures, "name.png" with its double-size drawing
// "name@2x.png" beside it. Nothing is read until the icon is first drawn or asked for a size,
// and then only the drawing that suits the screen, so building the toolbar reads no picture.
// The icon looks the same in every mode: Qt adds no greying of its own.
QIcon PictureIcon(const QString& path);

// The program's own icon, for the title bars and task switchers of all its windows: the
// drawings the desktop's icon theme gets, from 16 to 128 pixels.
QIcon ApplicationIcon();

// Reads one of the editor's own pictures, all PNGs, with Qt's built-in decoder: told the format
// and kept from guessing it, Qt loads none of its image format plugins for it. A name ending in
// "@2x" gives the picture a device pixel ratio of 2.
QImage ReadOwnPicture(const QString& path);

}  // namespace hse
