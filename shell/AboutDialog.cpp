#include "shell/AboutDialog.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace hse {

namespace {
constexpr int kTwips = 15;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quorvel Hotspot Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal to the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setFixedSize(6135 / kTwips, 2700 / kTwips);

    qvAbout_ = new QLabel(this);
    qvAbout_->setObjectName(QStringLiteral("qvAbout"));
    const QPixmap logo(QStringLiteral(":/about/logo.png"));
    qvAbout_->setPixmap(logo);
    qvAbout_->setAccessibleName(QStringLiteral("Logo"));
    qvAbout_->move(480 / kTwips, 360 / kTwips);
    qvAbout_->resize(logo.size());
    qvAbout_->hide();

    // Labels centred on their design place.
    auto centred = [this](const char* name, const QString& text, int centreX, int top) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->adjustSize();
        const int w = label->width();
        // Centred on its place, but kept inside the box where this system's font is wider.
        const int left = qMax(0, qMin(centreX - w / 2, width() - 6 - w));
        label->setGeometry(left, top, w, label->height());
        return label;
    };
    const int textCentre = (3015 / kTwips + width()) / 2;
    centred("lblQvName", QStringLiteral("Quorvel Hotspot Editor"), textCentre, 360 / kTwips);
    centred("lblCtl", QStringLiteral("Version 2.00"), textCentre, 630 / kTwips);
    centred("lblCredit", QStringLiteral("Made by the Hotspot Editor project"), textCentre,
            1035 / kTwips);
    centred("lblContact", QStringLiteral("Help and contact: see README.md"), textCentre,
            1335 / kTwips);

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

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    repaint();
    qvAbout_->show();
}

}  // namespace hse
