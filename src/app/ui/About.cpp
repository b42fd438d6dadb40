#include "app/ui/About.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include "app/MainCommands.h"
#include "app/ui/Interim.h"
#include "app/ui/PowderPicture.h"

namespace orvel {

using interim::Sized;
using interim::twips;

namespace {
constexpr const char* kCredits =
    "Orvel is a toolkit for X-ray powder diffraction: it reads and converts the data files of "
    "diffractometers and refinement programs, smooths, corrects and searches the pattern for "
    "peaks, refines unit cells and prepares and runs the indexing and Rietveld programs.\n"
    "It stands on the work of the crystallographers who wrote and shared those programs.\n"
    "Click to close.";
}

About::About(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("About");
    setWindowTitle(QString());
    setGeometry(twips(2352), twips(180), twips(7176), twips(3636));

    picture1_ = new QLabel(this);
    picture1_->setObjectName("Picture1");
    picture1_->setToolTip(QStringLiteral("model of a powder"));
    picture1_->setGeometry(twips(120), twips(120), twips(2160), twips(2892));
    picture1_->setPixmap(DrawPowderPattern(picture1_->size()));

    lblCompanyProduct_ = new QLabel(QStringLiteral("Orvel v3 beta 01"), this);
    lblCompanyProduct_->setObjectName("lblCompanyProduct");
    lblCompanyProduct_->setFont(Sized(interim::GeneralFont(), 9.6, true));
    QPalette red = lblCompanyProduct_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCompanyProduct_->setPalette(red);
    lblCompanyProduct_->setGeometry(twips(2520), twips(120), twips(4400), twips(400));

    for (int i = 1; i <= 2; ++i) {
        lblAbout_[i] = new QLabel(this);
        lblAbout_[i]->setObjectName(QStringLiteral("lblAbout_%1").arg(i));
        lblAbout_[i]->setWordWrap(true);
        lblAbout_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblAbout_[1]->setGeometry(twips(2520), twips(600), twips(4400), twips(360));
    lblAbout_[2]->setGeometry(twips(2520), twips(1040), twips(4400), twips(2400));
    lblAbout_[2]->setToolTip(QStringLiteral("click to close"));
    for (QWidget* w : {static_cast<QWidget*>(picture1_), static_cast<QWidget*>(lblAbout_[1]),
                       static_cast<QWidget*>(lblAbout_[2])})
        w->installEventFilter(this);
}

void About::formLoad() {
    lblAbout_[1]->setText(QString::fromLatin1(kVersionLine));
    lblAbout_[2]->setText(QString::fromLatin1(kCredits));
    loaded_ = true;
}

void About::showWindow() {
    if (!loaded_) formLoad();
    show();
    raise();
    repaint();
}

void About::unload() {
    loaded_ = false;
    hide();
    emit unloaded();
}

bool About::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        unload();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void About::mousePressEvent(QMouseEvent*) {
    unload();
}

void About::closeEvent(QCloseEvent* event) {
    loaded_ = false;
    event->accept();
    emit unloaded();
}

}  // namespace orvel
