// Restoring and saving the window's position and eight option boxes, against settings files
// written by hand the way a person or an older start would leave them.
#include "MainSettings.h"
#include "RegFile.h"
#include "TempConfig.h"

#include <optional>
#include <vector>

using namespace brevitor;
using namespace brevitor::platform;

namespace {

// The section header, in the REGEDIT4 text format, of the key holding the ten window values.
const std::string KeyLine = "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main]\n";

// Every value differs from the design state: a restore that skips one shows.
const std::string AllTen = "\"Top\"=dword:0000000a\n"
                           "\"Left\"=dword:ffffff38\n"
                           "\"AllRet\"=dword:00000001\n"
                           "\"Ret\"=dword:00000000\n"
                           "\"Space\"=dword:00000000\n"
                           "\"Quo\"=dword:00000007\n"
                           "\"Simple\"=dword:00000000\n"
                           "\"Block\"=dword:00000001\n"
                           "\"Center\"=dword:00000000\n"
                           "\"Webbot\"=dword:00000000\n";

// A default-built TMainSettings is the window's design state, the starting point and the fallback
// for every value not restored.
const TMainSettings Design;
// AllTen read field by field: the stored 7 for Quo comes back as true and ffffff38 as -200.
const TMainSettings FromAllTen{10, -200, true, false, false, true, false, true, false, false};

// AllTen with the line of one value replaced (or removed, when Line is empty).
std::string AllTenWith(const std::string &Name, const std::string &Line) {
    // Walks AllTen line by line; each line ends in a newline, so the search always finds one, and
    // a line is swapped when it starts with the quoted name and an equals sign.
    std::string Out;
    std::size_t Start = 0;
    while (Start < AllTen.size()) {
        std::size_t End = AllTen.find('\n', Start) + 1;
        std::string Current = AllTen.substr(Start, End - Start);
        Out += Current.rfind("\"" + Name + "\"=", 0) == 0 ? (Line.empty() ? "" : Line + "\n") : Current;
        Start = End;
    }
    return Out;
}

// Works on a copy: returns the settings after Change has edited them.
TMainSettings With(TMainSettings S, auto Change) {
    Change(S);
    return S;
}

class MainSettingsTest : public TempConfigTest {
protected:
    std::vector<std::string> Messages;
    // Each reported message is appended to Messages; the callback holds this, so it is valid only
    // while the fixture lives.
    TSettingsErrorReport Report() {
        return [this](const std::string &M) { Messages.push_back(M); };
    }
    TRegHive StoreHive() {
        TRegHive Hive;
        TRegParseError Error;
        // A saved file that does not parse fails the test with the parser's message.
        EXPECT_TRUE(ParseRegFile(ReadText(StoreFile()), Hive, Error)) << Error.Message;
        return Hive;
    }
};

} // namespace

