// The minimize and restore runs as the window drives them: the list walked top first, the log
// groups, the status bar, the guarded item, and commands chosen while a run works.
#include "WindowFixture.h"

#include "HTMLCompressor.h"
#include "widgets/MultiCheckBox.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

namespace brevitor::testing {
namespace {

using TWindow = TWindowUnderTest<>;

// A sample page and what the window's first-start options make of it.
const QByteArray Page = "<p align=\"center\">Hi  there</p>\r\n\r\n<strong>x</strong>\r\r<meta a>";
const QByteArray SmallPage = "<center>Hi there</center>\r\n\r\n<b>x</b>\r<meta a>";

QByteArray ReadAll(const QString &Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return "<missing>";
    return File.readAll();
}

void WriteAll(const QString &Path, const QByteArray &Bytes) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    File.write(Bytes);
}

// Several megabytes, so the engine reaches its scan checkpoints many times.
QByteArray LargePage() {
    QByteArray Text;
    while (Text.size() < 3 * 1024 * 1024)
        Text += "<p align=\"center\">Hello   <strong>world</strong></p>\r\n\r\n";
    return Text;
}

QByteArray Minimized(const QByteArray &Text) {
    THTMLCompressor Engine;
    Engine.SetAllReturns(false); // as the window's option boxes are at first start
    EXPECT_TRUE(Engine.LoadFromBytes(std::string_view(Text.constData(), Text.size())));
    Engine.Compress();
    return QByteArray(Engine.Document().data(), qsizetype(Engine.Document().size()));
}

QStringList Success(const QString &Path, qsizetype Before, qsizetype After) {
    return {Path, QStringLiteral("Before: %1 Byte  -->  After: %2 Byte").arg(Before).arg(After),
            QStringLiteral("Ratio: %1%").arg(100 - After * 100 / Before), QString()};
}

bool ShowsGlyph(TfrmMain &F, QLabel *Picture) {
    return F.stbStatus->Panels(0).Glyph().pixelColor(8, 8) == Picture->pixmap().toImage().pixelColor(8, 8);
}

// The commands that would change the lists or start a run.
const char *const RunCommands[] = {"actOpen", "actBack", "actShrink", "actRestore", "actDel", "actDelAll"};

TEST(MinimizeRun, WalksTheListTopFirstAndEmptiesIt) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString First = Folder.filePath("first page.html"), Second = Folder.filePath("zweite Übersicht.html");
    WriteAll(First, Page);
    WriteAll(Second, Page + "  ");
    F.lbFiles->addItems({First, Second});

    W.Trigger("actShrink");

    EXPECT_EQ(F.LogLines(),
              Success(First, Page.size(), SmallPage.size()) + Success(Second, Page.size() + 2, SmallPage.size() + 1));
    EXPECT_EQ(ReadAll(First), SmallPage);
    EXPECT_EQ(ReadAll(First + ".bak"), Page);
    EXPECT_EQ(ReadAll(Second + ".bak"), Page + "  ");
    EXPECT_FALSE(QFile::exists(First + ".tmp"));
    EXPECT_EQ(F.lbFiles->count(), 0);
    // The path panel keeps the last path; both it and the gauge panel are dimmed after Compress.
    EXPECT_TRUE(ShowsGlyph(F, F.imgGreen));
    EXPECT_EQ(F.stbStatus->Panels(1).Text(), Second);
    EXPECT_FALSE(F.stbStatus->Panels(1).Enabled());
    EXPECT_FALSE(F.stbStatus->Panels(2).Enabled());
    EXPECT_GT(F.stbStatus->Panels(2).GaugePosition(), 0);
    for (const char *Name : RunCommands)
        EXPECT_TRUE(W.Find<QAction>(Name)->isEnabled()) << Name;
}

TEST(MinimizeRun, CopiesTheOptionBoxesOnce) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString Path = Folder.filePath("page.html");
    WriteAll(Path, Page);
    F.lbFiles->addItem(Path);
    F.cbquo->setChecked(false);
    F.cbcenter->setChecked(false);
    F.cbMeta->setChecked(true); // hidden boxes are copied all the same

    W.Trigger("actShrink");

    EXPECT_EQ(ReadAll(Path), "<p align=\"center\">Hi there</p>\r\n\r\n<b>x</b>\r");
    EXPECT_FALSE(F.Comp.Quotes());
    EXPECT_TRUE(F.Comp.MetaKill());
}

TEST(MinimizeRun, EmptyListOnlyTurnsTheGlyphGreen) {
    TWindow W;
    TfrmMain &F = *W.Window;
    F.stbStatus->Panels(1).SetText(QStringLiteral("kept"));
    W.Trigger("actShrink");
    EXPECT_TRUE(F.LogLines().isEmpty());
    EXPECT_EQ(F.stbStatus->Panels(1).Text(), QStringLiteral("kept"));
    EXPECT_TRUE(ShowsGlyph(F, F.imgGreen));
}

TEST(MinimizeRun, AnEngineErrorShowsTheInformationBoxAndTheRunGoesOn) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString Missing = Folder.filePath("gone.html"), Faulty = Folder.filePath("faulty.html"),
                  Good = Folder.filePath("good.html");
    const QByteArray FaultyText = Page + "<!-- a page the engine fails on -->";
    WriteAll(Faulty, FaultyText);
    WriteAll(Good, Page);
    F.lbFiles->addItems({Missing, Faulty, Good});
    F.Comp.SetOnProgress([&](THTMLCompressor *Sender, std::uint8_t) {
        if (Sender->FSize() == FaultyText.size())
            throw std::runtime_error("engine failure");
    });

    W.Trigger("actShrink");

    ASSERT_EQ(W.Messages->Shown.size(), 1u);
    EXPECT_EQ(W.Messages->Shown[0].Kind, TMessageKind::Information);
    EXPECT_EQ(W.Messages->Shown[0].Title, QStringLiteral("Information"));
    EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Error while minimizing!"));
    EXPECT_EQ(F.LogLines(), QStringList({QStringLiteral("Error:"), Missing + " was not loaded!", QString()}) +
                                Success(Good, Page.size(), SmallPage.size()));
    EXPECT_EQ(ReadAll(Faulty), FaultyText);
    EXPECT_FALSE(QFile::exists(Faulty + ".tmp"));
    EXPECT_FALSE(QFile::exists(Faulty + ".bak"));
    EXPECT_EQ(ReadAll(Good), SmallPage);
    EXPECT_EQ(F.lbFiles->count(), 0);
}

