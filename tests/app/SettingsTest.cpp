// The window's position and eight option boxes from one start to the next, against settings
// files left by earlier starts or written by hand. Each test has a settings folder of its own
// (AppTestMain points XDG_CONFIG_HOME at a fresh one).
#include "MainSettings.h"
#include "RegFile.h"
#include "WindowFixture.h"
#include "widgets/MultiCheckBox.h"

#include <QCheckBox>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brevitor::testing {
namespace {

namespace fs = std::filesystem;
using TWindow = TWindowUnderTest<>;

// Section line that every expected store file repeats: "REGEDIT4", a blank line, this line, then
// the values.
const std::string KeyLine = "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main]\n";
// Object names of the eight saved boxes, in the same order as the value names in Values and the
// entries of DesignTicks.
const char *const SavedBoxes[] = {"cbAllRet", "cbret",   "cbspace",  "cbquo",
                                  "cbsimple", "cbBlock", "cbcenter", "cbwebbot"};
// Ticks the boxes have at first start; they match the default flags string of Values.
const bool DesignTicks[] = {false, true, true, true, true, false, true, true};

// Path of the store file inside this test's own XDG_CONFIG_HOME folder.
fs::path StoreFile() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "brevitor" / "registry.reg";
}

void WriteStore(const std::string &Text) {
    fs::create_directories(StoreFile().parent_path());
    // Binary mode keeps the "\n" line ends exactly as given.
    std::ofstream(StoreFile(), std::ios::binary) << Text;
}

std::string ReadStore() {
    std::ifstream In(StoreFile(), std::ios::binary);
    std::ostringstream Out;
    // Copies the whole file; if it cannot be opened nothing is copied and the result is empty.
    Out << In.rdbuf();
    return Out.str();
}

// The ten values as the store file holds them, with Top and Left given and the flags as listed.
std::string Values(const std::string &Top, const std::string &Left, const std::string &Flags = "0,1,1,1,1,0,1,1") {
    // An empty Top or Left drops that line, so a key can be written with that value missing.
    std::string Out = Top.empty() ? "" : "\"Top\"=" + Top + "\n";
    Out += Left.empty() ? "" : "\"Left\"=" + Left + "\n";
    const char *Names[] = {"AllRet", "Ret", "Space", "Quo", "Simple", "Block", "Center", "Webbot"};
    std::stringstream List(Flags);
    std::string Item;
    for (const char *Name : Names) {
        std::getline(List, Item, ',');
        // Each flag is padded with zeros to eight digits, e.g. "7" becomes dword:00000007.
        Out += "\"" + std::string(Name) + "\"=dword:" + std::string(8 - Item.size(), '0') + Item + "\n";
    }
    return Out;
}

std::vector<bool> Ticks(const TWindow &W) {
    std::vector<bool> Out;
    for (const char *Name : SavedBoxes)
        Out.push_back(W.Find<TMultiCheckBox>(Name)->isChecked());
    return Out;
}

// Design ticks as a vector, so Ticks(W) can be compared to them directly.
const std::vector<bool> Design(std::begin(DesignTicks), std::end(DesignTicks));

// Gathers the texts of all boxes shown so far and checks that each is an error box with the
// program's title.
QStringList ErrorTexts(const TWindow &W) {
    QStringList Out;
    for (const auto &M : W.Messages->Shown) {
        EXPECT_EQ(M.Kind, TMessageKind::Error);
        EXPECT_EQ(M.Title, QStringLiteral("Brevitor 1.0"));
        Out << M.Text;
    }
    return Out;
}

TEST(WindowSettings, FirstStartKeepsTheDesignAndTheEndCreatesTheKey) {
    {
        TWindow W;
        // Design position; the store holds it as Left 0xb6 = 182 and Top 0x6c = 108.
        EXPECT_EQ(W.Window->pos(), QPoint(182, 108));
        EXPECT_EQ(Ticks(W), Design);
        EXPECT_TRUE(ErrorTexts(W).isEmpty());
        EXPECT_FALSE(fs::exists(StoreFile())) << "a start writes nothing";
    }
    // Destroying the window at the end of the block writes the key with the design position and
    // flags.
    EXPECT_EQ(ReadStore(), "REGEDIT4\n\n" + KeyLine + Values("dword:0000006c", "dword:000000b6"));
}

TEST(WindowSettings, ARestoreThatFailsShowsItsMessageAndKeepsTheDesign) {
    const struct {
        const char *Title;
        std::string Key;
        const char *Message;
    } Cases[] = {
        {"empty key", "", "Failed to get data for 'Top'"},
        {"Top as three digits", Values("\"123\"", "dword:00000005"), "Invalid data type for 'Top'"},
        {"Top as four digits", Values("\"1234\"", "dword:00000005"), "Failed to get data for 'Top'"},
    };
    // Each case overwrites the store file and then starts a fresh window that reads it.
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Title);
        WriteStore("REGEDIT4\n" + KeyLine + C.Key);
        TWindow W;
        EXPECT_EQ(ErrorTexts(W), QStringList{QString::fromLatin1(C.Message)}) << "no full stop added";
        EXPECT_EQ(W.Window->pos(), QPoint(182, 108));
        EXPECT_EQ(Ticks(W), Design);
    }
}

