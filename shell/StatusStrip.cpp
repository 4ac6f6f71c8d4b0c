/*
 * A fixed-height strip lays out status labels from design positions in twips, divided by 15 into
 * pixels, and shows or hides groups of them per mode through the show* calls. setInstruction steps
 * its font down until the text fits the label's fixed box. setImageLabel elides the path into the
 * space left of the Start Point title. resizeEvent keeps the zoom box and pointer label in a
 * right-hand column that never overlaps the fixed labels.
 */
#include "shell/StatusStrip.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QSize>
#include <QStringList>

#include "shell/ZoomBox.h"

namespace hse {

namespace {
// Integer division by this truncates: 4155 twips gives 277 pixels, not 277.0.
constexpr int kTwips = 15;  // twips per pixel
}

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    // 870 twips is 58 pixels; the strip never grows, so every label must fit that height.
    setFixedHeight(870 / kTwips);
    // The family name is the generic sans-serif family itself. Without a style hint Qt finds it
    // through the lookup it has already made for the application's font, "Sans Serif" too.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    // No bounds are shown for the instruction label except its design box; setInstruction relies
    // on this box's size staying fixed.
    lblInstruct_ = addLabel("lblInstruct", 120, 0, 3975, 780, QString(), "Instructions");
    lblInstruct_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInstruct_->setAttribute(Qt::WA_TranslucentBackground);
    // Given zero size here, adjustSize sizes the label to its caption; setImageLabel later sets
    // and clamps its width.
    lblImage_ = addLabel("lblImage", 4170, 45, 0, 0, QStringLiteral("Image"), "Image");
    lblImage_->adjustSize();
    lblHSTitle_ =
        addLabel("lblHSTitle", 4170, 255, 855, 255, QStringLiteral("Hot Spot:"), "Hot Spot title");
    lblHSName_ = addLabel("lblHSName", 4155, 480, 4095, 255, QStringLiteral("None"), "Hot Spot");
    lblTitle3_ = addLabel("lblTitle3", 6645, 60, 915, 210, QStringLiteral("Start Point"),
                          "Start Point title");
    lblStart_ = addLabel("lblStart", 7680, 15, 990, 255, QString(), "Start Point");
    lblTitle2_ =
        addLabel("lblTitle2", 6840, 285, 735, 255, QStringLiteral("Position"), "Position title");
    lblPosition_ = addLabel("lblPosition", 7695, 285, 975, 255, QString(), "Position");
    lblTitle1_ =
        addLabel("lblTitle1", 7005, 555, 570, 255, QStringLiteral("Points"), "Points title");
    lblPoints_ = addLabel("lblPoints", 7695, 570, 975, 255, QString(), "Points");
    lblConnect_ =
        addLabel("lblConnect", 9195, 270, 1935, 255, QStringLiteral("Unconnected"), "Connection");
    lblHover_ = addLabel("lblHover", 9195, 555, 2700, 255, QString(), "Hotspot under the pointer");
    lblHover_->hide();

