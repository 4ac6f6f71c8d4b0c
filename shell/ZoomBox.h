#pragma once

#include <optional>

#include <QComboBox>

#include "editing/ViewTransform.h"

namespace hse {

// cboZoom: the picture window's zoom in the status strip, as a percentage. The list holds the
// zoom ladder (1/16 to 32 times); a typed level ("150", "150%", "1.5x", "1/4") is taken when
// Enter is pressed, within the ladder's ends. It shows what the window shows: setZoom follows
// the window, zoomChosen says what the user picked.
class ZoomBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZoomBox(QWidget* parent = nullptr);

    // Shows the zoom without announcing it.
    void setZoom(Zoom zoom);
    // The level a typed text names, within 1/16 and 32 times; nothing for a text that names none.
    static std::optional<Zoom> parse(const QString& text);
    // "6.25%", "100%", "3200%".
    static QString text(Zoom zoom);

signals:
    void zoomChosen(Zoom zoom);

private:
    void entered();
    Zoom shown_;
};

}  // namespace hse
