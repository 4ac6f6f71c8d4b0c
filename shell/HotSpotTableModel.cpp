/*
 * Mirrors the document's hotspot table as rows that hold only keys. The constructor copies the
 * keys in table order, and each document signal (added, moved, changed, removed, reset) then edits
 * keys_ and shownCounts_ between the matching begin and end calls. data() and setData() look each
 * row's hotspot up in the document by key, so cells show current values. Only the row order and
 * the corner counts are cached here.
 */
#include "shell/HotSpotTableModel.h"

#include <algorithm>

#include <QString>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"

namespace hse {

HotSpotTableModel::HotSpotTableModel(Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &Document::hotSpotAdded, this, &HotSpotTableModel::added);
    connect(&document_, &Document::hotSpotMoved, this, &HotSpotTableModel::moved);
    connect(&document_, &Document::hotSpotChanged, this, &HotSpotTableModel::changed);
    connect(&document_, &Document::hotSpotRemoved, this, &HotSpotTableModel::removed);
    connect(&document_, &Document::hotSpotsReset, this, &HotSpotTableModel::reset);
    // Row i starts as the document's index i, which rowOf relies on as its fast path.
    for (int i = 0; i < document_.count(); ++i) {
        keys_.push_back(document_.keyAt(i));
        shownCounts_.insert(keys_.back(), VertexCount(document_.hotSpot(i)));
    }
}

int HotSpotTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(keys_.size());
}

int HotSpotTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

HotSpotKey HotSpotTableModel::keyAt(int row) const {
    // Out-of-range rows, including the -1 of an invalid index, give NoHotSpot, which data() and
    // setData() then find missing from the document.
    if (row < 0 || row >= int(keys_.size()))
        return HotSpotKey::NoHotSpot;
    return keys_[std::size_t(row)];
}

int HotSpotTableModel::rowOf(HotSpotKey key) const {
    // Between signals the rows are the document's table, so its index is the row; while a
    // signal is on its way (a removal announces the selection first) they may differ.
    const int place = document_.indexOf(key);
    // Example: keys_ holds A B C and the document has already dropped A, so indexOf(B) is 0 but
    // keys_[0] is A; the linear search then finds B at row 1.
    if (place >= 0 && place < int(keys_.size()) && keys_[std::size_t(place)] == key)
        return place;
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found == keys_.end() ? -1 : int(found - keys_.begin());
}

QVariant HotSpotTableModel::data(const QModelIndex& index, int role) const {
    const HotSpotKey key = keyAt(index.row());
    if (!index.isValid() || !document_.contains(key))
        return {};
    const HotSpotType& h = document_.hotSpot(key);
    if (role == KeyRole)
        return QVariant::fromValue(std::uint32_t(key));
    const int column = index.column();
    // Only the Enabled column carries a check box; its state is the cell's whole display.
    if (role == Qt::CheckStateRole)
        return column == EnabledColumn ? QVariant(h.Enabled ? Qt::Checked : Qt::Unchecked)
                                       : QVariant();
    if (role == Qt::TextAlignmentRole && column != NameColumn && column != EnabledColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // ToolTipRole falls through with DisplayRole, so a tooltip repeats the cell text.
    if (role != Qt::DisplayRole && role != SortRole && role != Qt::ToolTipRole)
        return {};
    switch (column) {
        case NameColumn:
            // For SortRole the ID, priority and point columns give ints, so the proxy orders 9
            // before 10; names sort by their trimmed text.
            return QString::fromStdString(Trim(h.Name));
        case IdColumn:
            return int(h.ID);
        case PriorityColumn:
            return int(h.Priority);
        case EnabledColumn:
            // Only SortRole gets a value here, 0 or 1, so the column can still be sorted by the
            // flag.
            return role == SortRole ? QVariant(int(h.Enabled)) : QVariant();
        case PointsColumn:
            return VertexCount(h);
        default:
            return {};
    }
}

QVariant HotSpotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case NameColumn:
            return QStringLiteral("Name");
        case IdColumn:
            return QStringLiteral("ID");
        case PriorityColumn:
            return QStringLiteral("Priority");
        case EnabledColumn:
            return QStringLiteral("Enabled");
        case PointsColumn:
            return QStringLiteral("Points");
        default:
            return {};
    }
}

