#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace hse {

// The editor's widget style: the platform's own, with one start-up cost moved out of the way.
// The menu bar asks for its overflow arrow as soon as it is made, and reading that picture
// makes Qt load every image format plugin (and the codec libraries behind them) although the
// arrow shows only in a window too narrow for its menus. Here the arrow is read when it is first
// drawn; the plugins load when a picture first needs them. The buttons of the panels' title bars
// are asked for their icons each time a panel is laid out; those are made once and kept.
class EditorStyle : public QProxyStyle {
    Q_OBJECT
public:
    EditorStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> titleBarIcons_;
};

}  // namespace hse
