/*
 * A modal dialog for a hotspot's name, priority, enabled flag and ID, used both to create a
 * hotspot and to change one. When creating, the constructor fills in the next free ID, priority 1
 * and enabled; for a change, the caller fills the fields with setFields before calling run().
 * accept checks the priority and the name through the shared checks, builds a HotSpotFields with
 * the name padded to NAME_CHARS, and closes the dialog. run() then returns those fields, or
 * nothing if the dialog was cancelled.
 */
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
#include "core/NumberText.h"
#include "editing/HotSpotEntry.h"
#include "platform/HelpEngine.h"
#include "platform/MessageBoxes.h"
#include "shell/ScreenPlacement.h"

namespace hse {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The output starts at 0, and the value ToInt16 returns is not looked at.
int16_t Field16(double value) {
    int16_t out = 0;
    ToInt16(value, out);
    return out;
}

}  // namespace

HotSpotDialog::HotSpotDialog(Purpose purpose, const HotSpotDocument& table, int self,
                             MessageBoxes& boxes, HelpEngine& help, QWidget* parent)
    : QDialog(parent), purpose_(purpose), table_(table), self_(self), boxes_(boxes), help_(help) {
    setObjectName(QStringLiteral("frmHSName"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal to the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);

    auto* lblName = new QLabel(QStringLiteral("Enter Hotspot Name:"));
    txtHSName_ = new QLineEdit;
    txtHSName_->setObjectName(QStringLiteral("txtHSName"));
    // New names are typed up to 31 characters; setFields may raise this limit for a longer stored
    // name.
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
    if (changing()) {
        setWindowTitle(QStringLiteral("Change Hotspot"));
    } else {
        // accept reads the ID back from this label, so when creating, the label is the only place
        // the new ID is kept.
        lblHSID_->setText(Q(SignedText(NextFreeID(table_))));
        chkEnabled_->setChecked(true);
        txtPriority_->setText(Q(PlainText(1)));
    }
    CentreOnScreen(this);
}

void HotSpotDialog::setFields(const QString& name, int enabled, const QString& priority,
                              const QString& id) {
    // A stored name may use all 32 characters, leading blanks included; showing it must not
    // cut any of them. Only the blanks that pad it on the right may go.
    qsizetype used = name.size();
    // Worked example: for "  Gate   " (2 leading and 3 trailing blanks, 9 characters), used stops
    // at 6, so the limit stays max(31, 6) = 31. A 32-character name with no trailing blanks raises
    // the limit to 32.
    while (used > 0 && name.at(used - 1) == QLatin1Char(' '))
        --used;
    txtHSName_->setMaxLength(qMax<int>(NAME_TYPING_LIMIT, int(used)));
    txtHSName_->setText(name);
    // Keeps the stored name whole, padding included, so accept can tell whether the user edited
    // it.
    shownName_ = name;
    chkEnabled_->setChecked(enabled != 0);
    txtPriority_->setText(priority);
    lblHSID_->setText(id);
}

std::optional<HotSpotFields> HotSpotDialog::run() {
    // Cleared first, because Cancel never reaches accept; a second run after an OK must still
    // return nothing on Cancel.
    result_.reset();
    exec();
    return result_;
}

void HotSpotDialog::accept() {
    const std::optional<int> priority =
        CheckPriorityEntry(txtPriority_->text().toStdString(), boxes_);
    // Returning without calling QDialog::accept keeps the dialog open, with the cursor in the
    // priority field ready for a correction.
    if (!priority) {
        txtPriority_->setFocus();
        return;
    }
    // A name the user did not edit comes back exactly as it was stored.
    const bool nameEdited =
        !changing() || txtHSName_->text() != shownName_.left(txtHSName_->maxLength());
    // Worked example: "Gate" padded with blanks to 32 characters shows only its first 31
    // characters. Comparing the edit against shownName_.left(31) counts that as unedited, so all
    // 32 stored characters go back.
    const QString typed = nameEdited ? txtHSName_->text() : shownName_;
    const std::string name = Trim(typed.toStdString());
    // self_ is passed only when changing, so the hotspot's own name is not taken as a duplicate of
    // itself.
    if (!CheckNameEntry(table_, name, changing() ? self_ : -1, boxes_))
        return;

    HotSpotFields fields;
    // A new hotspot takes the trimmed name; a change keeps the name as typed.
    fields.name = FixedField(changing() ? typed.toStdString() : name, NAME_CHARS);
    // Both purposes take the ID from the label text, so a change returns the same ID that
    // setFields showed.
    fields.id = Field16(RoundHalfEven(TextValue(Trim(lblHSID_->text().toStdString()))));
    fields.priority = int16_t(*priority);
    fields.enabled = chkEnabled_->isChecked() ? 1 : 0;
    result_ = fields;
    QDialog::accept();
}

void HotSpotDialog::keyPressEvent(QKeyEvent* event) {
    // F1 opens this dialog's help topic and is not passed on to QDialog.
    if (event->key() == Qt::Key_F1) {
        help_.context(HELP_TOPIC);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace hse
