// Opening a document, a mail link or a web address the way the desktop's shell does.
#pragma once

#include <QString>

namespace brevitor::platform {

// Each call answers whether the shell could start something; failures are results, not errors.
class TShellOpener {
public:
    virtual ~TShellOpener() = default;
    // Opens Target (a file name, relative names taken in the current working folder, or an
    // address such as "mailto:..." or "http://...") with the program associated with it.
    virtual bool OpenDocument(const QString &Target) = 0;
    // Starts the program Program with Parameters as its one argument.
    virtual bool StartProgram(const QString &Program, const QString &Parameters) = 0;
};

} // namespace brevitor::platform
