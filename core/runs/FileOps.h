// The file operations of the minimize and restore runs behind one small interface, so that
// every failure path of the runs can be made to happen in tests (see TFailingFileOps in the
// tests) while the runs themselves use the real calls of the system.
#pragma once

#include <string>

namespace brevitor {

class TFileOps {
public:
    virtual ~TFileOps() = default;

    // Copies the content of From over To (created, or replaced when it exists), gives To the
    // permission bits of From and flushes it to disk. A copy that fails leaves no half-written
    // To behind. A symbolic link as From is followed.
    virtual bool Copy(const std::string &From, const std::string &To) = 0;
    // Flushes the content of a written file to disk.
    virtual bool Flush(const std::string &FileName) = 0;
    // Gives To the permission bits of From and, where the process may set it, its owner.
    virtual bool KeepAttributes(const std::string &From, const std::string &To) = 0;
    // Puts From in the place of To in one atomic step and makes the change durable.
    virtual bool Rename(const std::string &From, const std::string &To) = 0;
    virtual bool Delete(const std::string &FileName) = 0;
};

// The real operations, through POSIX calls.
class TSystemFileOps final : public TFileOps {
public:
    bool Copy(const std::string &From, const std::string &To) override;
    bool Flush(const std::string &FileName) override;
    bool KeepAttributes(const std::string &From, const std::string &To) override;
    bool Rename(const std::string &From, const std::string &To) override;
    bool Delete(const std::string &FileName) override;
};

// One shared instance of the real operations.
TFileOps &SystemFileOps();

// The file a path finally names: symbolic links in its last component are followed (also a link
// to a link); a path that is no link, or a broken chain's last name, comes back as it ends.
std::string ResolveLinks(const std::string &Path);

} // namespace brevitor
