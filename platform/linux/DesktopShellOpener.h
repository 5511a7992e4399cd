// The shell on a Linux desktop: xdg-open (through QDesktopServices) for documents and addresses,
// a search of PATH for programs.
#pragma once

#include "ShellOpener.h"

namespace brevitor::platform {

class TDesktopShellOpener final : public TShellOpener {
public:
    bool OpenDocument(const QString &Target) override;
    bool StartProgram(const QString &Program, const QString &Parameters) override;
};

// True when Target reads as an address with a scheme ("mailto:", "http:"), not as a file name.
bool IsAddress(const QString &Target);

} // namespace brevitor::platform
