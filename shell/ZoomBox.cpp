/*
 * A zoom combo box. Its list items are the text of each level from ViewTransform::levels(), and
 * picking an item emits that level directly. Typed text goes through parse, which turns a
 * percentage, a factor or a fraction into a reduced fraction clamped to the ladder's ends. shown_
 * holds the level last shown or chosen; the edit text falls back to it when an entry is refused or
 * editing ends. setZoom updates shown_ with signals blocked, so following the window never
 * announces anything.
 */
#include "shell/ZoomBox.h"

#include <numeric>

#include <QLineEdit>
#include <QLocale>
#include <QStringList>

namespace hse {

namespace {

// Divides both parts by their greatest common divisor, so 1250/10000 becomes 1/8. Both callers
// pass positive values only, so g is never zero.
Zoom Reduced(long long num, long long den) {
    const long long g = std::gcd(num, den);
    return Zoom{int(num / g), int(den / g)};
}

}  // namespace

ZoomBox::ZoomBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cboZoom"));
    setAccessibleName(QStringLiteral("Zoom"));
    // The ladder goes in at once, before the entry and its completer exist to follow it.
    QStringList ladder;
    for (const Zoom& z : ViewTransform::levels())
        ladder << text(z);
    addItems(ladder);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::ClickFocus);
    // Goes through setZoom, so the start level sets shown_ and the text without emitting
    // zoomChosen.
    setZoom(Zoom{1, 1});
    connect(this, &QComboBox::activated, this, [this](int index) {
        // An item's index is its ladder position because the list was filled from the ladder and
        // NoInsert keeps typed entries out of it.
        const Zoom z = ViewTransform::levels()[std::size_t(index)];
        shown_ = z;
        emit zoomChosen(z);
    });
    // Typed text is taken only on Enter; entered either applies it or puts back the shown level.
    connect(lineEdit(), &QLineEdit::returnPressed, this, &ZoomBox::entered);
    // Also runs on focus loss, so text typed but never confirmed is replaced by the level actually
    // shown.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { setEditText(text(shown_)); });
}

QString ZoomBox::text(Zoom zoom) {
    const double percent = 100.0 * zoom.num / zoom.den;
    // Six significant digits: 1/16 gives 6.25%, 32/1 gives 3200% and 1/3 gives 33.3333%.
    return QString::number(percent, 'g', 6) + QLatin1Char('%');
}

std::optional<Zoom> ZoomBox::parse(const QString& typed) {
    QString t = typed.trimmed().toLower();
    bool factor = false;
    if (t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
    } else if (t.endsWith(QLatin1Char('x')) || t.endsWith(QChar(0x00D7))) {
        t.chop(1);
        factor = true;
    }
    t = t.trimmed();
    Zoom z;
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        bool okNum = false, okDen = false;
        const int num = t.left(slash).trimmed().toInt(&okNum);
        const int den = t.mid(slash + 1).trimmed().toInt(&okDen);
        if (!okNum || !okDen || num <= 0 || den <= 0 || num > 1000 || den > 1000)
            return std::nullopt;
        z = Reduced(num, den);
    } else {
        bool ok = false;
        double value = t.toDouble(&ok);
        // Falls back to the current locale, so a number written with that locale's decimal
        // separator is also read.
        if (!ok)
            value = QLocale().toDouble(t, &ok);
        if (!ok || !(value > 0) || value > 1e6)
            return std::nullopt;
        // Whole hundredths of a percent: 12.5% is 1/8, 33.33% about 1/3.
        const long long hundredths = std::llround(value * (factor ? 10000.0 : 100.0));
        // A positive value below half a hundredth of a percent rounds to zero hundredths and is
        // refused here.
        if (hundredths <= 0)
            return std::nullopt;
        // A factor is scaled by 10000 instead of 100, so "1.5x" gives 15000 hundredths, which
        // reduces to 3/2, the same as "150%".
        z = Reduced(hundredths, 10000);
    }
    const auto& ladder = ViewTransform::levels();
    // Out-of-range entries are not refused: they become the nearest end of the ladder, compared
    // with Zoom's own ordering.
    if (z < ladder.front())
        z = ladder.front();
    if (ladder.back() < z)
        z = ladder.back();
    return z;
}

void ZoomBox::setZoom(Zoom zoom) {
    shown_ = zoom;
    const auto& ladder = ViewTransform::levels();
    // Stays -1 when the zoom is not on the ladder, which leaves the list with no current item
    // while the edit text still shows the level.
    int index = -1;
    for (std::size_t i = 0; i < ladder.size(); ++i)
        if (ladder[i] == zoom)
            index = int(i);
    // Blocks the box's own signals while the index and text change, so setting the zoom from code
    // reports nothing back.
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    setEditText(text(zoom));
}

void ZoomBox::entered() {
    const std::optional<Zoom> z = parse(currentText());
    if (!z) {
        // An entry that names no level is dropped, and the edit text shows the current level
        // again.
        setEditText(text(shown_));
        return;
    }
    setZoom(*z);
    emit zoomChosen(*z);
}

}  // namespace hse
