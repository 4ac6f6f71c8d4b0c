#pragma once

#include <functional>

#include <QDockWidget>
#include <QString>

#include "editing/HotSpotKey.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace hse {

class CornerTableModel;
class Document;
class MessageBoxes;
struct HotSpotType;

// dockProperties: the selected hotspot's name, ID (read only), priority and enabled flag
// beside the picture, edited in place, with its corners (x, y) below. An entry is taken when
// Enter is pressed or the keyboard leaves it, checked by the properties dialog's rules with
// its messages (a refused entry stays for the user to correct; Escape takes it back), and each
// change is one step of the document. With several hotspots selected, the priority and the
// enabled flag apply to all of them as one step, and a value they do not share shows as
// mixed; the name and the corners are one hotspot's. With none selected the panel is empty
// and disabled. It follows the document's signals: a change to a hotspot it does not show
// costs it nothing, and one to a shown hotspot renews only the fields that changed. Changes
// are offered only while the editor lets the document change (setEditable).
class PropertiesPanel : public QDockWidget {
    Q_OBJECT
public:
    PropertiesPanel(Document& document, MessageBoxes& boxes, QWidget* parent);

    // What an entry shows when the selected hotspots differ in it.
    static QString mixedText() { return QStringLiteral("mixed"); }

    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    QWidget* form() const { return form_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* idEdit() const { return id_; }
    QLineEdit* priorityEdit() const { return priority_; }
    QCheckBox* enabledBox() const { return enabled_; }
    QTableView* cornerTable() const { return corners_; }
    CornerTableModel* cornerModel() const { return cornerModel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void hotSpotChanged(HotSpotKey key, HotSpotChanges what);
    void showName();
    void showId();
    void showPriority();
    void showEnabled();
    void updateOffered();
    void commitName();
    void commitPriority();
    void enabledClicked();
    // The one hotspot shown, or NoHotSpot when the panel shows none or several.
    HotSpotKey single() const;
    // Whether the shown hotspots all have the same value in a field; *value gets it.
    bool shared(int (*field)(const HotSpotType&), int* value) const;
    // Changes every shown hotspot with `change`, as one step named `text` when it changes
    // several.
    void applyToShown(const std::function<void(HotSpotType&)>& change, const QString& text);

    Document& document_;
    MessageBoxes& boxes_;
    QWidget* form_;
    QLineEdit* name_;
    QLineEdit* id_;
    QLineEdit* priority_;
    QCheckBox* enabled_;
    QLabel* cornersTitle_;
    QTableView* corners_;
    CornerTableModel* cornerModel_;
    // The selection the panel shows, and the texts its entries showed before any typing.
    HotSpotKeys shown_;
    QString shownName_;
    QString shownPriority_;
    bool editable_ = true;
    // Set while an entry is being taken: a message box taking the keyboard away from the
    // entry must not take it a second time.
    bool committing_ = false;
};

}  // namespace hse
