/*
 * Shows the corners of one hotspot in the Document as a two-column table of x and y, and writes a
 * typed value back as a change to the document. setHotSpot chooses the hotspot and resets the
 * model. rows_ holds the row count the views were last told. changed() is connected to the
 * document's hotSpotChanged signal; it compares that count with the live vertex count and either
 * resets the model or emits dataChanged over every cell. setData edits a copy of the hotspot
 * through MoveVertex, within the drawing area's bounds, and commits it after endMerge so that it
 * is a step of its own.
 */
#include "shell/CornerTableModel.h"

#include <algorithm>

#include <QString>

#include "core/PolygonEdit.h"
#include "editing/Document.h"

namespace hse {

CornerTableModel::CornerTableModel(Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &Document::hotSpotChanged, this, &CornerTableModel::changed);
}

int CornerTableModel::vertexCount() const {
    // A key the document does not hold, such as NoHotSpot or a deleted hotspot, counts as zero
    // vertices, so the table shows no rows instead of reading a missing record.
    return document_.contains(key_) ? VertexCount(document_.hotSpot(key_)) : 0;
}

void CornerTableModel::setHotSpot(HotSpotKey key) {
    // The reset is skipped only when both the key and the row count already match, so choosing the
    // same hotspot again after its corners changed still brings rows_ up to date.
    if (key == key_ && rows_ == vertexCount())
        return;
    beginResetModel();
    key_ = key;
    rows_ = vertexCount();
    endResetModel();
}

void CornerTableModel::setEditable(bool editable) {
    if (editable_ == editable)
        return;
    editable_ = editable;
    // Only the editable flag changed, but views ask for flags again on dataChanged. With no rows
    // there is no valid range to name.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
}

int CornerTableModel::maximum(int column) const {
    const AreaSize area = document_.area();
    // For example, an area 640 wide gives an X maximum of 639; a zero-sized area gives 0, not -1.
    return std::max(0, (column == XColumn ? area.width : area.height) - 1);
}

int CornerTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no cell has children.
    return parent.isValid() ? 0 : rows_;
}

int CornerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CornerTableModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against rows_, the count the views were given, and a hotspot gone from the
    // document answers with an empty value.
    if (!index.isValid() || index.row() >= rows_ || !document_.contains(key_))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const HSPoint p = document_.hotSpot(key_).Points[std::size_t(index.row())];
    // Display and edit give the same number, so an editor opens on the current coordinate.
    return index.column() == XColumn ? p.X : p.Y;
}

QVariant CornerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == XColumn ? QStringLiteral("X") : QStringLiteral("Y");
}

Qt::ItemFlags CornerTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // While editing is off, no cell carries ItemIsEditable, so views open no editor.
    if (index.isValid() && editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool CornerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= rows_ ||
        !document_.contains(key_))
        return false;
    bool ok = false;
    const int typed = value.toInt(&ok);
    // Text that is not an integer is refused and the document is left untouched.
    if (!ok)
        return false;
    const HotSpotType& h = document_.hotSpot(key_);
    HSPoint p = h.Points[std::size_t(index.row())];
    (index.column() == XColumn ? p.X : p.Y) = typed;
    HotSpotType moved = h;
    const AreaSize area = document_.area();
    // A move that fails, or that leaves the points as they were (the value already there, or one
    // the area bounds bring back), returns false and records no step.
    if (MoveVertex(moved, index.row(), p, area.width, area.height) != EditResult::Done ||
        moved.Points == h.Points)
        return false;
    // Ends any merged run, such as a drag or nudges, so this typed change is not folded into it.
    document_.endMerge();
    document_.changeHotSpot(key_, moved);
    return true;
}

void CornerTableModel::changed(HotSpotKey key, HotSpotChanges what) {
    // Other hotspots and changes that do not touch the points, such as a rename, leave the table
    // as it is.
    if (key != key_ || !what.testFlag(HotSpotChange::Points))
        return;
    const int count = vertexCount();
    if (count != rows_) {
        // Corners came or went: the rows are laid out anew.
        beginResetModel();
        rows_ = count;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
    }
}

}  // namespace hse
