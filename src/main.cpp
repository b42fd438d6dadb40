#include <QApplication>

#include "app/ui/Selvo3Main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
