#pragma once

#include <QDockWidget>

#include "editing/HotSpotKey.h"

class QItemSelection;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QTableView;

namespace hse {

class Document;
class HelpEngine;
class HotSpotTableModel;
class MessageBoxes;

// dockHotSpots: the document's hotspots in a table beside the picture (name, ID, priority,
// enabled, points), sorted by any column and filtered by a part of the name. Its selection
// is the document's, both ways. Enter or a double click opens the properties dialog on the
// current row; Delete deletes the selected hotspots after one question, as one step; the
// check box switches a hotspot on or off as one step. Changes are offered only while the
// editor lets the document change (setEditable).
class HotSpotsPanel : public QDockWidget {
    Q_OBJECT
public:
    HotSpotsPanel(Document& document, MessageBoxes& boxes, HelpEngine& help, QWidget* parent);

    QTableView* table() const { return table_; }
    QLineEdit* filterEdit() const { return filter_; }
    HotSpotTableModel* model() const { return model_; }
    QSortFilterProxyModel* proxy() const { return proxy_; }

    void setEditable(bool editable);
    // Shows the panel and puts the keyboard in its filter box, its text selected.
    void focusFilter();
    // The properties dialog on the table's current row.
    void openProperties();
    // The question, then the selected hotspots deleted as one step.
    void deleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HotSpotKey keyOf(const QModelIndex& proxyIndex) const;
    void viewSelectionChanged();
    void showSelection();
    void filterChanged(const QString& text);

    Document& document_;
    MessageBoxes& boxes_;
    HelpEngine& help_;
    HotSpotTableModel* model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* filter_;
    QTableView* table_;
    // Set while the view's selection is being made to show the document's, or while rows
    // come and go: the view's selection then says nothing about what the user chose.
    int following_ = 0;
};

}  // namespace hse
