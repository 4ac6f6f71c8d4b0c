/*
 * A dock with a name filter above a table view of HotSpotTableModel, seen through a
 * sort-and-filter proxy, keeping the view's row selection and the document's selection in step
 * both ways. following_ is a counter raised while either side is being written or while the proxy
 * shifts rows. showSelection and viewSelectionChanged return at once while it is above zero, which
 * stops each from echoing the other. Return opens the properties dialog on the current row, and
 * Delete asks before deleting the selected rows; both act only while the model is editable.
 */
#include "shell/HotSpotsPanel.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "platform/MessageBoxes.h"
#include "shell/HotSpotProperties.h"
#include "shell/HotSpotTableModel.h"

namespace hse {

HotSpotsPanel::HotSpotsPanel(Document& document, MessageBoxes& boxes, HelpEngine& help,
                             QWidget* parent)
    : QDockWidget(QStringLiteral("Hotspots"), parent),
      document_(document),
      boxes_(boxes),
      help_(help),
      model_(new HotSpotTableModel(document, this)),
      proxy_(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("dockHotSpots"));
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(HotSpotTableModel::SortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // The filter matches the text anywhere in a name, without regard to case.
    proxy_->setFilterKeyColumn(HotSpotTableModel::NameColumn);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    filter_ = new QLineEdit(contents);
    filter_->setObjectName(QStringLiteral("txtFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter by name (Ctrl+F)"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    table_ = new QTableView(contents);
    table_->setObjectName(QStringLiteral("tblHotSpots"));
    table_->setAccessibleName(QStringLiteral("Hotspots"));
    table_->setModel(proxy_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place; the Enabled check box still toggles, since check clicks go
    // through the delegate and setData without an edit trigger.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // All rows share one fixed height, the font's line plus 6 pixels, so the view never measures
    // rows to lay them out.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(HotSpotTableModel::NameColumn, QHeaderView::Stretch);
    // Widths fixed from the header texts and the widest numbers: sizing to the contents
    // would measure every row at each change.
    const QFontMetrics metrics = header->fontMetrics();
    // Example: if "-00000" is 40 pixels wide, each number column gets 50, or its title's width
    // plus 20 when that is more.
    const int numbers = metrics.horizontalAdvance(QStringLiteral("-00000")) + 10;
    int fixed = 0;
    for (int c = HotSpotTableModel::IdColumn; c < HotSpotTableModel::ColumnCount; ++c) {
        const QString title = model_->headerData(c, Qt::Horizontal).toString();
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        // Room for the title and the sort arrow.
        header->resizeSection(c, std::max(numbers, metrics.horizontalAdvance(title) + 20));
        fixed += header->sectionSize(c);
    }
    // Every column in view, with room for a name of a dozen characters.
    table_->setMinimumWidth(fixed + metrics.horizontalAdvance(QStringLiteral("Entrance Hall")) +
                            table_->verticalScrollBar()->sizeHint().width() +
                            2 * table_->frameWidth() + 8);
    header->setHighlightSections(false);
    // Unsorted until a header is clicked: the table's own name order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    // The filter catches Return, Enter and Delete before the view handles them.
    table_->installEventFilter(this);
    layout->addWidget(filter_);
    layout->addWidget(table_, 1);
    setWidget(contents);

    connect(filter_, &QLineEdit::textChanged, this, &HotSpotsPanel::filterChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HotSpotsPanel::viewSelectionChanged);
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the check box is two clicks on it, not a request for the dialog.
        if (index.column() != HotSpotTableModel::EnabledColumn)
            openProperties();
    });
    connect(&document_, &Document::selectionChanged, this, &HotSpotsPanel::showSelection);
    // While rows come and go the view adjusts its selection by itself; afterwards it shows
    // the document's again.
    auto hold = [this] { ++following_; };
    // Only the release that brings the count back to zero shows the document's selection again, so
    // nested row changes reselect once at the end.
    auto release = [this] {
        --following_;
        if (following_ == 0)
            showSelection();
    };
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, release);
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, release);
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeMoved, this, hold);
    connect(proxy_, &QAbstractItemModel::rowsMoved, this, release);
    connect(proxy_, &QAbstractItemModel::layoutAboutToBeChanged, this, hold);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, release);
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    connect(proxy_, &QAbstractItemModel::modelReset, this, release);
}

void HotSpotsPanel::setEditable(bool editable) {
    model_->setEditable(editable);
}

void HotSpotsPanel::focusFilter() {
    show();
    raise();
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
}

