/*
 * Lets the user set the smallest area and the alpha threshold for outlining opaque areas, starting
 * from the options passed in. Whenever either spin box changes, it calls the supplied counter and
 * shows how many areas those values give. run shows it modally and returns the options only on OK.
 */
#include "shell/OpaqueAreasDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hse {

OpaqueAreasDialog::OpaqueAreasDialog(const OpaqueAreaOptions& start, Counter count, QWidget* parent)
    : QDialog(parent), counter_(std::move(count)) {
    setObjectName(QStringLiteral("frmOpaqueAreas"));
    setWindowTitle(QStringLiteral("Outline Opaque Areas"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    minArea_ = new QSpinBox(this);
    minArea_->setObjectName(QStringLiteral("spnMinArea"));
    // The lower bound of 1 keeps a minimum of zero pixels from being chosen.
    minArea_->setRange(1, 100'000'000);
    minArea_->setSuffix(QStringLiteral(" pixels"));
    minArea_->setValue(start.minArea);
    form->addRow(QStringLiteral("&Smallest area:"), minArea_);
    alpha_ = new QSpinBox(this);
    alpha_->setObjectName(QStringLiteral("spnAlpha"));
    // The top is 254 so that some alpha is always above it: at 254 only pixels of alpha 255 count,
    // and at 255 none could.
    alpha_->setRange(0, 254);
    alpha_->setValue(start.alphaThreshold);
    alpha_->setToolTip(QStringLiteral("A pixel is opaque when its alpha is above this (0-254)."));
    form->addRow(QStringLiteral("&Opaque above alpha:"), alpha_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("lblAreaCount"));
    form->addRow(QStringLiteral("Areas found:"), count_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(minArea_, &QSpinBox::valueChanged, this, &OpaqueAreasDialog::recount);
    connect(alpha_, &QSpinBox::valueChanged, this, &OpaqueAreasDialog::recount);
    // Fills the label before any change, so it never opens empty.
    recount();
}

OpaqueAreaOptions OpaqueAreasDialog::options() const {
    // The braces follow the struct's field order (alphaThreshold, then minArea), so swapping them
    // would silently swap the two values.
    return {alpha_->value(), minArea_->value()};
}

void OpaqueAreasDialog::recount() {
    // With no counter the count reads 0; n = 1 gives "1 area", and n = 3 gives "3 areas".
    const std::size_t n = counter_ ? counter_(options()) : 0;
    count_->setText(n == 1 ? QStringLiteral("1 area") : QStringLiteral("%1 areas").arg(n));
}

std::optional<OpaqueAreaOptions> OpaqueAreasDialog::run() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return options();
}

}  // namespace hse
