/*
 * Builds a small tool window from child labels placed in twips and closes it at a mouse press. The
 * constructor creates the labels and their geometry, while loadStep fills in the version line and
 * the credits, so those two labels are blank until it has run. A press on the picture or on either
 * text label arrives through eventFilter, a press elsewhere through mousePressEvent, and both
 * routes end in unload.
 */
#include "app/ui/About.h"

#include <QMouseEvent>

#include "app/MainCommands.h"
#include "app/ui/PowderPicture.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/UiMetrics.h"

namespace orvel {

namespace {
constexpr const char* kCredits =
    "Orvel is a toolkit for X-ray powder diffraction: it reads and converts the data files of "
    "diffractometers and refinement programs, smooths, corrects and searches the pattern for "
    "peaks, refines unit cells and prepares and runs the indexing and Rietveld programs.\n"
    "It stands on the work of the crystallographers who wrote and shared those programs.\n"
    "Click to close.";
}

About::About(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      WindowLifetime(static_cast<QWidget&>(*this)) {
    setObjectName("About");
    setWindowTitle(QString());
    setGeometry(twipsToPixels(2352), twipsToPixels(180), twipsToPixels(7176), twipsToPixels(3636));

    picture1_ = new QLabel(this);
    picture1_->setObjectName("Picture1");
    picture1_->setToolTip(QStringLiteral("model of a powder"));
    picture1_->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(2160),
                           twipsToPixels(2892));
    // The picture is drawn to the label's current size, so the label's geometry has to be set
    // first.
    picture1_->setPixmap(DrawPowderPattern(picture1_->size()));

    lblCompanyProduct_ = new QLabel(QStringLiteral("Orvel v3 beta 01"), this);
    lblCompanyProduct_->setObjectName("lblCompanyProduct");
    lblCompanyProduct_->setFont(SizedFont(GeneralFont(), 9.6, true));
    QPalette red = lblCompanyProduct_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCompanyProduct_->setPalette(red);
    lblCompanyProduct_->setGeometry(twipsToPixels(2520), twipsToPixels(120), twipsToPixels(4400),
                                    twipsToPixels(400));

    // Slots 1 and 2 are used, matching the numbers in the object names. Slot 0 stays null, so
    // lblAbout(0) returns a null pointer, and an index of 3 or more throws from at().
    for (int i = 1; i <= 2; ++i) {
        lblAbout_[i] = new QLabel(this);
        lblAbout_[i]->setObjectName(QStringLiteral("lblAbout_%1").arg(i));
        lblAbout_[i]->setWordWrap(true);
        lblAbout_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblAbout_[1]->setGeometry(twipsToPixels(2520), twipsToPixels(600), twipsToPixels(4400),
                              twipsToPixels(360));
    lblAbout_[2]->setGeometry(twipsToPixels(2520), twipsToPixels(1040), twipsToPixels(4400),
                              twipsToPixels(2400));
    lblAbout_[2]->setToolTip(QStringLiteral("click to close"));
    // The product label needs no filter: a plain QLabel ignores a press, and Qt then passes it to
    // the window's own mousePressEvent.
    for (QWidget* w : {static_cast<QWidget*>(picture1_), static_cast<QWidget*>(lblAbout_[1]),
                       static_cast<QWidget*>(lblAbout_[2])})
        w->installEventFilter(this);
}

void About::loadStep() {
    lblAbout_[1]->setText(toQ(kVersionLine));
    lblAbout_[2]->setText(toQ(kCredits));
}

bool About::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        unload();
        // Consuming the press stops it from travelling on to the parent window, where
        // mousePressEvent would call unload a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void About::mousePressEvent(QMouseEvent*) {
    unload();
}

}  // namespace orvel
