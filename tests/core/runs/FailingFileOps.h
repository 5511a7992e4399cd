// The real file operations, except that the call with a chosen number fails without doing
// anything; every call is recorded, so a test can walk through failing each one in turn.
#pragma once

#include "runs/FileOps.h"

#include <string>
#include <vector>

class TFailingFileOps final : public brevitor::TFileOps {
public:
    explicit TFailingFileOps(int FailAt = -1) : FFailAt(FailAt) {}

    bool Copy(const std::string &From, const std::string &To) override {
        return Pass("Copy") && brevitor::SystemFileOps().Copy(From, To);
    }
    bool Flush(const std::string &FileName) override {
        return Pass("Flush") && brevitor::SystemFileOps().Flush(FileName);
    }
    bool KeepAttributes(const std::string &From, const std::string &To) override {
        return Pass("KeepAttributes") && brevitor::SystemFileOps().KeepAttributes(From, To);
    }
    bool Rename(const std::string &From, const std::string &To) override {
        return Pass("Rename") && brevitor::SystemFileOps().Rename(From, To);
    }
    bool Delete(const std::string &FileName) override {
        return Pass("Delete") && brevitor::SystemFileOps().Delete(FileName);
    }

    std::vector<std::string> Calls;

private:
    bool Pass(const char *Name) {
        Calls.emplace_back(Name);
        return static_cast<int>(Calls.size()) - 1 != FFailAt;
    }
    int FFailAt;
};
