/*
 * Overrides the style's standard icons in two ways. The toolbar overflow arrows return an icon
 * whose engine asks the base style only when a picture, size or paint is first requested.
 * Title-bar and dock close buttons are built once per kind and then served from a cache. Every
 * other icon passes straight to QProxyStyle.
 */
#include "shell/EditorStyle.h"

#include <memory>
#include <optional>
#include <utility>

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace hse {

namespace {

// Stands for one of the style's own icons and asks the style for it on first use. Copies share
// what was read.
class DeferredStyleIcon : public QIconEngine {
public:
    // Held through a shared_ptr, so each clone of the engine reads the icon at most once between
    // them.
    struct Source {
        QPointer<QStyle> style;
        QStyle::StandardPixmap which;
        std::optional<QIcon> icon;
    };
    explicit DeferredStyleIcon(std::shared_ptr<Source> source) : source_(std::move(source)) {}

    // The clone gets the same Source, not a copy, so an icon read by any copy serves them all.
    QIconEngine* clone() const override { return new DeferredStyleIcon(source_); }
    QString key() const override { return QStringLiteral("hse.DeferredStyleIcon"); }
    // The style has every standard icon: asking whether this one is empty reads nothing.
    bool isNull() override { return false; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // size is in device pixels; the icon is asked in the screen's own units.
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

private:
    // The first call fills the optional, so later calls return the kept icon. If the style is
    // gone, an empty QIcon is stored and never asked again.
    const QIcon& icon() {
        if (!source_->icon)
            source_->icon = source_->style ? source_->style->standardIcon(source_->which) : QIcon();
        return *source_->icon;
    }

    std::shared_ptr<Source> source_;
};

}  // namespace

EditorStyle::EditorStyle() = default;

QIcon EditorStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                const QWidget* widget) const {
    // The arrows get a deferred engine; nothing is read from the base style here.
    if (which == SP_ToolBarHorizontalExtensionButton ||
        which == SP_ToolBarVerticalExtensionButton) {
        auto source = std::make_shared<DeferredStyleIcon::Source>();
        source->style = baseStyle();
        source->which = which;
        return QIcon(new DeferredStyleIcon(std::move(source)));
    }
    if (which == SP_TitleBarCloseButton || which == SP_TitleBarNormalButton ||
        which == SP_DockWidgetCloseButton) {
        // The hash is mutable because standardIcon is const. The key is the enum value, so each of
        // the three kinds is built once; option and widget matter only on that first call.
        auto kept = titleBarIcons_.constFind(int(which));
        if (kept == titleBarIcons_.constEnd())
            kept =
                titleBarIcons_.insert(int(which), QProxyStyle::standardIcon(which, option, widget));
        return *kept;
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace hse
