// Runs the window tests inside one application object, without a screen.
#include "Application.h"
#include "Main.h"

#include <QStyleFactory>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no application object and no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The program's own application object, so that its error report is tested too.
    brevitor::TApplication Application(argc, argv);
    Application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Application.setFont(brevitor::DesignFont());
    return RUN_ALL_TESTS();
}
