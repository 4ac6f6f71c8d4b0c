/*
 * Builds a fixed dialog with three radio buttons in a raised panel and one OK button, and starts
 * with the first option checked. OK accepts the dialog, and the caller reads the choice through
 * the option accessors. Each time the dialog is shown it is placed by CentreOnScreen.
 */
#include "shell/NewOptionsDialog.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ScreenPlacement.h"

namespace hse {

NewOptionsDialog::NewOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewOptions"));
    setWindowTitle(QStringLiteral("New HotSpot Options"));
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but leaves out the close
    // button; together with the empty reject, OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal to the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    option1_ = new QRadioButton(QStringLiteral("Hotspot with new Image"));
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("Hotspot with Current Image"));
    option2_->setObjectName(QStringLiteral("Option2"));
    option3_ = new QRadioButton(QStringLiteral("Hotspot with no image (Use for Shape Control)"));
    option3_->setObjectName(QStringLiteral("Option3"));
    // This is set only at construction, so later showings start from whatever was checked last;
    // the three buttons share one parent panel, so Qt keeps exactly one of them checked.
    option1_->setChecked(true);
    auto* panelLayout = new QVBoxLayout(panel);
    for (QRadioButton* b : {option1_, option2_, option3_})
        panelLayout->addWidget(b);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Command1"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok);
    resize(190, 181);  // design size 2850x2715 twips
}

void NewOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs on every showing, not once in the constructor, so the dialog is centred again each
    // time it opens.
    CentreOnScreen(this);
}

}  // namespace hse
