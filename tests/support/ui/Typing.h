// Typing and clicking as the user does, for the window tests.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include "platform/qt/GridView.h"

namespace orvel::test {

// Types text into a box key by key: a press and a release for each character.
inline void Type(QWidget* box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Replaces the text of a box key by key, as the user types it.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    Type(box, text);
}

// One key pressed in a widget.
inline void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &e);
}

// A click with one button on a cell of a grid view (grid rows and columns, headings excluded).
inline void Click(GridView* view, int gridRow, int gridCol, Qt::MouseButton button) {
    const QModelIndex index = view->model()->index(gridRow - 1, gridCol - 1);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &up);
}

}  // namespace orvel::test
