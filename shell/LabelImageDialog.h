#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

class QComboBox;

namespace hse {

// frmLabelImage: which colour of a label image is its background, the one colour that
// becomes no hotspot. The colours come most common first, each with its pixel count and
// the legend's name for it; the most common is chosen at first.
class LabelImageDialog : public QDialog {
    Q_OBJECT
public:
    LabelImageDialog(const std::vector<std::pair<std::uint32_t, std::size_t>>& colours,
                     const std::map<std::uint32_t, std::string>& legend, QWidget* parent = nullptr);

    // The background colour (0xRRGGBB) on OK, nothing on Cancel.
    std::optional<std::uint32_t> run();

    QComboBox* background() const { return background_; }

private:
    QComboBox* background_ = nullptr;
};

}  // namespace hse
