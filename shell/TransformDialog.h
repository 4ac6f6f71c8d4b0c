#pragma once

#include <optional>

#include <QDialog>

#include "core/HotSpotTable.h"
#include "core/Shapes.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace hse {

// What Transform Hotspots is to do, as its dialog returns it.
struct TransformChoice {
    PointTransform transform;
    // The area after the step: the current one, or the new size chosen.
    AreaSize area;
    // Every hotspot, not only the selected ones: there is no selection, or the area changes
    // size, which refits every hotspot in it.
    bool allHotSpots = true;
};

// frmTransform: scale the hotspots by a factor (the same for X and Y, or one each) or to a new
// area size (keeping the aspect ratio or not), then move them by an offset. It says which
// hotspots it applies to: the selected ones, or all of them when nothing is selected or the
// area changes size.
class TransformDialog : public QDialog {
    Q_OBJECT
public:
    // `area` is the current area; `selected` of the `total` hotspots are selected (0: none).
    TransformDialog(AreaSize area, int selected, int total, QWidget* parent = nullptr);

    // The choice on OK, nothing on Cancel.
    std::optional<TransformChoice> run();
    // What OK returns for the entries as they are.
    TransformChoice choice() const;

    QLabel* scopeLabel() const { return scope_; }
    QRadioButton* byFactor() const { return byFactor_; }
    QRadioButton* toSize() const { return toSize_; }
    QDoubleSpinBox* scaleX() const { return scaleX_; }
    QDoubleSpinBox* scaleY() const { return scaleY_; }
    QCheckBox* sameFactor() const { return sameFactor_; }
    QSpinBox* newWidth() const { return width_; }
    QSpinBox* newHeight() const { return height_; }
    QCheckBox* keepAspect() const { return keepAspect_; }
    QLabel* sizeFactors() const { return factors_; }
    QSpinBox* offsetX() const { return offsetX_; }
    QSpinBox* offsetY() const { return offsetY_; }

private:
    // The side whose entry sets the factor while the aspect ratio is kept.
    enum class Side { Width, Height };
    void followMode();
    void widthEdited();
    void heightEdited();
    void keepAspectToggled();
    void updateFactors();
    double factorX() const;
    double factorY() const;

    AreaSize area_;
    int selected_;
    int total_;
    Side leading_ = Side::Width;
    bool following_ = false;  // an entry is being set from another one
    QLabel* scope_ = nullptr;
    QRadioButton* byFactor_ = nullptr;
    QRadioButton* toSize_ = nullptr;
    QDoubleSpinBox* scaleX_ = nullptr;
    QDoubleSpinBox* scaleY_ = nullptr;
    QCheckBox* sameFactor_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QCheckBox* keepAspect_ = nullptr;
    QLabel* factors_ = nullptr;
    QSpinBox* offsetX_ = nullptr;
    QSpinBox* offsetY_ = nullptr;
};

}  // namespace hse
