// The About window: the picture, the version line and the credits; any click closes it.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

namespace orvel {

class About : public QWidget {
    Q_OBJECT
  public:
    explicit About(QWidget* parent = nullptr);
    // Shows the window, running its load step when it is not loaded.
    void showWindow();
    bool isLoaded() const { return loaded_; }
    QLabel* lblAbout(int index) const { return lblAbout_.at(index); }

  signals:
    void unloaded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void formLoad();
    void unload();
    QLabel* picture1_;
    QLabel* lblCompanyProduct_;
    std::array<QLabel*, 3> lblAbout_{};
    bool loaded_ = false;
};

}  // namespace orvel
