#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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

// Chooses an entry of a combo box the way a user does: a click on the box opens its list, a
// click on the entry chooses it and closes the list. False (and a warning) when the list did not
// open or holds no such entry.
inline bool ClickChoice(QComboBox* box, const QString& text) {
    const int row = box->findText(text);
    if (row < 0) {
        qWarning("%s has no entry %s", qPrintable(box->objectName()), qPrintable(text));
        return false;
    }
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) {
        qWarning("the list of %s did not open", qPrintable(box->objectName()));
        return false;
    }
    // The open list takes no click within a double-click's time of the one that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    if (!ClickItem(list, list->model()->index(row, box->modelColumn()))) {
        box->hidePopup();
        return false;
    }
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 2000);
}
