// A fixture that points XDG_CONFIG_HOME at a fresh temporary folder for each test, so the
// store's default file lies there, and removes the folder afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Pattern = (std::filesystem::temp_directory_path() / "brevitor-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
        Dir = Pattern;
        ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code Ignored;
        std::filesystem::remove_all(Dir, Ignored);
    }

    std::filesystem::path StoreFile() const { return Dir / "brevitor" / "registry.reg"; }

    void WriteStoreFile(const std::string &Text) const {
        std::filesystem::create_directories(StoreFile().parent_path());
        std::ofstream(StoreFile(), std::ios::binary) << Text;
    }

    static std::string ReadText(const std::filesystem::path &Path) {
        std::ifstream In(Path, std::ios::binary);
        std::ostringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }

    std::filesystem::path Dir;
};
