#include "shell/HotSpotDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "platform/HelpEngine.h"
#include "platform/MessageBoxes.h"
#include "shell/EditorState.h"

#include "shell/ScreenPlacement.h"

namespace hse {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

int16_t Field16(double value) {
    int16_t out = 0;
    ToInt16(value, out);
    return out;
}

}  // namespace

HotSpotDialog::HotSpotDialog(EditorState& state, MessageBoxes& boxes, HelpEngine& help,
                             QWidget* parent)
    : QDialog(parent), state_(state), boxes_(boxes), help_(help) {
    setObjectName(QStringLiteral("frmHSName"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal to the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);

    auto* lblName = new QLabel(QStringLiteral("Enter Hotspot Name:"));
    txtHSName_ = new QLineEdit;
    txtHSName_->setObjectName(QStringLiteral("txtHSName"));
    txtHSName_->setMaxLength(NAME_TYPING_LIMIT);
    lblName->setBuddy(txtHSName_);
    txtHSName_->setAccessibleName(QStringLiteral("Enter Hotspot Name"));

    auto* lblIdTitle = new QLabel(QStringLiteral("Hotspot ID:"));
    lblHSID_ = new QLabel;
    lblHSID_->setObjectName(QStringLiteral("lblHSID"));
    lblHSID_->setFrameShape(QFrame::Box);
    lblHSID_->setAccessibleDescription(QStringLiteral("Hotspot ID"));

    auto* lblPrecidence = new QLabel(QStringLiteral("Enter Priority:"));
    lblPrecidence->setObjectName(QStringLiteral("lblPrecidence"));
    txtPriority_ = new QLineEdit(QStringLiteral("0"));
    txtPriority_->setObjectName(QStringLiteral("txtPriority"));
    lblPrecidence->setBuddy(txtPriority_);
    txtPriority_->setAccessibleName(QStringLiteral("Enter Priority"));

    chkEnabled_ = new QCheckBox(QStringLiteral("Enabled"));
    chkEnabled_->setObjectName(QStringLiteral("chkEnabled"));

    cmdOK_ = new QPushButton(QStringLiteral("OK"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK_, &QPushButton::clicked, this, &HotSpotDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &HotSpotDialog::reject);

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(lblIdTitle);
    idRow->addWidget(lblHSID_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(txtHSName_);
    layout->addLayout(idRow);
    layout->addWidget(lblPrecidence);
    layout->addWidget(txtPriority_);
    layout->addWidget(chkEnabled_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(298, 291);  // design size 4470x4365 twips

    // Load: the caption says what the dialog does; creation fills its own fields.
    setWindowTitle(QStringLiteral("Create Hotspot"));
    if (inspecting()) {
        setWindowTitle(QStringLiteral("Change Hotspot"));
    } else {
        lblHSID_->setText(Q(SignedText(NextFreeID(state_))));
        chkEnabled_->setChecked(true);
        txtPriority_->setText(Q(PlainText(1)));
    }
    CentreOnScreen(this);
}

bool HotSpotDialog::inspecting() const {
    return state_.CurrentMode == "INSPECT";
}

void HotSpotDialog::setFields(const QString& name, int enabled, const QString& priority,
                              const QString& id) {
    // A stored name may use all 32 characters; showing it must not cut any of them.
    txtHSName_->setMaxLength(
        qMax<int>(NAME_TYPING_LIMIT, int(CharCount(Trim(name.toStdString())))));
    txtHSName_->setText(name);
    chkEnabled_->setChecked(enabled != 0);
    txtPriority_->setText(priority);
    lblHSID_->setText(id);
}

void HotSpotDialog::accept() {
    const double p = TextValue(Trim(txtPriority_->text().toStdString()));
    const double priority = RoundHalfEven(p);
    if (!(priority >= 1 && priority <= 100)) {
        boxes_.show(QStringLiteral("Priority must be in the range 1-100."), MsgButtons::OK,
                    MsgIcon::None, QStringLiteral("Hotspot Editor"));
        txtPriority_->setFocus();
        return;
    }
    const std::string name = Trim(txtHSName_->text().toStdString());
    bool clash = false;
    for (int i = 0; i < state_.NumHotSpots(); ++i) {
        if (Trim(state_.HotSpots[i].Name) == name && !(i == state_.SelectedIndex && inspecting())) {
            boxes_.show(
                QStringLiteral("Hotspot ") + Q(name) +
                    QStringLiteral(" already exists.  Please enter another name for this hotspot!"),
                MsgButtons::OK, MsgIcon::None, QStringLiteral("Error saving Hotspot"));
            clash = true;
        }
    }
    if (clash)
        return;

    const int16_t id = Field16(RoundHalfEven(TextValue(Trim(lblHSID_->text().toStdString()))));
    const int16_t enabled = chkEnabled_->isChecked() ? 1 : 0;
    if (!inspecting()) {
        HotSpotType rec;
        rec.Points = {};
        rec.NumPoints = int16_t(state_.LastPoint + 1);
        rec.ID = id;
        rec.Priority = Field16(priority);
        rec.Enabled = enabled;
        rec.Name = FixedField(name, NAME_CHARS);
        for (int i = 0; i <= state_.LastPoint && i <= MAX_POINTS; ++i)
            rec.Points[i] = state_.Pts[i];
        AddHotSpot(state_, rec);
        if (onCreated)
            onCreated();
    } else if (state_.SelectedIndex >= 0 && state_.SelectedIndex < state_.NumHotSpots()) {
        HotSpotType& entry = state_.HotSpots[state_.SelectedIndex];
        entry.Name = FixedField(txtHSName_->text().toStdString(), NAME_CHARS);
        entry.ID = id;
        entry.Priority = Field16(priority);
        entry.Enabled = enabled;
    }
    QDialog::accept();
}

void HotSpotDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        help_.context(HELP_TOPIC);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace hse
