#include "shell/AboutDialog.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include "shell/PictureIcon.h"
#include "shell/ScreenPlacement.h"

namespace hse {

namespace {
constexpr int kTwips = 15;
const QSize kLogoSize(100, 100);
}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), logo_(PictureIcon(QStringLiteral(":/about/logo.png"))) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quorvel Hotspot Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal to the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setFixedSize(6135 / kTwips, 2700 / kTwips);

    qvAbout_ = new QLabel(this);
    qvAbout_->setObjectName(QStringLiteral("qvAbout"));
    qvAbout_->setAccessibleName(QStringLiteral("Logo"));
    qvAbout_->setGeometry(QRect(QPoint(480 / kTwips, 360 / kTwips), kLogoSize));
    showLogoFor(devicePixelRatioF());
    qvAbout_->hide();

    // Two labels are centred on their design place, two start at it; all stay inside the box
    // where this system's font is wider than the design's.
    auto place = [this](const char* name, const QString& text, int left, int top, bool centred) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->adjustSize();
        const int w = label->width();
        const int x = centred ? left - w / 2 : left;
        label->setGeometry(qMax(0, qMin(x, width() - 6 - w)), top, w, label->height());
    };
    const int centre = (3015 / kTwips + width()) / 2;
    place("lblQvName", QStringLiteral("Quorvel Hotspot Editor"), centre, 360 / kTwips, true);
    place("lblCtl", QStringLiteral("Version 2.00"), 3960 / kTwips, 630 / kTwips, false);
    place("lblCredit", QStringLiteral("Made by the Hotspot Editor project"), centre, 1035 / kTwips,
          true);
    place("lblContact", QStringLiteral("Help and contact: see README.md"), 3855 / kTwips,
          1335 / kTwips, false);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(3840 / kTwips, 1800 / kTwips, 1335 / kTwips, 435 / kTwips);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        qvAbout_->hide();
        repaint();
        accept();
    });
}

void AboutDialog::showLogoFor(qreal ratio) {
    // The double-size drawing on a screen of a higher pixel ratio, shown at the same size.
    qvAbout_->setPixmap(logo_.pixmap(kLogoSize, ratio));
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Shown now on its screen, whose pixel ratio may differ from the one it was built for.
    showLogoFor(devicePixelRatioF());
    repaint();
    qvAbout_->show();
}

}  // namespace hse
