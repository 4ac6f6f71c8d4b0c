#pragma once

#include <QAbstractTableModel>

#include "editing/HotSpotKey.h"

namespace hse {

class Document;

// The corners of one hotspot as a table for the Properties panel: one row per vertex (the
// closing copy of the first point is not a row of its own), with its x and y in picture
// pixels. Typing a new value moves that corner, kept within the drawing area, as one step of
// the document; the closing copy follows the first corner. It follows the document: a
// change to the hotspot's points updates the rows, and nothing else does.
class CornerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { XColumn, YColumn, ColumnCount };

    explicit CornerTableModel(Document& document, QObject* parent = nullptr);

    // The hotspot shown; NoHotSpot shows no rows.
    void setHotSpot(HotSpotKey key);
    HotSpotKey hotSpot() const { return key_; }
    // Whether the values take typing (while the document may change).
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    // The largest value a column takes: the last pixel of the area on that axis.
    int maximum(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void changed(HotSpotKey key, HotSpotChanges what);
    int vertexCount() const;

    Document& document_;
    HotSpotKey key_ = HotSpotKey::NoHotSpot;
    // The rows as the views know them.
    int rows_ = 0;
    bool editable_ = true;
};

}  // namespace hse