// dword:ffffff38 read as a signed 32-bit value is -200, and 0x28 is 40, so the window lands at
// (-200, 40).
TEST(WindowSettings, PositionAndBoxesComeBackAsSaved) {
    // A flag stored as 7 ticks its box; a negative Left stays negative.
    WriteStore("REGEDIT4\n" + KeyLine + Values("dword:00000028", "dword:ffffff38", "1,0,0,7,0,1,0,0"));
    {
        TWindow W;
        EXPECT_TRUE(ErrorTexts(W).isEmpty());
        EXPECT_EQ(W.Window->pos(), QPoint(-200, 40));
        EXPECT_EQ(Ticks(W), (std::vector<bool>{true, false, false, true, false, true, false, false}));
    }
    // The flag read as 7 is saved as 1 when this window ends.
    EXPECT_EQ(ReadStore(), "REGEDIT4\n\n" + KeyLine + Values("dword:00000028", "dword:ffffff38", "1,0,0,1,0,1,0,0"))
        << "written back as 1";
}

// The first window's changes are saved when it is destroyed at the end of its block, and the
// second window reads them back.
TEST(WindowSettings, WhatTheUserChangesOutlastsTheStart) {
    {
        TWindow W;
        W.Window->move(300, 250);
        W.Find<TMultiCheckBox>("cbquo")->setChecked(false);
        W.Find<TMultiCheckBox>("cbBlock")->setChecked(true);
    }
    TWindow W;
    EXPECT_EQ(W.Window->pos(), QPoint(300, 250));
    EXPECT_EQ(Ticks(W), (std::vector<bool>{false, true, true, false, true, true, true, true}));
}

// /beta shows three more boxes; ticking them changes neither the saved file nor the ticks at the
// next start.
TEST(WindowSettings, TheBetaBoxesAreNeverSaved) {
    {
        TWindow W({"/beta"});
        for (const char *Name : {"cbImgKill", "cbMeta", "cbShift"}) {
            ASSERT_FALSE(W.Find<QCheckBox>(Name)->isHidden()) << "shown by /beta";
            W.Find<QCheckBox>(Name)->setChecked(true);
        }
    }
    EXPECT_EQ(ReadStore(), "REGEDIT4\n\n" + KeyLine + Values("dword:0000006c", "dword:000000b6"));
    TWindow W({"/beta"});
    for (const char *Name : {"cbImgKill", "cbMeta", "cbShift"})
        EXPECT_FALSE(W.Find<QCheckBox>(Name)->isChecked()) << Name;
}

TEST(WindowSettings, TheStartAfterAFailedRestoreRestoresCleanly) {
    // Left is left out, so the restore reads Top as 40 and then fails at Left, before any flag is
    // read.
    WriteStore("REGEDIT4\n" + KeyLine + Values("dword:00000028", "", "1,0,0,0,0,0,0,0"));
    {
        TWindow W;
        EXPECT_EQ(ErrorTexts(W), QStringList{QStringLiteral("Failed to get data for 'Left'")});
        EXPECT_EQ(W.Window->pos(), QPoint(182, 40)) << "Top was read before Left failed";
        EXPECT_EQ(Ticks(W), Design) << "the boxes after the failure keep their design states";
    }
    // The failed start still saved on closing, so this start finds a complete key.
    TWindow W;
    EXPECT_TRUE(ErrorTexts(W).isEmpty());
    EXPECT_EQ(W.Window->pos(), QPoint(182, 40));
    EXPECT_EQ(Ticks(W), Design);
}

// Records the boxes into a list that outlives the window, which owns its message boxes.
class TOutlivingMessages final : public TMessageBoxes {
public:
    explicit TOutlivingMessages(std::vector<TShownMessage> &Shown) : FShown(Shown) {}
    void Show(TMessageKind Kind, const QString &Title, const QString &Text) override {
        FShown.push_back({Kind, Title, Text});
    }

private:
    // Refers to the caller's vector, which must outlive this object.
    std::vector<TShownMessage> &FShown;
};

TEST(WindowSettings, ARefusedSaveIsReportedWhenTheWindowEnds) {
    // Creates the parent folder and puts a plain file where the settings folder belongs, so
    // writing the store fails.
    fs::create_directories(StoreFile().parent_path().parent_path());
    std::ofstream(StoreFile().parent_path()) << "a file where the settings folder should be";
    std::vector<TShownMessage> Shown;
    {
        TWindowServices Services;
        Services.Dialogs = std::make_unique<TFakeDialogs>();
        Services.Messages = std::make_unique<TOutlivingMessages>(Shown);
        Services.Shell = std::make_unique<TFakeShellOpener>();
        // Built directly instead of through TWindowUnderTest, whose Messages pointer would point
        // into services destroyed along with the window.
        TfrmMain Window(std::move(Services), {});
        Window.AfterConstruction();
        EXPECT_TRUE(Shown.empty());
    } // FormDestroy runs here
    // Only the save at destruction reports, and it stops at the first value, Top.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Shown[0].Title, QStringLiteral("Brevitor 1.0"));
    EXPECT_EQ(Shown[0].Text, QStringLiteral("Failed to set data for 'Top'"));
}

TEST(WindowSettings, ABrokenFileIsSetAsideWithABox) {
    // xyz is no hex number, so the file cannot be read; the window keeps its design position and
    // shows one box whose text names the set-aside file.
    WriteStore("REGEDIT4\n" + KeyLine + "\"Top\"=dword:xyz\n");
    TWindow W;
    const QStringList Texts = ErrorTexts(W);
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("registry-broken-"))) << Texts[0].toStdString();
    EXPECT_EQ(W.Window->pos(), QPoint(182, 108));
}

} // namespace
} // namespace brevitor::testing
