// The About window: the picture, the version line and the credits; any click closes it.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "platform/qt/WindowLifetime.h"

namespace orvel {

class About : public QWidget, public WindowLifetime {
    Q_OBJECT
  public:
    explicit About(QWidget* parent = nullptr);
    QLabel* lblAbout(int index) const { return lblAbout_.at(index); }

  signals:
    void unloaded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    void loadStep() override;
    void unloadStep() override { emit unloaded(); }

  private:
    QLabel* picture1_;
    QLabel* lblCompanyProduct_;
    std::array<QLabel*, 3> lblAbout_{};
};

}  // namespace orvel
