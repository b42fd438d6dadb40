#include "app/ui/Selvo3Main.h"

#include "app/ReportPad.h"

namespace orvel {

Selvo3Main::Selvo3Main(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromLatin1(kProgramTitle));
}

}  // namespace orvel
