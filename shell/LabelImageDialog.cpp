/*
 * Shows a label image's colours in one combo box and returns the colour the user picks as the
 * background. The constructor adds one item per entry of colours, in the order given, each with a
 * 16×16 swatch, its hex code, the legend's name when it has one, and its pixel count; the colour
 * itself is kept as the item's data. run shows the dialog modally and reads that data back.
 */
#include "shell/LabelImageDialog.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace hse {

LabelImageDialog::LabelImageDialog(
    const std::vector<std::pair<std::uint32_t, std::size_t>>& colours,
    const std::map<std::uint32_t, std::string>& legend, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmLabelImage"));
    setWindowTitle(QStringLiteral("Import Label Image"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    background_ = new QComboBox(this);
    background_->setObjectName(QStringLiteral("cboBackground"));
    for (const auto& [rgb, count] : colours) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgb(QRgb(rgb)));
        // Pads to six hex digits before upper-casing, so 0x00ff00 becomes "#00FF00"; the legend
        // name is added afterwards and keeps its own case.
        QString text = QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
        const auto named = legend.find(rgb);
        if (named != legend.end())
            text += QStringLiteral(" ") + QString::fromStdString(named->second);
        text += QStringLiteral(" (%1 pixels)").arg(count);
        // The colour is stored as item data so that run returns it without parsing the text.
        background_->addItem(QIcon(swatch), text, QVariant::fromValue(rgb));
    }
    form->addRow(QStringLiteral("&Background colour:"), background_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<std::uint32_t> LabelImageDialog::run() {
    // With an empty colour list the box has no current item (index -1), so even OK gives nothing.
    if (exec() != QDialog::Accepted || background_->currentIndex() < 0)
        return std::nullopt;
    return background_->currentData().value<std::uint32_t>();
}

}  // namespace hse
