// Runs the window tests inside one application object, without a screen.
#include "Main.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no application object and no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication Application(argc, argv);
    Application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Application.setFont(brevitor::DesignFont());
    return RUN_ALL_TESTS();
}
