/*
 * A modeless inspector window that lists hotspot names, with a details box and Change, Delete and
 * OK buttons. It decides nothing itself: clicks, double-clicks and button presses become signals
 * that the main window handles. The main window sends content back through fill, the one-line
 * methods, selectLine and showDetails. Every method that edits the list blocks the list's signals,
 * so lineClicked comes only from user actions and from selectLine.
 */
#include "shell/HotSpotListWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/HelpEngine.h"

namespace hse {

HotSpotListWindow::HotSpotListWindow(HelpEngine& help, QWidget* parent)
    : QDialog(parent), help_(help) {
    setObjectName(QStringLiteral("frmHSList"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    setAutoFillBackground(true);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("HotSpotList"));
    list_->setAccessibleName(QStringLiteral("Hotspots"));
    // A fixed-width font makes stored names line up column for column, blanks included.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    frDetails_ = new QGroupBox(QStringLiteral("Details"));
    frDetails_->setObjectName(QStringLiteral("frDetails"));
    lblID_ = new QLabel;
    lblID_->setObjectName(QStringLiteral("lblID"));
    lblID_->setAccessibleDescription(QStringLiteral("ID"));
    lblPriority_ = new QLabel;
    lblPriority_->setObjectName(QStringLiteral("lblPriority"));
    lblPriority_->setAccessibleDescription(QStringLiteral("Priority"));
    chkEnabled_ = new QCheckBox(QStringLiteral("Enabled"));
    chkEnabled_->setObjectName(QStringLiteral("chkEnabled"));
    // It shows the flag; the user cannot change it here.
    chkEnabled_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus, the check box cannot be toggled from the keyboard either.
    chkEnabled_->setFocusPolicy(Qt::NoFocus);
    auto* form = new QFormLayout(frDetails_);
    form->addRow(QStringLiteral("ID:"), lblID_);
    form->addRow(QStringLiteral("Priority:"), lblPriority_);
    form->addRow(chkEnabled_);

    cmdChange_ = new QPushButton(QStringLiteral("Change"));
    cmdChange_->setObjectName(QStringLiteral("cmdChange"));
    // Only OK is the default button; Change and Delete do not take Enter when they have the focus.
    cmdChange_->setAutoDefault(false);
    cmdDelete_ = new QPushButton(QStringLiteral("Delete"));
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete_->setAutoDefault(false);
    cmdOK_ = new QPushButton(QStringLiteral("OK"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(frDetails_);
    layout->addWidget(cmdChange_);
    layout->addWidget(cmdDelete_);
    layout->addWidget(cmdOK_);
    setFixedSize(164, 415);  // design size 2460x6225 twips

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit lineClicked(list_->row(item)); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Arrow keys select as clicks do. Focus alone makes a line current without selecting
        // it, and that is no click.
        if (row >= 0 && list_->item(row)->isSelected())
            emit lineClicked(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit lineDoubleClicked(list_->row(item)); });
    connect(cmdChange_, &QPushButton::clicked, this, &HotSpotListWindow::changeClicked);
    connect(cmdDelete_, &QPushButton::clicked, this, &HotSpotListWindow::deleteClicked);
    connect(cmdOK_, &QPushButton::clicked, this, &HotSpotListWindow::okClicked);
}

void HotSpotListWindow::fill(const std::vector<HotSpotType>& hotSpots) {
    // Blocked so that clearing and refilling the list raise no currentRowChanged, and so no
    // lineClicked.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const HotSpotType& h : hotSpots)
        list_->addItem(QString::fromStdString(h.Name));
}

void HotSpotListWindow::insertLine(int row, const std::string& name) {
    const QSignalBlocker block(list_);
    list_->insertItem(row, QString::fromStdString(name));
    // Each line edit ends with no line current, so an old row number never points at a line that
    // has shifted.
    clearCurrentLine();
}

void HotSpotListWindow::removeLine(int row) {
    const QSignalBlocker block(list_);
    delete list_->takeItem(row);
    clearCurrentLine();
}

void HotSpotListWindow::moveLine(int from, int to) {
    const QSignalBlocker block(list_);
    // takeItem gives null for a row out of range, and then nothing moves.
    if (QListWidgetItem* item = list_->takeItem(from))
        list_->insertItem(to, item);
    clearCurrentLine();
}

void HotSpotListWindow::setLineText(int row, const std::string& name) {
    const QSignalBlocker block(list_);
    if (QListWidgetItem* item = list_->item(row))
        item->setText(QString::fromStdString(name));
    clearCurrentLine();
}

void HotSpotListWindow::clearCurrentLine() {
    const QSignalBlocker block(list_);
    list_->clearSelection();
    list_->setCurrentRow(-1);
}

// setCurrentRow runs with signals blocked so the currentRowChanged handler does not also emit;
// lineClicked then goes out once, and only for a real row.
void HotSpotListWindow::selectLine(int row) {
    {
        const QSignalBlocker block(list_);
        list_->setCurrentRow(row);
    }
    if (row >= 0)
        emit lineClicked(row);
}

int HotSpotListWindow::selectedLine() const {
    // This is -1 when no line is current, which is always the case after fill or any of the line
    // edits until the user or selectLine picks a line.
    return list_->currentRow();
}

void HotSpotListWindow::showDetails(const QString& id, const QString& priority, int enabled) {
    lblID_->setText(id);
    lblPriority_->setText(priority);
    chkEnabled_->setChecked(enabled != 0);
}

// While Delete is disabled, Escape does nothing, and the window never closes through reject.
void HotSpotListWindow::reject() {
    if (cmdDelete_->isEnabled())
        cmdDelete_->click();
}

void HotSpotListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 opens this window's help topic and is not passed on.
        help_.context(HELP_TOPIC);
        return;
    }
    QDialog::keyPressEvent(event);
}

// spontaneous() is true for a close that comes from the window system; a close() call made in code
// is not spontaneous and goes through.
void HotSpotListWindow::closeEvent(QCloseEvent* event) {
    // The window has no close box; only OK ends the inspection. Closing at exit still works.
    if (isVisible() && event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

}  // namespace hse