    // Only the text colour changes, so the labels keep the strip's background.
    auto colour = [](QLabel* label, const QColor& c) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, c);
        label->setPalette(p);
    };
    for (QLabel* l : {lblImage_, lblHSTitle_, lblTitle1_, lblTitle2_, lblTitle3_})
        colour(l, Qt::blue);
    colour(lblConnect_, Qt::red);
    // The titles keep their right edge next to their value and grow to the left where this
    // system's font is wider than the design's; the instruction text shrinks to fit instead.
    for (QLabel* l : {lblTitle1_, lblTitle2_, lblTitle3_}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The geometry is rebuilt from the old right edge. For lblTitle1 at 7005 twips (x 467,
        // width 38, right 504), a size hint of 50 moves x to 455 and keeps the right edge at 504.
        const int w = qMax(l->width(), l->sizeHint().width());
        l->setGeometry(l->geometry().right() + 1 - w, l->y(), w, l->height());
    }
    // The Hot Spot title only widens to the right, keeping its left edge.
    lblHSTitle_->resize(qMax(lblHSTitle_->width(), lblHSTitle_->sizeHint().width()),
                        lblHSTitle_->height());
    for (QLabel* l : {lblHSName_, lblStart_, lblPosition_, lblPoints_}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAutoFillBackground(true);
    }
    // These start hidden; showCaptureLabels, showPictureLabels and showTestLabels bring them back
    // per mode.
    for (QLabel* l : {lblHSTitle_, lblHSName_, lblTitle1_, lblTitle2_, lblTitle3_, lblStart_,
                      lblPosition_, lblPoints_, lblConnect_})
        l->hide();
    // Edit mode's line, over the image path's place; the last child, so it lies on top.
    lblEditSelection_ = new QLabel(this);
    lblEditSelection_->setObjectName(QStringLiteral("lblEditSelection"));
    lblEditSelection_->setAccessibleName(QStringLiteral("Selected hotspot"));
    // 4170, 60, 2400, 780 twips become x 278, y 4, 160×52 pixels.
    lblEditSelection_->setGeometry(4170 / kTwips, 60 / kTwips, 2400 / kTwips, 780 / kTwips);
    lblEditSelection_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblEditSelection_->hide();
    // Edit mode's corner, where Test mode names the hotspot under the pointer.
    lblCorner_ = new QLabel(this);
    lblCorner_->setObjectName(QStringLiteral("lblCorner"));
    lblCorner_->setAccessibleDescription(QStringLiteral("Selected corner in picture pixels"));
    lblCorner_->setGeometry(9195 / kTwips, 555 / kTwips, 2700 / kTwips, 255 / kTwips);
    lblCorner_->hide();

    // The zoom box and pointer label get no geometry here; resizeEvent places them on every
    // resize.
    cboZoom_ = new ZoomBox(this);
    QFont plain = font;
    plain.setBold(false);
    cboZoom_->setFont(plain);
    cboZoom_->setToolTip(QStringLiteral("Zoom (Ctrl++, Ctrl+-, Ctrl+0 actual size, Ctrl+9 fit)"));
    lblPointer_ = new QLabel(this);
    lblPointer_->setObjectName(QStringLiteral("lblPointer"));
    lblPointer_->setAccessibleDescription(QStringLiteral("Pointer position in picture pixels"));
    lblPointer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPointer_->setFont(plain);
}

void StatusStrip::setPointer(const QString& text) {
    lblPointer_->setText(text);
}

void StatusStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Right-aligned, and never over the strip's own labels, which end at 11895 twips.
    const int labelsEnd = 11895 / kTwips + 8;
    // One column: the zoom above, the pointer's pixel below it.
    const int column = std::max(
        cboZoom_->sizeHint().width(),
        lblPointer_->fontMetrics().horizontalAdvance(QStringLiteral("-00000, -00000")) + 8);
    // With a width of 1000 and a column of 120, left is max(801, 874) = 874, so the zoom's right
    // edge ends at 994. At a width of 900, left stays 801 and the column runs past the right edge
    // rather than over the labels.
    const int left = std::max(labelsEnd, width() - 6 - column);
    const int zoomHeight = cboZoom_->sizeHint().height();
    cboZoom_->setGeometry(left + column - cboZoom_->sizeHint().width(), 4,
                          cboZoom_->sizeHint().width(), zoomHeight);
    // The pointer label fills what is left below the zoom: with a height of 58 and a zoom of 24,
    // it is 58 − 24 − 8 = 26 pixels tall.
    lblPointer_->setGeometry(left, 4 + zoomHeight + 2, column, height() - zoomHeight - 8);
}

void StatusStrip::setStartPoint(const QString& text) {
    lblStart_->setText(text);
}

void StatusStrip::setPosition(const QString& text) {
    lblPosition_->setText(text);
}

void StatusStrip::setPointCount(const QString& text) {
    lblPoints_->setText(text);
}

