/*
 * Builds a frameless window that stays on top and shows the drawn powder pattern above a red, bold
 * caption. All the work is done in the constructor, and the class has no timer of its own, so the
 * code that shows the window also has to arrange for it to close.
 */
#include "app/ui/FrmSplash.h"

#include "app/ui/PowderPicture.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/UiMetrics.h"

namespace orvel {

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setGeometry(twipsToPixels(108), twipsToPixels(168), twipsToPixels(2160), twipsToPixels(3636));
    // This locks in the size that setGeometry has just computed, so it must stay after that call.
    setFixedSize(size());

    picture1_ = new QLabel(this);
    picture1_->setObjectName("Picture1");
    picture1_->setGeometry(0, 0, twipsToPixels(2160), twipsToPixels(2892));
    // The label has its final size by now, so the pixmap fills it without scaling.
    picture1_->setPixmap(DrawPowderPattern(picture1_->size()));

    lblCompanyProduct_ = new QLabel(this);
    lblCompanyProduct_->setObjectName("lblCompanyProduct");
    lblCompanyProduct_->setGeometry(0, twipsToPixels(2950), twipsToPixels(2160),
                                    twipsToPixels(600));
    lblCompanyProduct_->setAlignment(Qt::AlignCenter);
    lblCompanyProduct_->setFont(SizedFont(GeneralFont(), 9.6, true));
    QPalette red = lblCompanyProduct_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCompanyProduct_->setPalette(red);
    // The label keeps the system's CR LF; the widget shows it as one line break.
    lblCompanyProduct_->setText(QStringLiteral("Orvel v3 beta 01\nX-rays tools"));
}

}  // namespace orvel
