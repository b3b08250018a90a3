#pragma once

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>

// Clicks an item of a list, grid or table the way a user does: scrolled into view, then a press
// and release of the left button on the view's viewport in the middle of the item's rectangle.
// False (and a warning) when the item has no rectangle there, so a test cannot click nothing.
inline bool ClickItem(QAbstractItemView* view, const QModelIndex& index,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (!index.isValid() || !rect.isValid() || !view->viewport()->rect().contains(rect.center())) {
        qWarning("no item to click at row %d, column %d", index.row(), index.column());
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    return true;
}

inline bool ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return ClickItem(list, list->model()->index(row, 0), modifiers);
}
