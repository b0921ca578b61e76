#pragma once

#include <QStyledItemDelegate>

namespace vocarix {

// Draws a song line as the style sheet styles the view's items and gives each line the height its
// text needs when wrapped at the width the item really has inside its box (padding, border and
// margin of the style sheet included), so a long line wraps instead of being cut off.
class SongLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vocarix
