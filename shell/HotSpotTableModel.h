#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QHash>

#include "editing/HotSpotKey.h"

namespace hse {

class Document;

// The document's hotspots as a table for the Hotspots panel: one row per entry, in the
// table's name order, with the name, ID, priority, enabled flag (a check box) and number of
// corners. It follows the document's signals one hotspot at a time: an added entry inserts
// one row, a change updates one row (and moves it when a rename changes its place), a removal
// removes one; only a replaced or emptied table resets the model. Ticking the check box is a
// step of the document's history, offered only while the model is editable.
class HotSpotTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, IdColumn, PriorityColumn, EnabledColumn, PointsColumn, ColumnCount };
    // The key of the row's hotspot, as a number, for the panel.
    static constexpr int KeyRole = Qt::UserRole + 1;
    // What the proxy sorts by: numbers as numbers, names as they read.
    static constexpr int SortRole = Qt::UserRole + 2;

    explicit HotSpotTableModel(Document& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Whether the check boxes take clicks (while the document may change).
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    HotSpotKey keyAt(int row) const;
    // The row of the hotspot, -1 when it is not in the table.
    int rowOf(HotSpotKey key) const;

private:
    void added(HotSpotKey key);
    void moved(HotSpotKey key, int from, int to);
    void changed(HotSpotKey key, HotSpotChanges what);
    void removed(HotSpotKey key, int index);
    void reset();

    Document& document_;
    // The keys in row order: the rows as the views know them, which the document's table
    // already differs from while a signal is being delivered.
    std::vector<HotSpotKey> keys_;
    // The corner count each row shows: a change that only moves corners leaves the rows as
    // they are (the views would paint them again for nothing at each step of a drag).
    QHash<HotSpotKey, int> shownCounts_;
    bool editable_ = true;
};

}  // namespace hse
