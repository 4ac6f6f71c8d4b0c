/*
 * Builds the Transform Hotspots dialog and keeps its entries consistent with one another. The two
 * radio buttons choose between the factor entries and the new-size entries; followMode enables one
 * group and rewrites the scope text. While the aspect ratio is kept, the side edited last leads,
 * and the other side is set from it under the following_ guard. choice reads the entries into a
 * TransformChoice, and run returns that only when the dialog is accepted.
 */
#include "shell/TransformDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/EditRules.h"

namespace hse {

namespace {

// Minimum width of the empty first grid column, so the entries sit indented under the radio
// buttons that span the whole row.
constexpr int INDENT = 20;

// Adds an 's' for any count other than 1: Count(3, "hotspot") gives "3 hotspots", and Count(0,
// "hotspot") gives "0 hotspots".
QString Count(int n, const char* what) {
    return n == 1 ? QStringLiteral("1 ") + QLatin1String(what)
                  : QStringLiteral("%1 ").arg(n) + QLatin1String(what) + QLatin1Char('s');
}

// Six significant digits with trailing zeros dropped: 0.5 shows as 0.5, and 2/3 as 0.666667.
QString Factor(double f) {
    return QString::number(f, 'g', 6);
}

}  // namespace

TransformDialog::TransformDialog(AreaSize area, int selected, int total, QWidget* parent)
    : QDialog(parent), area_(area), selected_(selected), total_(total) {
    setObjectName(QStringLiteral("frmTransform"));
    setWindowTitle(QStringLiteral("Transform Hotspots"));
    auto* layout = new QVBoxLayout(this);
    scope_ = new QLabel(this);
    scope_->setObjectName(QStringLiteral("lblTransformScope"));
    layout->addWidget(scope_);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto* grid = new QGridLayout(scale);
    grid->setColumnMinimumWidth(0, INDENT);
    // The buddy makes the label's & mnemonic move focus to its entry.
    auto label = [scale](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), scale);
        l->setBuddy(buddy);
        return l;
    };

    byFactor_ = new QRadioButton(QStringLiteral("By a &factor"), scale);
    byFactor_->setObjectName(QStringLiteral("optByFactor"));
    // The dialog opens in factor mode; the followMode call at the end of the constructor disables
    // the size entries to match.
    byFactor_->setChecked(true);
    grid->addWidget(byFactor_, 0, 0, 1, 6);
    auto factorBox = [scale](const char* name) {
        auto* box = new QDoubleSpinBox(scale);
        box->setObjectName(QLatin1String(name));
        box->setDecimals(4);
        // Keeps every factor above zero; with four decimals, the lower bound 0.0001 can be entered
        // exactly.
        box->setRange(0.0001, 1000);
        box->setSingleStep(0.1);
        box->setValue(1);
        return box;
    };
    scaleX_ = factorBox("spnScaleX");
    scaleY_ = factorBox("spnScaleY");
    sameFactor_ = new QCheckBox(QStringLiteral("&Same for X and Y"), scale);
    sameFactor_->setObjectName(QStringLiteral("chkSameFactor"));
    sameFactor_->setChecked(true);
    grid->addWidget(label("&X:", scaleX_), 1, 1);
    grid->addWidget(scaleX_, 1, 2);
    grid->addWidget(label("&Y:", scaleY_), 1, 3);
    grid->addWidget(scaleY_, 1, 4);
    grid->addWidget(sameFactor_, 1, 5);

    // The current size is written into the label, so it stays visible while the width and height
    // entries are changed.
    toSize_ = new QRadioButton(
        QStringLiteral("To a new area si&ze (now %1 x %2)").arg(area.width).arg(area.height),
        scale);
    toSize_->setObjectName(QStringLiteral("optToSize"));
    grid->addWidget(toSize_, 2, 0, 1, 6);
    auto sideBox = [scale](const char* name, int value) {
        auto* box = new QSpinBox(scale);
        box->setObjectName(QLatin1String(name));
        // The new sides start at the current ones, so size mode opens with factors 1 and 1
        // whenever the current sides lie within 1..MAX_AREA_SIDE.
        box->setRange(1, MAX_AREA_SIDE);
        box->setValue(value);
        return box;
    };
    width_ = sideBox("spnNewWidth", area.width);
    height_ = sideBox("spnNewHeight", area.height);
    keepAspect_ = new QCheckBox(QStringLiteral("&Keep the aspect ratio"), scale);
    keepAspect_->setObjectName(QStringLiteral("chkKeepAspect"));
    keepAspect_->setChecked(true);
    grid->addWidget(label("&Width:", width_), 3, 1);
    grid->addWidget(width_, 3, 2);
    grid->addWidget(label("&Height:", height_), 3, 3);
    grid->addWidget(height_, 3, 4);
    grid->addWidget(keepAspect_, 3, 5);
    factors_ = new QLabel(scale);
    factors_->setObjectName(QStringLiteral("lblSizeFactors"));
    grid->addWidget(factors_, 4, 1, 1, 5);
    layout->addWidget(scale);

    auto* offset = new QGroupBox(QStringLiteral("Then move by"), this);
    auto* moves = new QGridLayout(offset);
    auto moveBox = [offset](const char* name, const char* tip) {
        auto* box = new QSpinBox(offset);
        box->setObjectName(QLatin1String(name));
        box->setRange(-MAX_AREA_SIDE, MAX_AREA_SIDE);
        box->setSuffix(QStringLiteral(" pixels"));
        box->setToolTip(QString::fromLatin1(tip));
        return box;
    };
    offsetX_ = moveBox("spnOffsetX", "Pixels to the right; a negative number moves left.");
    offsetY_ = moveBox("spnOffsetY", "Pixels down; a negative number moves up.");
    auto* dx = new QLabel(QStringLiteral("DX (&right):"), offset);
    dx->setBuddy(offsetX_);
    auto* dy = new QLabel(QStringLiteral("DY (&down):"), offset);
    dy->setBuddy(offsetY_);
    moves->addWidget(dx, 0, 0);
    moves->addWidget(offsetX_, 0, 1);
    moves->addWidget(dy, 0, 2);
    moves->addWidget(offsetY_, 0, 3);
    moves->setColumnStretch(4, 1);
    layout->addWidget(offset);

    auto* note = new QLabel(
        QStringLiteral("Points are rounded to whole pixels once and kept within the area."), this);
    note->setObjectName(QStringLiteral("lblTransformNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The two radio buttons share a parent, so checking toSize_ unchecks byFactor_. That toggled
    // signal reaches followMode for both directions of the switch.
    connect(byFactor_, &QRadioButton::toggled, this, &TransformDialog::followMode);
    connect(sameFactor_, &QCheckBox::toggled, this, &TransformDialog::followMode);
    // While Same is checked, Y copies every change to X. followMode disables the Y entry in that
    // state, so X is the only one edited.
    connect(scaleX_, &QDoubleSpinBox::valueChanged, this, [this](double x) {
        if (sameFactor_->isChecked())
            scaleY_->setValue(x);
    });
    connect(width_, &QSpinBox::valueChanged, this, &TransformDialog::widthEdited);
    connect(height_, &QSpinBox::valueChanged, this, &TransformDialog::heightEdited);
    connect(keepAspect_, &QCheckBox::toggled, this, &TransformDialog::keepAspectToggled);
    followMode();
}

// Y can be edited only in factor mode with Same off. Copying X into Y when Same is checked covers
// Same being turned on after X and Y have come to differ. The scope text matches what choice
// returns. For example, with 2 of 5 hotspots selected, factor mode says "Applies to 2 selected
// hotspots." and size mode says "Applies to all 5 hotspots: ...". With none selected, both modes
// show the same text.
void TransformDialog::followMode() {
    const bool factor = byFactor_->isChecked();
    scaleX_->setEnabled(factor);
    scaleY_->setEnabled(factor && !sameFactor_->isChecked());
    sameFactor_->setEnabled(factor);
    if (sameFactor_->isChecked())
        scaleY_->setValue(scaleX_->value());
    for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_),
                       static_cast<QWidget*>(keepAspect_), static_cast<QWidget*>(factors_)})
        w->setEnabled(!factor);
    // A new area size refits every hotspot in the area, selected or not.
    if (selected_ > 0 && factor)
        scope_->setText(QStringLiteral("Applies to ") + Count(selected_, "selected hotspot") +
                        QLatin1Char('.'));
    else if (selected_ > 0)
        scope_->setText(QStringLiteral("Applies to all ") + Count(total_, "hotspot") +
                        QStringLiteral(": a new area size refits every hotspot in it."));
    else if (total_ == 1)
        scope_->setText(QStringLiteral("Applies to the 1 hotspot."));
    else
        scope_->setText(QStringLiteral("Applies to all ") + Count(total_, "hotspot") +
                        QLatin1Char('.'));
    updateFactors();
}