void StatusStrip::setConnection(const QString& text) {
    lblConnect_->setText(text);
}

void StatusStrip::setHotSpotName(const QString& text) {
    lblHSName_->setText(text);
}

void StatusStrip::setHoverName(const QString& text) {
    lblHover_->setText(text);
}

void StatusStrip::setSelectionText(const QString& text) {
    lblEditSelection_->setText(text);
}

void StatusStrip::showSelection(bool visible) {
    lblEditSelection_->setVisible(visible);
    lblCorner_->setVisible(visible);
}

void StatusStrip::setCornerText(const QString& text) {
    lblCorner_->setText(text);
}

QLabel* StatusStrip::addLabel(const char* name, int left, int top, int width, int height,
                              const QString& caption, const char* description) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
    label->setAccessibleDescription(QString::fromLatin1(description));
    return label;
}

void StatusStrip::setInstruction(const QString& text) {
    // The label keeps its size: a long instruction takes a smaller font, until its
    // widest line and all its lines fit, whatever the font the desktop gives.
    QFont font = this->font();
    // Each call starts again from the strip's font (8.25 pt bold), not the label's last one, so a
    // short instruction regains the full size.
    const QSize available = lblInstruct_->contentsRect().size();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The size falls by 0.25 pt down to 6 pt; if nothing fits, the loop ends with 6 pt set, and
    // the text is shown anyway. Empty text splits into one empty line and fits at once.
    for (qreal size = font.pointSizeF(); size >= 6.0; size -= 0.25) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        if (widest <= available.width() &&
            int(lines.size()) * metrics.lineSpacing() <= available.height())
            break;
    }
    lblInstruct_->setFont(font);
    lblInstruct_->setText(text);
}

int StatusStrip::imageRoom() const {
    constexpr int gap = 6;
    // Depends on lblTitle3 having already been moved left by the constructor: at design size it is
    // 443 − 6 − 278 = 159 pixels, and less when that title grew.
    return lblTitle3_->x() - gap - lblImage_->x();
}

void StatusStrip::setImageLabel(const QString& text) {
    imageText_ = text;
    // The label's margins come off, so the text itself fits inside the room.
    const int room =
        imageRoom() - lblImage_->contentsMargins().left() - lblImage_->contentsMargins().right();
    // ElideMiddle keeps both the drive or root and the file name visible.
    const QString shown = lblImage_->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
    lblImage_->setText(shown);
    lblImage_->setToolTip(text);
    // A label keeps its caption as its name; only a shortened one needs the whole text.
    lblImage_->setAccessibleName(shown != text ? text : QString());
    lblImage_->adjustSize();
    // adjustSize can still give a width past the room (for example, with an empty elided text and
    // frame extras), so the width is clamped after it.
    if (lblImage_->width() > imageRoom())
        lblImage_->resize(imageRoom(), lblImage_->height());
}

void StatusStrip::showCaptureLabels(bool visible) {
    for (QLabel* l :
         {lblPoints_, lblPosition_, lblStart_, lblTitle1_, lblTitle2_, lblTitle3_, lblConnect_})
        l->setVisible(visible);
}

// The instruction goes first, so its font fit uses the strip's size before the capture labels
// appear; the three values are emptied so a previous capture's numbers do not show.
void StatusStrip::startCapture(const QString& instruction) {
    setInstruction(instruction);
    setPointCount(QString());
    setPosition(QString());
    setStartPoint(QString());
    showCaptureLabels(true);
}

// Shows only and hides nothing; lblConnect keeps whatever visibility it had.
void StatusStrip::showPictureLabels() {
    for (QLabel* l : {lblPoints_, lblPosition_, lblStart_, lblTitle1_, lblTitle2_, lblTitle3_})
        l->show();
}

void StatusStrip::showTestLabels(bool visible) {
    lblHSTitle_->setVisible(visible);
    lblHSName_->setVisible(visible);
    lblHover_->setVisible(visible);
}

}  // namespace hse