// The proxy row is mapped to the model's row first; an invalid index maps to row -1 and gives
// NoHotSpot.
HotSpotKey HotSpotsPanel::keyOf(const QModelIndex& proxyIndex) const {
    return model_->keyAt(proxy_->mapToSource(proxyIndex).row());
}

void HotSpotsPanel::filterChanged(const QString& text) {
    // The clear button shows only over a text; made with the first one, so that finding its
    // icon in the desktop's theme does not hold up the start.
    if (!text.isEmpty() && !filter_->isClearButtonEnabled())
        filter_->setClearButtonEnabled(true);
    // Rows the filter hides stay selected in the document.
    ++following_;
    proxy_->setFilterFixedString(text);
    --following_;
    // The view is then reselected from the document, so rows that the filter shows again come back
    // selected.
    showSelection();
}

void HotSpotsPanel::viewSelectionChanged() {
    // Changes this panel made itself, or that the view made while rows were shifting, are ignored.
    if (following_ > 0)
        return;
    // Hidden rows keep their place in the selection: the view changes only what it shows.
    HotSpotKeys keys;
    for (HotSpotKey key : document_.selection()) {
        const int row = model_->rowOf(key);
        if (row >= 0 && !proxy_->mapFromSource(model_->index(row, 0)).isValid())
            keys.insert(key);
    }
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        keys.insert(keyOf(index));
    // Raised while the document is told, so its selectionChanged does not reselect the view in the
    // middle of a click.
    ++following_;
    document_.setSelection(keys);
    --following_;
}

void HotSpotsPanel::showSelection() {
    if (following_ > 0)
        return;
    std::vector<int> rows;
    for (HotSpotKey key : document_.selection()) {
        // A key not in the model gives row -1, whose invalid index maps to an invalid proxy index,
        // so it is skipped like a hidden row.
        const QModelIndex at = proxy_->mapFromSource(model_->index(model_->rowOf(key), 0));
        if (at.isValid())
            rows.push_back(at.row());
    }
    std::sort(rows.begin(), rows.end());
    // Runs of neighbouring rows as one range each: selecting all is one range, not a thousand.
    QItemSelection selection;
    const int last = proxy_->columnCount() - 1;
    // Example: rows 2, 3, 4 and 7 give two ranges, 2 to 4 and 7, each spanning every column.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(proxy_->index(rows[i], 0), proxy_->index(rows[j], last));
        i = j + 1;
    }
    QItemSelectionModel* model = table_->selectionModel();
    ++following_;
    // ClearAndSelect replaces the view's selection outright, so rows the document dropped lose
    // their highlight too.
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        const QModelIndex current = model->currentIndex();
        // The current row moves to the first selected row, and the view scrolls there, only when
        // it is not already on a selected row, so keyboard movement keeps its place.
        if (!current.isValid() || !model->isRowSelected(current.row(), {})) {
            const QModelIndex first = proxy_->index(rows.front(), 0);
            model->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            table_->scrollTo(first);
        }
    }
    --following_;
}

void HotSpotsPanel::openProperties() {
    // The dialog writes to the document, so it does not open at all while the model is not
    // editable.
    if (!model_->isEditable())
        return;
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid())
        return;
    const HotSpotKey key = keyOf(current);
    // The edited row becomes the whole selection first, unless it already is, so no needless
    // selectionChanged is sent.
    if (document_.selection() != HotSpotKeys{key})
        document_.setSelection({key});
    EditHotSpotProperties(document_, key, boxes_, help_, window());
}

void HotSpotsPanel::deleteSelected() {
    if (!model_->isEditable())
        return;
    HotSpotKeys keys;
    // The view's selected rows are deleted, not the document's selection, so hotspots in rows the
    // filter hides are left alone.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        keys.insert(keyOf(index));
    if (keys.isEmpty())
        return;
    const QString question =
        keys.size() == 1
            ? QStringLiteral("Are you sure you want to delete ") +
                  QString::fromStdString(Trim(document_.hotSpot(*keys.cbegin()).Name)) +
                  QLatin1Char('?')
            : QStringLiteral("Are you sure you want to delete these %1 hotspots?").arg(keys.size());
    if (boxes_.show(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Warning!")) !=
        MsgResult::Yes)
        return;
    // The merge is ended and the keys go in one deleteHotSpots call, so the deletion is one step
    // of the document.
    document_.endMerge();
    document_.deleteHotSpots(keys);
}

bool HotSpotsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad's passes the key on, so Shift+Delete or Ctrl+Return
        // keep the view's meaning, while Enter on the keypad still opens the dialog.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QDockWidget::eventFilter(watched, event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                openProperties();
                return true;
            case Qt::Key_Delete:
                deleteSelected();
                return true;
            default:
                break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace hse
