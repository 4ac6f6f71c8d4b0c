#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QDialog>

class QLabel;
class QSpinBox;

namespace hse {

// What Outline Opaque Areas outlines: each connected region whose alpha is above the
// threshold and that holds at least the minimum number of pixels.
struct OpaqueAreaOptions {
    int alphaThreshold = 127;
    int minArea = 64;
};

// frmOpaqueAreas: the minimum area and the alpha threshold, with the number of areas they
// give shown as they change.
class OpaqueAreasDialog : public QDialog {
    Q_OBJECT
public:
    using Counter = std::function<std::size_t(const OpaqueAreaOptions&)>;
    OpaqueAreasDialog(const OpaqueAreaOptions& start, Counter count, QWidget* parent = nullptr);

    // The options on OK, nothing on Cancel.
    std::optional<OpaqueAreaOptions> run();

    QSpinBox* minArea() const { return minArea_; }
    QSpinBox* alphaThreshold() const { return alpha_; }
    QLabel* countLabel() const { return count_; }

private:
    OpaqueAreaOptions options() const;
    void recount();

    Counter counter_;
    QSpinBox* minArea_ = nullptr;
    QSpinBox* alpha_ = nullptr;
    QLabel* count_ = nullptr;
};

}  // namespace hse