TEST(RestoreRun, PutsBackupsBackAndEmptiesTheList) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString Document = Folder.filePath("index.html");
    WriteAll(Document, SmallPage);
    WriteAll(Document + ".bak", Page);
    F.lbBack->addItems({Document + ".bak", QStringLiteral("abc")});

    W.Trigger("actRestore");

    EXPECT_EQ(F.LogLines(), QStringList({Document, QStringLiteral("was restored successfully."), QString(), QString(),
                                         QStringLiteral("was not restored! [Error]"), QString()}));
    EXPECT_EQ(ReadAll(Document), Page);
    EXPECT_FALSE(QFile::exists(Document + ".bak"));
    EXPECT_EQ(F.lbBack->count(), 0);
    EXPECT_EQ(F.stbStatus->Panels(1).Text(), QString());
    EXPECT_TRUE(ShowsGlyph(F, F.imgGreen));
}

// A second Minimize, Delete all and Delete chosen while the engine works on a large document:
// the commands are disabled and do nothing, the run handles both files and ends as usual.
TEST(CommandsDuringARun, DoNotDisturbIt) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString Large = Folder.filePath("large.html"), Small = Folder.filePath("small.html");
    const QByteArray LargeText = LargePage();
    WriteAll(Large, LargeText);
    WriteAll(Small, Page);
    F.lbFiles->addItems({Large, Small});
    F.lbFiles->setCurrentRow(1);
    F.pcPage->setCurrentWidget(F.tsFile);
    F.pcPage2->setCurrentWidget(F.tsHtml);

    bool Dispatched = false;
    QTimer::singleShot(0, &F, [&] {
        Dispatched = true;
        // Pending events are dispatched in the middle of Compress, with the status bar lit.
        EXPECT_TRUE(F.Comp.Busy());
        EXPECT_TRUE(F.Running());
        EXPECT_TRUE(ShowsGlyph(F, F.imgRed));
        EXPECT_EQ(F.stbStatus->Panels(1).Text(), Large);
        EXPECT_TRUE(F.stbStatus->Panels(1).Enabled());
        EXPECT_TRUE(F.stbStatus->Panels(2).Enabled());
        for (const char *Name : RunCommands)
            EXPECT_FALSE(W.Find<QAction>(Name)->isEnabled()) << Name;
        F.actShrink->trigger();
        F.actDelAll->trigger();
        F.actDel->trigger();
        EXPECT_EQ(F.lbFiles->count(), 2);
    });

    W.Trigger("actShrink");

    EXPECT_TRUE(Dispatched);
    const QByteArray LargeSmall = Minimized(LargeText);
    EXPECT_EQ(F.LogLines(),
              Success(Large, LargeText.size(), LargeSmall.size()) + Success(Small, Page.size(), SmallPage.size()));
    EXPECT_EQ(ReadAll(Large), LargeSmall);
    EXPECT_EQ(ReadAll(Large + ".bak"), LargeText);
    EXPECT_EQ(ReadAll(Small), SmallPage);
    EXPECT_EQ(F.lbFiles->count(), 0);
    for (const char *Name : RunCommands)
        EXPECT_TRUE(W.Find<QAction>(Name)->isEnabled()) << Name;
}

// Closing the window during a run: it stays open until the file in hand is replaced, then the
// run ends (the next file is not started) and the window closes.
TEST(CommandsDuringARun, ClosingWaitsForTheFileInHand) {
    QTemporaryDir Folder;
    TWindow W;
    TfrmMain &F = *W.Window;
    const QString Large = Folder.filePath("large.html"), Next = Folder.filePath("next.html");
    const QByteArray LargeText = LargePage();
    WriteAll(Large, LargeText);
    WriteAll(Next, Page);
    F.lbFiles->addItems({Large, Next});
    F.show();

    bool ClosedDuringCompress = false, StillOpen = false;
    QTimer::singleShot(0, &F, [&] {
        // Posted before the run starts, so the engine's first checkpoint dispatches it.
        QTimer::singleShot(0, &F, [&] {
            ClosedDuringCompress = F.Comp.Busy();
            F.close();
            StillOpen = F.isVisible();
        });
        F.actShrink->trigger();
    });
    bool TimedOut = false;
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [&] {
        TimedOut = true;
        QCoreApplication::quit();
    });
    Guard.start(20000);
    QApplication::exec();

    EXPECT_FALSE(TimedOut);
    EXPECT_TRUE(ClosedDuringCompress);
    EXPECT_TRUE(StillOpen);
    EXPECT_FALSE(F.isVisible());
    EXPECT_EQ(ReadAll(Large), Minimized(LargeText));
    EXPECT_EQ(ReadAll(Large + ".bak"), LargeText);
    EXPECT_EQ(ReadAll(Next), Page);
    EXPECT_FALSE(QFile::exists(Next + ".bak"));
    EXPECT_EQ(F.LogLines(), Success(Large, LargeText.size(), Minimized(LargeText).size()));
}

} // namespace
} // namespace brevitor::testing
