// The splash window shown while the program starts.
#pragma once

#include <QLabel>
#include <QWidget>

namespace orvel {

class FrmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit FrmSplash(QWidget* parent = nullptr);
    QLabel* lblCompanyProduct() const { return lblCompanyProduct_; }

  private:
    QLabel* picture1_;
    QLabel* lblCompanyProduct_;
};

}  // namespace orvel
