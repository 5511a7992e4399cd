// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

// Owns one uniquely named folder made by mkdtemp. Copying is deleted, so exactly one object
// removes the folder.
class TTempFolder {
public:
    TTempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the string's buffer becomes the
        // folder's name.
        std::string Template = (std::filesystem::temp_directory_path() / "brevitor-runs-XXXXXX").string();
        if (!::mkdtemp(Template.data()))
            throw std::runtime_error("cannot create a temporary folder");
        FRoot = Template;
    }
    // Removal errors go into Error rather than being thrown from the destructor.
    ~TTempFolder() {
        std::error_code Error;
        std::filesystem::remove_all(FRoot, Error);
    }
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;

    // Names with slashes reach into subfolders, and an empty name yields the root itself.
    std::string Path(const std::string &Name) const { return (FRoot / Name).string(); }

    static void Write(const std::string &FileName, const std::string &Bytes) {
        std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
        Out << Bytes;
        if (!Out)
            throw std::runtime_error("cannot write " + FileName);
    }
    // An absent or unreadable file reads as the text <missing>, which tests compare against
    // directly.
    static std::string Read(const std::string &FileName) {
        std::ifstream In(FileName, std::ios::binary);
        if (!In)
            return "<missing>";
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }
    // lstat does not follow links, so a dangling link, a link or a folder counts as existing.
    static bool Exists(const std::string &FileName) {
        struct stat Info {};
        return ::lstat(FileName.c_str(), &Info) == 0;
    }
    // Keeps the permission bits plus setuid, setgid and sticky. stat follows links, so a link
    // reports its target's mode.
    static unsigned Mode(const std::string &FileName) {
        struct stat Info {};
        ::stat(FileName.c_str(), &Info);
        return Info.st_mode & 07777;
    }

private:
    std::filesystem::path FRoot;
};
