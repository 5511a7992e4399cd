// A shell that records what it was asked to open and answers from a script.
#pragma once

#include "ShellOpener.h"

#include <QString>
#include <QStringList>

namespace brevitor::testing {

class TFakeShellOpener final : public platform::TShellOpener {
public:
    // Answers of the calls in order; calls beyond the list fail.
    QList<bool> Answers;
    // "open <target>" or "start <program> <parameters>", one per call.
    QStringList Calls;

    bool OpenDocument(const QString &Target) override {
        Calls.append(QStringLiteral("open ") + Target);
        return Next();
    }
    bool StartProgram(const QString &Program, const QString &Parameters) override {
        Calls.append(QStringLiteral("start ") + Program + QLatin1Char(' ') + Parameters);
        return Next();
    }

private:
    bool Next() { return Calls.size() <= Answers.size() && Answers[Calls.size() - 1]; }
};

} // namespace brevitor::testing
