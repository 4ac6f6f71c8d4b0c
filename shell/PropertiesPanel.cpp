/*
 * A dock panel that shows the fields of the hotspots selected in the document and turns edits to
 * them into document changes. showSelection copies the selection into shown_ and fills every
 * field. A field shows a value only when all shown hotspots share it, and is otherwise blank with
 * a "mixed" placeholder; the name and the corners are offered only for a single hotspot. Edits are
 * committed when an entry finishes editing or the check box is clicked: the entry is checked,
 * changed copies of the hotspots are built, and they go to the document as one step. Document
 * signals then refresh only the fields a change names.
 */
#include "shell/PropertiesPanel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/HotSpotEntry.h"
#include "shell/CornerTableModel.h"
#include "shell/HotSpotDialog.h"

namespace hse {

namespace {

// A corner's value is typed in a spin box that takes only the pixels of the area.
class CornerDelegate : public QStyledItemDelegate {
public:
    // The delegate holds a reference to the corner model, so the model must live at least as long
    // as the delegate.
    CornerDelegate(const CornerTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* box = new QSpinBox(parent);
        box->setFrame(false);
        // The model gives the upper bound for the cell's column, so the spin box cannot take a
        // value past that bound.
        box->setRange(0, model_.maximum(index.column()));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }

private:
    const CornerTableModel& model_;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The name as the entry shows it: without the blanks that pad it on the right.
QString ShownName(const std::string& stored) {
    // Only trailing blanks are dropped, so leading blanks stay: "Door   " becomes "Door", and a
    // name made only of blanks becomes an empty string.
    QString name = Q(stored);
    qsizetype used = name.size();
    while (used > 0 && name.at(used - 1) == QLatin1Char(' '))
        --used;
    name.truncate(used);
    return name;
}

// These accessors are passed to shared() as plain function pointers, each returning its field
// widened to int.
int PriorityOf(const HotSpotType& h) {
    return h.Priority;
}
int EnabledOf(const HotSpotType& h) {
    return h.Enabled;
}
int IdOf(const HotSpotType& h) {
    return h.ID;
}

}  // namespace

PropertiesPanel::PropertiesPanel(Document& document, MessageBoxes& boxes, QWidget* parent)
    : QDockWidget(QStringLiteral("Properties"), parent), document_(document), boxes_(boxes) {
    setObjectName(QStringLiteral("dockProperties"));
    form_ = new QWidget(this);
    form_->setObjectName(QStringLiteral("frProperties"));
    auto* layout = new QVBoxLayout(form_);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    name_ = new QLineEdit(form_);
    name_->setObjectName(QStringLiteral("txtPropName"));
    // This is the starting limit; showName raises it whenever a stored name is longer.
    name_->setMaxLength(HotSpotDialog::NAME_TYPING_LIMIT);
    id_ = new QLineEdit(form_);
    id_->setObjectName(QStringLiteral("txtPropID"));
    id_->setReadOnly(true);
    // With click focus only, Tab skips the read-only ID, but a click still focuses it so its text
    // can be selected.
    id_->setFocusPolicy(Qt::ClickFocus);
    // Read only, and looking it: the window's colour behind the number, not an entry's.
    QPalette readOnly = id_->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    id_->setPalette(readOnly);
    priority_ = new QLineEdit(form_);
    priority_->setObjectName(QStringLiteral("txtPropPriority"));
    enabled_ = new QCheckBox(QStringLiteral("Enabled"), form_);
    enabled_->setObjectName(QStringLiteral("chkPropEnabled"));
    auto row = [&](const QString& title, QWidget* field) {
        auto* label = new QLabel(title, form_);
        label->setBuddy(field);
        fields->addRow(label, field);
        // chopped(1) drops the trailing colon, so "Priority:" gives the accessible name
        // "Priority".
        field->setAccessibleName(title.chopped(1));
    };
    row(QStringLiteral("Name:"), name_);
    row(QStringLiteral("ID:"), id_);
    row(QStringLiteral("Priority:"), priority_);
    // The check box carries its own text, so its row has no label.
    fields->addRow(QString(), enabled_);
    layout->addLayout(fields);

    cornersTitle_ = new QLabel(QStringLiteral("Corners:"), form_);
    cornerModel_ = new CornerTableModel(document_, this);
    corners_ = new QTableView(form_);
    corners_->setObjectName(QStringLiteral("tblPropCorners"));
    corners_->setAccessibleName(QStringLiteral("Corners"));
    corners_->setModel(cornerModel_);
    corners_->setItemDelegate(new CornerDelegate(*cornerModel_, corners_));
    corners_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of moving from cell to cell.
    corners_->setTabKeyNavigation(false);
    corners_->setWordWrap(false);
    corners_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    corners_->horizontalHeader()->setHighlightSections(false);
    corners_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    corners_->verticalHeader()->setDefaultSectionSize(corners_->fontMetrics().height() + 6);
    corners_->verticalHeader()->setHighlightSections(false);
    cornersTitle_->setBuddy(corners_);
    layout->addWidget(cornersTitle_);
    layout->addWidget(corners_, 1);
    // The fields scroll where the window is short rather than set the window's least height.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(form_);
    setWidget(scroll);

    // Both entries are filtered so that Escape can undo typing (see eventFilter).
    for (QLineEdit* entry : {name_, priority_})
        entry->installEventFilter(this);
    connect(name_, &QLineEdit::editingFinished, this, &PropertiesPanel::commitName);
    connect(priority_, &QLineEdit::editingFinished, this, &PropertiesPanel::commitPriority);
    connect(enabled_, &QCheckBox::clicked, this, &PropertiesPanel::enabledClicked);
    connect(&document_, &Document::selectionChanged, this, &PropertiesPanel::showSelection);
    connect(&document_, &Document::hotSpotChanged, this, &PropertiesPanel::hotSpotChanged);
    // Fills the fields for whatever selection exists when the panel is built.
    showSelection();
}

// Does nothing when the state is unchanged; otherwise it passes the state to the corner model and
// updates which widgets are offered.
void PropertiesPanel::setEditable(bool editable) {
    if (editable_ == editable)
        return;
    editable_ = editable;
    cornerModel_->setEditable(editable);
    updateOffered();
}

HotSpotKey PropertiesPanel::single() const {
    // Returns NoHotSpot when zero or several hotspots are shown.
    return shown_.size() == 1 ? *shown_.cbegin() : HotSpotKey::NoHotSpot;
}

// Keys the document no longer contains are skipped. The result is true, with *value set, when at
// least one hotspot remains and all of them agree. For priorities 3 and 3 it gives true and 3; for
// 3 and 5 it returns false at the second hotspot, leaving *value at 3.
bool PropertiesPanel::shared(int (*field)(const HotSpotType&), int* value) const {
    bool first = true;
    for (HotSpotKey key : shown_) {
        if (!document_.contains(key))
            continue;
        const int v = field(document_.hotSpot(key));
        if (first)
            *value = v;
        else if (v != *value)
            return false;
        first = false;
    }
    return !first;
}

void PropertiesPanel::showSelection() {
    // shown_ is a copy of the selection; the commits below act on this copy.
    shown_ = document_.selection();
    showName();
    showId();
    showPriority();
    showEnabled();
    // The corner table gets the single hotspot, or NoHotSpot when zero or several are shown.
    cornerModel_->setHotSpot(single());
    updateOffered();
}

void PropertiesPanel::hotSpotChanged(HotSpotKey key, HotSpotChanges what) {
    // Only changes to shown hotspots matter, and only the fields named in what are refreshed.
    if (!shown_.contains(key))
        return;
    if (what.testFlag(HotSpotChange::Name))
        showName();
    if (what.testFlag(HotSpotChange::Id))
        showId();
    if (what.testFlag(HotSpotChange::Priority))
        showPriority();
    if (what.testFlag(HotSpotChange::Enabled))
        showEnabled();
}

void PropertiesPanel::showName() {
    const HotSpotKey key = single();
    shownName_ = document_.contains(key) ? ShownName(document_.hotSpot(key).Name) : QString();
    // A stored name may use all its characters; showing it must not cut any.
    name_->setMaxLength(std::max<int>(HotSpotDialog::NAME_TYPING_LIMIT, int(shownName_.size())));
    name_->setText(shownName_);
    // With several hotspots shown the name is blank and the placeholder gives their count, for
    // example "3 hotspots selected".
    name_->setPlaceholderText(
        shown_.size() > 1 ? QStringLiteral("%1 hotspots selected").arg(shown_.size()) : QString());
}

void PropertiesPanel::showId() {
    int id = 0;
    const bool same = shared(&IdOf, &id);
    id_->setText(same ? Q(PlainText(id)) : QString());
    // The mixed placeholder appears only when several hotspots disagree; with nothing shown, both
    // the text and the placeholder are empty.
    id_->setPlaceholderText(shown_.size() > 1 && !same ? mixedText() : QString());
}

void PropertiesPanel::showPriority() {
    int priority = 0;
    const bool same = shared(&PriorityOf, &priority);
    shownPriority_ = same ? Q(PlainText(priority)) : QString();
    priority_->setText(shownPriority_);
    priority_->setPlaceholderText(shown_.size() > 1 && !same ? mixedText() : QString());
}

void PropertiesPanel::showEnabled() {
    int enabled = 0;
    const bool same = shared(&EnabledOf, &enabled);
    const bool mixed = shown_.size() > 1 && !same;
    // The box is tristate only while it shows mixed values.
    enabled_->setTristate(mixed);
    enabled_->setCheckState(mixed ? Qt::PartiallyChecked
                                  : (same && enabled != 0 ? Qt::Checked : Qt::Unchecked));
}

void PropertiesPanel::updateOffered() {
    const bool any = !shown_.isEmpty();
    // With no selection, or while not editable, the whole form is disabled; the settings below
    // apply within that state.
    form_->setEnabled(any && editable_);
    // The name and the corners are one hotspot's.
    const bool one = shown_.size() == 1;
    name_->setEnabled(one);
    cornersTitle_->setEnabled(one);
    corners_->setEnabled(one);
    corners_->setEditTriggers(editable_ ? QAbstractItemView::DoubleClicked |
                                              QAbstractItemView::EditKeyPressed |
                                              QAbstractItemView::AnyKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
}

void PropertiesPanel::commitName() {
    const HotSpotKey key = single();
    // Nothing is committed during another commit, while not editable, when other than exactly one
    // hotspot is shown, or when the text still equals the shown name. So leaving the entry
    // untouched adds no step.
    if (committing_ || !editable_ || !document_.contains(key) || name_->text() == shownName_)
        return;
    // The guard restores committing_ on every return, including the early ones below.
    const QScopedValueRollback<bool> guard(committing_, true);
    const QString typed = name_->text();
    // The check is made on the trimmed text; when it fails, focus goes back to the entry so the
    // name can be corrected.
    if (!CheckNameEntry(document_.data(), Trim(typed.toStdString()), document_.indexOf(key),
                        boxes_)) {
        name_->setFocus();
        return;
    }
    // As the dialog's change: the name as typed, not trimmed.
    HotSpotType changed = document_.hotSpot(key);
    changed.Name = FixedField(typed.toStdString(), NAME_CHARS);
    // When the typed text gives the same stored field as before, no change is made and the entry
    // shows the stored name again.
    if (changed.Name == document_.hotSpot(key).Name) {
        showName();
        return;
    }
    document_.endMerge();
    document_.changeHotSpot(key, changed);
}

void PropertiesPanel::commitPriority() {
    // Unlike the name, the priority applies to every shown hotspot, so any non-empty selection is
    // accepted.
    if (committing_ || !editable_ || shown_.isEmpty() || priority_->text() == shownPriority_)
        return;
    const QScopedValueRollback<bool> guard(committing_, true);
    const std::optional<int> priority = CheckPriorityEntry(priority_->text().toStdString(), boxes_);
    if (!priority) {
        priority_->setFocus();
        return;
    }
    // The checked priority is narrowed to int16_t for the field. The %1 in the text is filled in
    // by applyToShown.
    applyToShown([p = int16_t(*priority)](HotSpotType& h) { h.Priority = p; },
                 QStringLiteral("Set the Priority of %1 Hotspots"));
    // Typing " 7 " over 7 changes nothing, and the entry shows 7 again.
    showPriority();
}

void PropertiesPanel::enabledClicked() {
    if (!editable_ || shown_.isEmpty())
        return;
    // From mixed a click gives checked; the box is tristate only to show mixed.
    const int16_t on = enabled_->checkState() == Qt::Unchecked ? 0 : 1;
    applyToShown([on](HotSpotType& h) { h.Enabled = on; },
                 on ? QStringLiteral("Enable %1 Hotspots") : QStringLiteral("Disable %1 Hotspots"));
    showEnabled();
}

void PropertiesPanel::applyToShown(const std::function<void(HotSpotType&)>& change,
                                   const QString& text) {
    // Each hotspot still present is copied and changed, and only copies that differ from the
    // stored hotspot are kept. When none differ, no step is made. For example, if 2 of 3 shown
    // hotspots already have priority 5, setting 5 changes one and the text reads "Set the Priority
    // of 1 Hotspots".
    std::vector<Document::Change> changes;
    for (HotSpotKey key : shown_) {
        if (!document_.contains(key))
            continue;
        HotSpotType h = document_.hotSpot(key);
        change(h);
        if (!(h == document_.hotSpot(key)))
            changes.push_back({key, std::move(h)});
    }
    if (changes.empty())
        return;
    // In table order, so the step does not depend on the order of the set.
    std::sort(changes.begin(), changes.end(), [this](const auto& a, const auto& b) {
        return document_.indexOf(a.key) < document_.indexOf(b.key);
    });
    document_.endMerge();
    document_.changeHotSpots(changes, text.arg(changes.size()));
}

bool PropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only Escape is handled here. It is consumed only when the entry's text differs from the
    // shown value.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape takes back what was typed; with nothing typed it goes on to the window.
        if (watched == name_ && name_->text() != shownName_) {
            name_->setText(shownName_);
            return true;
        }
        if (watched == priority_ && priority_->text() != shownPriority_) {
            priority_->setText(shownPriority_);
            return true;
        }
    }
    // All other events, and Escape with nothing typed, go on to the base class.
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace hse