TEST_F(MainSettingsTest, RestoreReadsInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        const char *Title;
        std::optional<std::string> File; // nullopt: no settings file at all
        // Failed once the key exists but a value cannot be used; in these cases four bytes of the
        // wrong type (a three-digit string counting its ending zero, binary, big-endian) give the
        // type message, while five bytes give the read message.
        TSettingsRestore Result;
        std::string Message; // empty: none
        TMainSettings Expected;
    };
    // Values are read Top first; at the first failure the restore stops with its message, so
    // values before it keep what was read and the rest keep the design state, as in the Block case
    // where Block, Center and Webbot stay at design.
    const Case Cases[] = {
        {"no file", std::nullopt, TSettingsRestore::FirstStart, "", Design},
        {"other keys only", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Haldrek]\n\"x\"=dword:1\n",
         TSettingsRestore::FirstStart, "", Design},
        {"empty key", "REGEDIT4\n" + KeyLine, TSettingsRestore::Failed, "Failed to get data for 'Top'", Design},
        {"all ten", "REGEDIT4\n" + KeyLine + AllTen, TSettingsRestore::Restored, "", FromAllTen},
        {"names in another case",
         "REGEDIT4\n[hkey_current_user\\software\\haldrek\\brevitor\\1.0US\\main]\n" +
             AllTenWith("Top", "\"TOP\"=dword:0000000a"),
         TSettingsRestore::Restored, "", FromAllTen},
        {"Top as three digits", "REGEDIT4\n" + KeyLine + AllTenWith("Top", "\"Top\"=\"123\""), TSettingsRestore::Failed,
         "Invalid data type for 'Top'", Design},
        {"Top as four digits", "REGEDIT4\n" + KeyLine + AllTenWith("Top", "\"Top\"=\"1234\""), TSettingsRestore::Failed,
         "Failed to get data for 'Top'", Design},
        {"Left missing", "REGEDIT4\n" + KeyLine + AllTenWith("Left", ""), TSettingsRestore::Failed,
         "Failed to get data for 'Left'", With(Design, [](auto &S) { S.Top = 10; })},
        {"Block as four binary bytes", "REGEDIT4\n" + KeyLine + AllTenWith("Block", "\"Block\"=hex:01,00,00,00"),
         TSettingsRestore::Failed, "Invalid data type for 'Block'",
         With(FromAllTen, [](auto &S) { S.Block = false, S.Center = true, S.Webbot = true; })},
        {"Center big-endian", "REGEDIT4\n" + KeyLine + AllTenWith("Center", "\"Center\"=hex(5):00,00,00,01"),
         TSettingsRestore::Failed, "Invalid data type for 'Center'",
         With(FromAllTen, [](auto &S) { S.Center = true, S.Webbot = true; })},
        {"Webbot dword of five bytes",
         "REGEDIT4\n" + KeyLine + AllTenWith("Webbot", "\"Webbot\"=hex(4):00,00,00,00,00"), TSettingsRestore::Failed,
         "Failed to get data for 'Webbot'", With(FromAllTen, [](auto &S) { S.Webbot = true; })},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Title);
        // Each case starts with no settings folder and a fresh design-state TMainSettings.
        std::filesystem::remove_all(Dir / "brevitor");
        if (C.File)
            WriteStoreFile(*C.File);
        Messages.clear();
        TMainSettings Settings;
        EXPECT_EQ(RestoreSettings(Settings, Report()), C.Result);
        EXPECT_EQ(Settings, C.Expected);
        EXPECT_EQ(Messages, C.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{C.Message});
        // The file is compared byte for byte, and with no file none may appear.
        if (C.File) {
            EXPECT_EQ(ReadText(StoreFile()), *C.File) << "a restore never writes";
        } else {
            EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "a restore never writes";
        }
    }
}

