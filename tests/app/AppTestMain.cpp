// Runs the window tests inside one application object, without a screen.
#include "Application.h"
#include "Main.h"

#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Every window restores its settings at creation and saves them at its end. Each test gets a
// settings folder of its own, so it starts as a first start and never touches the real one.
class TFreshSettingsFolder : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        std::string Pattern = (std::filesystem::temp_directory_path() / "brevitor-app-test-XXXXXX").string();
        if (!::mkdtemp(Pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        FFolder = Pattern;
        ::setenv("XDG_CONFIG_HOME", Pattern.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo &) override {
        std::error_code Ignored;
        std::filesystem::remove_all(FFolder, Ignored);
    }
    std::filesystem::path FFolder;
};

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no application object and no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettingsFolder);
    // The program's own application object, so that its error report is tested too.
    brevitor::TApplication Application(argc, argv);
    Application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Application.setFont(brevitor::DesignFont());
    return RUN_ALL_TESTS();
}