// Makes width the leading side. With the aspect kept, the height is set to the area's height
// scaled by the width's factor. following_ stops the height's valueChanged from running
// heightEdited, which would make height the leader. Example: area 400 x 300 with the width typed
// as 200 gives factorX 0.5, and the height is set to ScaledSide(300, 0.5).
void TransformDialog::widthEdited() {
    if (following_)
        return;
    leading_ = Side::Width;
    if (keepAspect_->isChecked()) {
        following_ = true;
        height_->setValue(ScaledSide(area_.height, factorX()));
        following_ = false;
    }
    updateFactors();
}

// The mirror of widthEdited: height leads, and the width follows from factorY under the same
// guard.
void TransformDialog::heightEdited() {
    if (following_)
        return;
    leading_ = Side::Height;
    if (keepAspect_->isChecked()) {
        following_ = true;
        width_->setValue(ScaledSide(area_.width, factorY()));
        following_ = false;
    }
    updateFactors();
}

// Turning Keep on re-derives the other side from the side edited last. Turning it off leaves both
// entries as they are, and each side then gives its own factor.
void TransformDialog::keepAspectToggled() {
    if (keepAspect_->isChecked())
        leading_ == Side::Width ? widthEdited() : heightEdited();
    else
        updateFactors();
}

// With the aspect kept and height leading, X takes the height's exact factor rather than one read
// back from the rounded width entry. Example: area 400 x 300 with height 150 gives 0.5 for both
// factors, whatever the width entry shows.
double TransformDialog::factorX() const {
    if (keepAspect_->isChecked() && leading_ == Side::Height)
        return double(height_->value()) / area_.height;
    return double(width_->value()) / area_.width;
}

