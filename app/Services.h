// What the window asks of the desktop: file dialogs, message boxes and the shell. Each is an
// interface so that tests can put recording stand-ins in place of modal windows.
#pragma once

#include "ShellOpener.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace brevitor {

class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // The open dialog: several existing files, chosen under Title with the given "|" filter.
    // The filter chosen last is kept from one use to the next. Empty when the user cancels.
    virtual std::optional<QStringList> ExecuteOpen(const QString &Title, const QString &FileName,
                                                   const QString &Filter) = 0;
    // The save dialog: one file, replaced without a question; proposes the name chosen last.
    virtual std::optional<QString> ExecuteSave() = 0;
};

enum class TMessageKind { Plain, Information, Error };

class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    // A modal box with one OK button.
    virtual void Show(TMessageKind Kind, const QString &Title, const QString &Text) = 0;
};

struct TWindowServices {
    std::unique_ptr<TFileDialogs> Dialogs;
    std::unique_ptr<TMessageBoxes> Messages;
    std::unique_ptr<platform::TShellOpener> Shell;
};

// The real dialogs: odOpen and sdSave, children of Owner.
class TQtFileDialogs final : public TFileDialogs {
public:
    explicit TQtFileDialogs(QWidget *Owner);
    std::optional<QStringList> ExecuteOpen(const QString &Title, const QString &FileName,
                                           const QString &Filter) override;
    std::optional<QString> ExecuteSave() override;

private:
    QFileDialog *odOpen;
    QFileDialog *sdSave;
    int FFilterIndex = 0;
    QString FSaveName;
};

// The real message boxes, centred on the screen.
class TQtMessageBoxes final : public TMessageBoxes {
public:
    void Show(TMessageKind Kind, const QString &Title, const QString &Text) override;
};

// The shell of the system the program runs on.
std::unique_ptr<platform::TShellOpener> SystemShellOpener();

} // namespace brevitor