TEST_F(MainSettingsTest, SaveWritesTenDwordsInOrderAndKeepsTheRest) {
    // The key starts with a foreign string value, a Top of the wrong type and a subkey, all of
    // which a save must respect.
    WriteStoreFile("REGEDIT4\n" + KeyLine + "\"Extra\"=\"mine\"\n\"Top\"=\"123\"\n" +
                   "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main\\Sub]\n\"Deep\"=hex:01\n");
    TMainSettings Settings = FromAllTen;
    EXPECT_TRUE(SaveSettings(Settings, Report()));
    EXPECT_TRUE(Messages.empty());

    TRegHive Hive = StoreHive();
    const TRegFileKey *Key = Hive.FindKey("HKEY_CURRENT_USER\\" + std::string(SettingsKey));
    ASSERT_NE(Key, nullptr);
    std::vector<std::string> Names;
    for (const auto &V : Key->Values) {
        Names.push_back(V.Name);
        // Only the foreign value keeps its string type; the ten are dwords.
        EXPECT_EQ(V.Type, V.Name == "Extra" ? std::uint32_t(RegSz) : std::uint32_t(RegDword)) << V.Name;
    }
    // "Top" replaced the text where it stood; the values new to the key follow in their order.
    EXPECT_EQ(Names, (std::vector<std::string>{"Extra", "Top", "Left", "AllRet", "Ret", "Space", "Quo", "Simple",
                                               "Block", "Center", "Webbot"}));
    EXPECT_EQ(TRegHive::FindValue(*Key, "Extra")->Data, std::string("mine\0", 5));
    // Dwords are stored little-endian: 1 as 01 00 00 00, and Left's -200 as 38 ff ff ff.
    EXPECT_EQ(TRegHive::FindValue(*Key, "Quo")->Data, std::string("\1\0\0\0", 4)) << "a flag is written as 1";
    EXPECT_EQ(TRegHive::FindValue(*Key, "Ret")->Data, std::string("\0\0\0\0", 4));
    EXPECT_EQ(TRegHive::FindValue(*Key, "Left")->Data, std::string("\x38\xff\xff\xff", 4));
    EXPECT_TRUE(Hive.HasKey("HKEY_CURRENT_USER\\" + std::string(SettingsKey) + "\\Sub"));

    TMainSettings Back;
    // Reading the saved file back gives the same ten values.
    EXPECT_EQ(RestoreSettings(Back, Report()), TSettingsRestore::Restored);
    EXPECT_EQ(Back, FromAllTen);
}

TEST_F(MainSettingsTest, AStoredSevenComesBackAsOne) {
    WriteStoreFile("REGEDIT4\n" + KeyLine + AllTen);
    TMainSettings Settings;
    ASSERT_EQ(RestoreSettings(Settings, Report()), TSettingsRestore::Restored);
    EXPECT_TRUE(Settings.Quo);
    ASSERT_TRUE(SaveSettings(Settings, Report()));
    // Saving writes the flag back as 1, not the 7 that was read.
    EXPECT_NE(ReadText(StoreFile()).find("\"Quo\"=dword:00000001\n"), std::string::npos);
}

TEST_F(MainSettingsTest, AStartAfterAFailedRestoreRestoresCleanly) {
    WriteStoreFile("REGEDIT4\n" + KeyLine + AllTenWith("Top", "\"Top\"=\"123\""));
    TMainSettings Settings; // the window's design state
    // The failed restore leaves the design state, then the save replaces the bad Top, so the next
    // start reads all ten.
    EXPECT_EQ(RestoreSettings(Settings, Report()), TSettingsRestore::Failed);
    Settings.Left = -5; // the user moves the window
    EXPECT_TRUE(SaveSettings(Settings, Report()));
    // Only the restore reported; the save added nothing.
    ASSERT_EQ(Messages, std::vector<std::string>{"Invalid data type for 'Top'"});

    Messages.clear();
    TMainSettings Next;
    EXPECT_EQ(RestoreSettings(Next, Report()), TSettingsRestore::Restored);
    EXPECT_EQ(Next, Settings);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MainSettingsTest, FirstStartThenSaveCreatesTheKey) {
    TMainSettings Settings;
    EXPECT_EQ(RestoreSettings(Settings, Report()), TSettingsRestore::FirstStart);
    EXPECT_TRUE(SaveSettings(Settings, Report()));
    // A new file gets the header, a blank line, the key and the ten design values in the fixed
    // order.
    EXPECT_EQ(ReadText(StoreFile()), "REGEDIT4\n\n" + KeyLine +
                                         "\"Top\"=dword:0000006c\n"
                                         "\"Left\"=dword:000000b6\n"
                                         "\"AllRet\"=dword:00000000\n"
                                         "\"Ret\"=dword:00000001\n"
                                         "\"Space\"=dword:00000001\n"
                                         "\"Quo\"=dword:00000001\n"
                                         "\"Simple\"=dword:00000001\n"
                                         "\"Block\"=dword:00000000\n"
                                         "\"Center\"=dword:00000001\n"
                                         "\"Webbot\"=dword:00000001\n");
    EXPECT_TRUE(Messages.empty());
}