double TransformDialog::factorY() const {
    if (keepAspect_->isChecked() && leading_ == Side::Width)
        return double(width_->value()) / area_.width;
    return double(height_->value()) / area_.height;
}

void TransformDialog::updateFactors() {
    factors_->setText(
        QStringLiteral("Factors: X %1, Y %2").arg(Factor(factorX()), Factor(factorY())));
}

// The offsets always apply. In factor mode the area keeps its size, and only the selected hotspots
// change when any are selected; with Same checked, Y is read from X and not from the Y entry. In
// size mode the factors come from the size entries, and every hotspot is refitted to the new area.
TransformChoice TransformDialog::choice() const {
    TransformChoice c;
    c.transform.offsetX = offsetX_->value();
    c.transform.offsetY = offsetY_->value();
    if (byFactor_->isChecked()) {
        c.transform.scaleX = scaleX_->value();
        c.transform.scaleY = sameFactor_->isChecked() ? scaleX_->value() : scaleY_->value();
        c.area = area_;
        c.allHotSpots = selected_ == 0;
    } else {
        c.transform.scaleX = factorX();
        c.transform.scaleY = factorY();
        c.area = {width_->value(), height_->value()};
        c.allHotSpots = true;
    }
    return c;
}

// exec runs the dialog modally; Cancel or closing the window gives no choice.
std::optional<TransformChoice> TransformDialog::run() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return choice();
}

}  // namespace hse
