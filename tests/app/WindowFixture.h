// A main window with recording stand-ins for its dialogs, message boxes and shell.
#pragma once

#include "FakeShellOpener.h"
#include "Main.h"

#include <QAction>
#include <QList>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace brevitor::testing {

// File dialogs that log each call and answer from queues in order; an empty queue answers nullopt,
// as a cancelled dialog would.
class TFakeDialogs final : public TFileDialogs {
public:
    struct TOpenCall {
        QString Title, FileName, Filter;
    };
    std::vector<TOpenCall> OpenCalls;
    std::deque<std::optional<QStringList>> OpenAnswers; // cancelled when none is left
    int SaveCalls = 0;
    std::deque<std::optional<QString>> SaveAnswers;

    std::optional<QStringList> ExecuteOpen(const QString &Title, const QString &FileName,
                                           const QString &Filter) override {
        // Logged before answering, so cancelled calls are recorded too.
        OpenCalls.push_back({Title, FileName, Filter});
        if (OpenAnswers.empty())
            return std::nullopt;
        auto Answer = OpenAnswers.front();
        OpenAnswers.pop_front();
        return Answer;
    }
    std::optional<QString> ExecuteSave() override {
        ++SaveCalls;
        if (SaveAnswers.empty())
            return std::nullopt;
        auto Answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return Answer;
    }
};

// One message box as the window asked to show it.
struct TShownMessage {
    TMessageKind Kind;
    QString Title, Text;
};

class TFakeMessages final : public TMessageBoxes {
public:
    std::vector<TShownMessage> Shown;
    void Show(TMessageKind Kind, const QString &Title, const QString &Text) override {
        Shown.push_back({Kind, Title, Text});
    }
};

// Builds the window as the program does (construction, then the creation handler).
template <class TWindow = TfrmMain> struct TWindowUnderTest {
    // Non-owning pointers to the fakes held in the window's services, so tests can queue answers
    // and read the records.
    TFakeDialogs *Dialogs;
    TFakeMessages *Messages;
    TFakeShellOpener *Shell;
    std::unique_ptr<TWindow> Window;

    explicit TWindowUnderTest(TArguments Arguments = {}) {
        TWindowServices Services;
        Services.Dialogs = std::make_unique<TFakeDialogs>();
        Services.Messages = std::make_unique<TFakeMessages>();
        Services.Shell = std::make_unique<TFakeShellOpener>();
        // Taken before Services is moved into the window; moving the unique_ptrs keeps the same
        // objects, so the pointers stay valid while the window lives.
        Dialogs = static_cast<TFakeDialogs *>(Services.Dialogs.get());
        Messages = static_cast<TFakeMessages *>(Services.Messages.get());
        Shell = static_cast<TFakeShellOpener *>(Services.Shell.get());
        Window = std::make_unique<TWindow>(std::move(Services), std::move(Arguments));
        // Runs the creation handler after construction, in the same order as the program.
        Window->AfterConstruction();
    }

    template <class T = QWidget> T *Find(const char *Name) const {
        // The template keyword is needed because Window's type depends on TWindow.
        T *Found = Window->template findChild<T *>(QLatin1String(Name));
        // EXPECT rather than ASSERT: a missing name fails the test, but Find still returns null to
        // its caller.
        EXPECT_NE(Found, nullptr) << "no control named " << Name;
        return Found;
    }
    // Runs a command as a menu does; the action must exist and be enabled.
    void Trigger(const char *Name) const {
        QAction *Action = Find<QAction>(Name);
        // ASSERT inside this void helper returns only from Trigger; the calling test keeps
        // running.
        ASSERT_NE(Action, nullptr);
        ASSERT_TRUE(Action->isEnabled()) << Name;
        Action->trigger();
    }
};

} // namespace brevitor::testing