Qt::ItemFlags HotSpotTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without ItemIsUserCheckable the box still shows its state, but clicks do not toggle it.
    if (index.isValid() && index.column() == EnabledColumn && editable_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool HotSpotTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::CheckStateRole || index.column() != EnabledColumn)
        return false;
    const HotSpotKey key = keyAt(index.row());
    if (!document_.contains(key))
        return false;
    HotSpotType rec = document_.hotSpot(key);
    // Any state other than Checked, PartiallyChecked included, counts as disabled.
    const int16_t enabled = value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0;
    if (rec.Enabled == enabled)
        return false;
    rec.Enabled = enabled;
    // The merge is ended first so that the toggle stands as a history step of its own.
    document_.endMerge();
    document_.changeHotSpot(key, rec);
    return true;
}

void HotSpotTableModel::setEditable(bool editable) {
    if (editable_ == editable)
        return;
    editable_ = editable;
    if (!keys_.empty())
        emit dataChanged(index(0, EnabledColumn), index(int(keys_.size()) - 1, EnabledColumn),
                         {Qt::CheckStateRole});
}

void HotSpotTableModel::added(HotSpotKey key) {
    const int row = document_.indexOf(key);
    if (row < 0)
        return;
    beginInsertRows({}, row, row);
    // The document's index is taken as the row, which holds while keys_ matched the table before
    // this insertion.
    keys_.insert(keys_.begin() + row, key);
    shownCounts_.insert(key, VertexCount(document_.hotSpot(key)));
    endInsertRows();
}

void HotSpotTableModel::moved(HotSpotKey key, int from, int to) {
    if (from == to || from < 0 || from >= int(keys_.size()) || to < 0 || to >= int(keys_.size()))
        return;
    // beginMoveRows names the row the moved one goes before, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // Example: moving 1 to 3 in A B C D E announces destination 4, and erasing then inserting
    // gives A C D B E, with B now at row 3.
    keys_.erase(keys_.begin() + from);
    keys_.insert(keys_.begin() + to, key);
    endMoveRows();
}

void HotSpotTableModel::changed(HotSpotKey key, HotSpotChanges what) {
    const int row = document_.indexOf(key);
    if (row < 0)
        return;
    // first and last start crossed, so when no flagged change touches a column, last stays -1 and
    // nothing is emitted. Otherwise one dataChanged spans every touched column, e.g. Name with
    // Priority covers columns 0 to 2.
    int first = ColumnCount;
    int last = -1;
    auto touch = [&](HotSpotChange change, int column) {
        if (what.testFlag(change)) {
            first = std::min(first, column);
            last = std::max(last, column);
        }
    };
    touch(HotSpotChange::Name, NameColumn);
    touch(HotSpotChange::Id, IdColumn);
    touch(HotSpotChange::Priority, PriorityColumn);
    touch(HotSpotChange::Enabled, EnabledColumn);
    if (what.testFlag(HotSpotChange::Points)) {
        const int count = VertexCount(document_.hotSpot(key));
        const auto shown = shownCounts_.find(key);
        // A key with no recorded count counts as changed, so it gets recorded and its row
        // refreshed.
        if (shown == shownCounts_.end() || *shown != count) {
            shownCounts_.insert(key, count);
            touch(HotSpotChange::Points, PointsColumn);
        }
    }
    if (last >= 0)
        emit dataChanged(index(row, first), index(row, last));
}

void HotSpotTableModel::removed(HotSpotKey key, int index) {
    // The index must name this same key, so a removal that does not match a row here is ignored
    // rather than taking out the wrong row.
    if (index < 0 || index >= int(keys_.size()) || keys_[std::size_t(index)] != key)
        return;
    beginRemoveRows({}, index, index);
    keys_.erase(keys_.begin() + index);
    shownCounts_.remove(key);
    endRemoveRows();
}

// Rebuilt wholly from the document between begin and end reset, so views discard every index they
// held.
void HotSpotTableModel::reset() {
    beginResetModel();
    keys_.clear();
    shownCounts_.clear();
    for (int i = 0; i < document_.count(); ++i) {
        keys_.push_back(document_.keyAt(i));
        shownCounts_.insert(keys_.back(), VertexCount(document_.hotSpot(i)));
    }
    endResetModel();
}

}  // namespace hse
