// The main window: menus and the report pad.
#pragma once

#include <QMainWindow>

namespace orvel {

class Selvo3Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Selvo3Main(QWidget* parent = nullptr);
};

}  // namespace orvel