namespace {

// A store that refuses the n-th write and records the others.
class TRefusingStore : public TRegistryStore {
public:
    explicit TRefusingStore(int RefuseAt) : FRefuseAt(RefuseAt) {}
    void SetRootKey(TRegRoot Root) override { Roots.push_back(Root); }
    bool KeyExists(std::string_view) override { return false; }
    bool OpenKey(std::string_view Path, bool CanCreate) override {
        Opened.emplace_back(Path, CanCreate);
        return true;
    }
    TRegQuery QueryValue(std::string_view, void *, std::uint32_t) override { return {}; }
    bool SetValue(std::string_view Name, std::uint32_t Type, const void *, std::uint32_t Size) override {
        // The count is compared before it is raised, so FRefuseAt 0 refuses the very first write.
        if (FWrites++ == FRefuseAt)
            return false;
        Written.emplace_back(Name);
        EXPECT_EQ(Type, RegDword);
        EXPECT_EQ(Size, 4u);
        return true;
    }
    void CloseKey() override { ++Closed; }

    std::vector<TRegRoot> Roots;
    std::vector<std::pair<std::string, bool>> Opened;
    std::vector<std::string> Written;
    int Closed = 0;

private:
    int FRefuseAt;
    int FWrites = 0;
};

} // namespace

TEST_F(MainSettingsTest, TheFirstRefusedWriteEndsTheSave) {
    const std::vector<std::string> Order = {"Top", "Left",   "AllRet", "Ret",    "Space",
                                            "Quo", "Simple", "Block",  "Center", "Webbot"};
    // N counts the writes that succeed before the refused one; N of 10 refuses none.
    for (int N = 0; N <= 10; ++N) {
        SCOPED_TRACE(N);
        TRefusingStore Store(N);
        Messages.clear();
        EXPECT_EQ(SaveSettings(Store, Design, Report()), N == 10);
        // However the save ends, the root is set once, the key opened once with creation allowed,
        // and closed once.
        EXPECT_EQ(Store.Roots, std::vector<TRegRoot>{TRegRoot::CurrentUser});
        EXPECT_EQ(Store.Opened, (std::vector<std::pair<std::string, bool>>{{SettingsKey, true}}));
        // Only the values before the refused one were written, and the message names the refused
        // value.
        EXPECT_EQ(Store.Written, std::vector<std::string>(Order.begin(), Order.begin() + N));
        EXPECT_EQ(Messages, N == 10 ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Failed to set data for '" + Order[N] + "'"});
        EXPECT_EQ(Store.Closed, 1);
    }
}

TEST_F(MainSettingsTest, AStoreThatCannotBeWrittenRefusesTheFirstValue) {
    std::filesystem::create_directories(Dir);
    // A plain file stands where the store's folder belongs, so the first value cannot be written.
    std::ofstream(Dir / "brevitor") << "a file where the folder should be";
    EXPECT_FALSE(SaveSettings(Design, Report()));
    EXPECT_EQ(Messages, std::vector<std::string>{"Failed to set data for 'Top'"});
}

TEST_F(MainSettingsTest, ABrokenFileIsReportedAndTheStartIsAFirstStart) {
    // A dword with no digits makes the file unparseable.
    WriteStoreFile("REGEDIT4\n" + KeyLine + "\"Top\"=dword:\n");
    TMainSettings Settings;
    // An unparseable file reads as a first start with design values, though unlike a missing file
    // it is reported.
    EXPECT_EQ(RestoreSettings(Settings, Report()), TSettingsRestore::FirstStart);
    EXPECT_EQ(Settings, Design);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("registry-broken-"), std::string::npos) << Messages[0];
    // Saving afterwards reports nothing new and leaves a readable file, so the next restore
    // succeeds.
    EXPECT_TRUE(SaveSettings(Settings, Report()));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(RestoreSettings(Settings, Report()), TSettingsRestore::Restored);
}
