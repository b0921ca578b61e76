/*
 * Gives each row the viewport's width and the height of its wrapped text plus the space the style
 * puts around it; painting stays with the base class.
 */
#include "app/scenes/main/SongLineDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace vocarix {

QSize SongLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem itemOption(option);
    initStyleOption(&itemOption, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(itemOption.widget);
    const int width = view != nullptr ? view->viewport()->width() : option.rect.width();
    // Without a usable width there is nothing to wrap at, so the base class decides.
    if (width <= 0) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // What the item's box (style sheet padding, border and margin, the style's text margins) adds
    // to its text, measured on a one-letter text that does not wrap.
    const QStyle* style = itemOption.widget != nullptr ? itemOption.widget->style() : QApplication::style();
    const QFontMetrics metrics(itemOption.font);
    // The copy keeps the item's other options, so the probe's size less that of its single letter
    // is the box alone.
    QStyleOptionViewItem probe(itemOption);
    probe.text = QStringLiteral("x");
    probe.features &= ~QStyleOptionViewItem::WrapText;
    probe.rect = QRect();
    const QSize probeSize = style->sizeFromContents(QStyle::CT_ItemViewItem, &probe, QSize(), itemOption.widget);
    const int horizontalBox = std::max(0, probeSize.width() - metrics.horizontalAdvance(probe.text));
    const int verticalBox = std::max(0, probeSize.height() - metrics.height());
    // At least one pixel remains even if the box is wider than the view. A viewport of 300 with a
    // horizontal box of 20 wraps at 280; text 48 high with a vertical box of 10 then gives a row
    // of 300 x 58.
    const int textWidth = std::max(1, width - horizontalBox);
    const QRect needed = metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, itemOption.text);
    return QSize(width, needed.height() + verticalBox);
}

}  // namespace vocarix
