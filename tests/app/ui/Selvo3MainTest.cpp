#include "app/ui/Selvo3Main.h"

#include <gtest/gtest.h>

namespace orvel {

TEST(Selvo3Main, CaptionIsTheProgramTitle) {
    Selvo3Main w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Orvel v3.beta");
}

}  // namespace orvel
