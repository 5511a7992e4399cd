// The file-backed user registry: what a write leaves on disk, what a read reports, other keys
// kept, a broken file set aside, and two processes saving at once.
#include "FileRegistryStore.h"
#include "RegFile.h"
#include "TempConfig.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace brevitor::platform;
namespace fs = std::filesystem;

namespace {

// The fixture is built on TempConfigTest, which supplies Dir, StoreFile, ReadText and
// WriteStoreFile. Each Store() call builds a new store whose messages land in Reports, so a test
// can check that nothing, or exactly one thing, was reported.
class FileRegistryStoreTest : public TempConfigTest {
protected:
    std::unique_ptr<TRegistryStore> Store() {
        return CreateUserRegistryStore([this](const std::string &M) { Reports.push_back(M); });
    }

    // Reads the store file as it lies on disk and parses it. If the file does not parse, the test
    // fails with the parser's message.
    TRegHive ParseStoreFile() {
        TRegHive Hive;
        TRegParseError Error;
        EXPECT_TRUE(ParseRegFile(ReadText(StoreFile()), Hive, Error)) << Error.Message;
        return Hive;
    }

    std::vector<std::string> Reports;
};

// Turns each int into one byte, so 0xff stays a single byte. For example, Bytes({5, 0, 0, 0}) is
// the little-endian dword 5 expected below.
std::string Bytes(std::initializer_list<int> List) {
    std::string Out;
    for (int B : List)
        Out += static_cast<char>(B);
    return Out;
}

} // namespace

// With a relative XDG_CONFIG_HOME the path falls back to HOME/.config/brevitor/registry.reg.
TEST_F(FileRegistryStoreTest, TheFileLiesInTheConfigFolder) {
    EXPECT_EQ(TFileRegistryStore::DefaultFileName(), StoreFile().string());
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    ::setenv("HOME", Dir.c_str(), 1);
    EXPECT_EQ(TFileRegistryStore::DefaultFileName(), (Dir / ".config/brevitor/registry.reg").string());
}

// Each value is written by one store and read back by another through a 4-byte buffer. Data of up
// to 4 bytes comes back Ok with its bytes. Longer data gives MoreData but still reports its full
// size. For example, "Sz4" is 5 bytes with its zero and overflows, while "Sz3" is exactly 4 and
// fits.
TEST_F(FileRegistryStoreTest, EveryTypeKeepsItsDataAndSize) {
    struct Case {
        const char *Name;
        std::uint32_t Type;
        std::string Data;
    };
    // Sizes as the ANSI functions report them: strings with their closing zero.
    const Case Cases[] = {
        {"Sz3", RegSz, std::string("123\0", 4)},
        {"Sz4", RegSz, std::string("1234\0", 5)},
        {"Expand", RegExpandSz, std::string("%A%\0", 4)},
        {"Binary4", RegBinary, Bytes({1, 2, 3, 4})},
        {"Binary5", RegBinary, Bytes({1, 2, 3, 4, 5})},
        {"Empty", RegBinary, ""},
        {"Dword", RegDword, Bytes({0xff, 0xff, 0xff, 0xff})},
        {"BigEndian", RegDwordBigEndian, Bytes({0, 0, 0, 7})},
        {"Multi", RegMultiSz, std::string("a\0b\0\0", 5)},
        {"Qword", RegQword, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
    };
    {
        // The braces destroy the writing store before the reading one is created.
        auto Reg = Store();
        ASSERT_TRUE(Reg->OpenKey("Software\\Test", true));
        for (const auto &C : Cases)
            ASSERT_TRUE(Reg->SetValue(C.Name, C.Type, C.Data.data(), static_cast<std::uint32_t>(C.Data.size())));
    }
    auto Reg = Store(); // a second object reads what the first left in the file
    ASSERT_TRUE(Reg->OpenKey("Software\\Test", false));
    for (const auto &C : Cases) {
        // The 0xee filler is compared only in the Ok case.
        unsigned char Buffer[4] = {0xee, 0xee, 0xee, 0xee};
        TRegQuery Q = Reg->QueryValue(C.Name, Buffer, sizeof Buffer);
        EXPECT_EQ(Q.Type, C.Type) << C.Name;
        EXPECT_EQ(Q.Size, C.Data.size()) << C.Name;
        if (C.Data.size() <= 4) {
            EXPECT_EQ(Q.Status, TRegQueryStatus::Ok) << C.Name;
            EXPECT_EQ(std::string(reinterpret_cast<char *>(Buffer), C.Data.size()), C.Data) << C.Name;
        } else {
            EXPECT_EQ(Q.Status, TRegQueryStatus::MoreData) << C.Name;
        }
        std::string Full(C.Data.size(), '\0');
        Q = Reg->QueryValue(C.Name, Full.data(), static_cast<std::uint32_t>(Full.size()));
        EXPECT_EQ(Q.Status, TRegQueryStatus::Ok);
        EXPECT_EQ(Full, C.Data) << C.Name;
        // A null buffer of size 0 still reports the value's size.
        EXPECT_EQ(Reg->QueryValue(C.Name, nullptr, 0).Size, C.Data.size()) << C.Name;
    }
    EXPECT_EQ(Reg->QueryValue("Missing", nullptr, 0).Status, TRegQueryStatus::NotFound);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(FileRegistryStoreTest, IntegersAndBooleansAreDwords) {
    auto Reg = Store();
    ASSERT_TRUE(Reg->OpenKey("Software\\Test", true));
    // -200 is stored as the 32-bit two's complement: 0xffffffff − 199 = ffffff38. Booleans become
    // dword 1 and 0. The whole file is compared, so the header, the blank line and the \n endings
    // are fixed.
    ASSERT_TRUE(Reg->WriteInteger("Neg", -200));
    ASSERT_TRUE(Reg->WriteBool("Yes", true));
    ASSERT_TRUE(Reg->WriteBool("No", false));
    EXPECT_EQ(ReadText(StoreFile()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Test]\n"
                                     "\"Neg\"=dword:ffffff38\n\"Yes\"=dword:00000001\n\"No\"=dword:00000000\n");
}

TEST_F(FileRegistryStoreTest, KeysAreOpenedAndCreatedLevelByLevel) {
    auto Reg = Store();
    // Neither KeyExists nor a failed open may create the file, and SetValue fails while no key is
    // open.
    EXPECT_FALSE(Reg->KeyExists("Software\\A"));
    EXPECT_FALSE(Reg->OpenKey("Software\\A\\B", false));
    EXPECT_FALSE(fs::exists(StoreFile())) << "testing and opening never write";
    EXPECT_FALSE(Reg->SetValue("x", RegDword, "\0\0\0\0", 4)) << "no key is open";

    ASSERT_TRUE(Reg->OpenKey("Software\\A\\B", true));
    Reg->CloseKey();
    EXPECT_TRUE(Reg->KeyExists("Software\\A"));
    // Key paths match regardless of case, and a leading backslash is accepted. An empty level
    // ("\\\\") is refused even with create.
    EXPECT_TRUE(Reg->KeyExists("\\software\\a\\b"));
    EXPECT_TRUE(Reg->OpenKey("SOFTWARE\\A\\B", false));
    EXPECT_FALSE(Reg->KeyExists("Software\\A\\B\\C"));
    EXPECT_FALSE(Reg->OpenKey("Software\\\\A", true));

    // The file holds only current-user keys, so under LocalMachine nothing is found and nothing
    // can be created.
    Reg->SetRootKey(TRegRoot::LocalMachine); // the file is the current user's only
    EXPECT_FALSE(Reg->KeyExists("Software\\A"));
    EXPECT_FALSE(Reg->OpenKey("Software\\A", true));
    EXPECT_TRUE(Reports.empty());
}

TEST_F(FileRegistryStoreTest, OtherKeysAndValuesAreKept) {
    // The starting file has CRLF endings, a comment, a nested key, another program's key and a
    // LOCAL_MACHINE section.
    const std::string Before = "REGEDIT4\r\n"
                               "; kept by hand\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main]\r\n"
                               "\"top\"=\"123\"\r\n"
                               "\"Colour\"=hex(2):25,41,25,00\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main\\Sub]\r\n"
                               "\"Deep\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Someone\\Else]\r\n"
                               "\"Name\"=\"value\"\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\X]\r\n"
                               "\"Y\"=dword:00000002\r\n";
    WriteStoreFile(Before);
    TRegHive Old;
    TRegParseError Error;
    ASSERT_TRUE(ParseRegFile(Before, Old, Error));
    {
        auto Reg = Store();
        ASSERT_TRUE(Reg->OpenKey("Software\\Haldrek\\Brevitor\\1.0us\\Main", true));
        // The existing "top" is replaced in place. It keeps its spelling and first position but
        // takes the dword type, while the new "Left" is appended third.
        ASSERT_TRUE(Reg->WriteInteger("Top", 5)); // replaces "top" whatever its type
        ASSERT_TRUE(Reg->WriteInteger("Left", 6));
    }
    TRegHive New = ParseStoreFile();
    const std::string Main = "HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main";
    const TRegFileKey *Key = New.FindKey(Main);
    ASSERT_NE(Key, nullptr);
    ASSERT_EQ(Key->Values.size(), 3u);
    EXPECT_EQ(Key->Values[0].Name, "top");
    EXPECT_EQ(Key->Values[0].Type, RegDword);
    EXPECT_EQ(Key->Values[0].Data, Bytes({5, 0, 0, 0}));
    EXPECT_EQ(Key->Values[2].Name, "Left");
    // Everything else is as it was, byte for byte.
    for (const TRegFileKey *K : Old.Keys()) {
        const TRegFileKey *N = New.FindKey(K->Path);
        ASSERT_NE(N, nullptr) << K->Path;
        for (const auto &V : K->Values) {
            if (V.Name == "top")
                continue;
            const TRegFileValue *W = TRegHive::FindValue(*N, V.Name);
            ASSERT_NE(W, nullptr) << V.Name;
            EXPECT_EQ(W->Type, V.Type) << V.Name;
            EXPECT_EQ(W->Data, V.Data) << V.Name;
        }
    }
    EXPECT_TRUE(Reports.empty());
}

TEST_F(FileRegistryStoreTest, AWriteReplacesTheFileWhole) {
    // The short "dword:1" line must parse, since the OpenKey without create below has to find key
    // A.
    WriteStoreFile("REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n");
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat Old;
    ASSERT_EQ(::stat(StoreFile().c_str(), &Old), 0);
    {
        auto Reg = Store();
        ASSERT_TRUE(Reg->OpenKey("A", false));
        ASSERT_TRUE(Reg->WriteInteger("y", 2));
    }
    struct stat New;
    ASSERT_EQ(::stat(StoreFile().c_str(), &New), 0);
    // A new inode shows a temporary file was renamed over the store. Mode 0640, set above, must
    // survive the rename. Only the store and its lock file may remain in the folder.
    EXPECT_NE(New.st_ino, Old.st_ino) << "written to a temporary and renamed over the file";
    EXPECT_EQ(New.st_mode & 0777, 0640u) << "the file keeps its permissions";
    std::vector<std::string> Names;
    for (const auto &Entry : fs::directory_iterator(StoreFile().parent_path()))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"})) << "no temporary is left";
}

TEST_F(FileRegistryStoreTest, ARefusedWriteFails) {
    // A file where the folder should be: nothing can be written, and nothing is reported as
    // written.
    fs::create_directories(Dir);
    // With a plain file in the folder's place, a create must fail, and the failed create must not
    // leave the key visible afterwards.
    std::ofstream(Dir / "brevitor") << "not a folder";
    auto Reg = Store();
    EXPECT_FALSE(Reg->OpenKey("Software\\A", true));
    EXPECT_FALSE(Reg->KeyExists("Software\\A"));
}

TEST_F(FileRegistryStoreTest, ABrokenFileIsKeptAsideAndAFreshStoreStarted) {
    const std::string Broken = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:nonsense\n";
    WriteStoreFile(Broken);
    {
        // Opening the broken file reports exactly once, and the key inside it counts as absent.
        auto Reg = Store();
        EXPECT_FALSE(Reg->KeyExists("Software\\A"));
        ASSERT_EQ(Reports.size(), 1u);
    }
    std::vector<fs::path> Aside;
    for (const auto &Entry : fs::directory_iterator(StoreFile().parent_path()))
        if (Entry.path().filename().string().rfind("registry-broken-", 0) == 0)
            Aside.push_back(Entry.path());
    ASSERT_EQ(Aside.size(), 1u);
    EXPECT_EQ(Aside[0].extension(), ".reg");
    EXPECT_EQ(ReadText(Aside[0]), Broken) << "kept unchanged";
    EXPECT_NE(Reports[0].find(Aside[0].string()), std::string::npos) << Reports[0];
    EXPECT_NE(Reports[0].find("line 3"), std::string::npos) << Reports[0];
    EXPECT_FALSE(fs::exists(StoreFile()));

    // A fresh store starts; a second broken file does not replace the first one set aside.
    {
        auto Reg = Store();
        // Writing to the fresh store creates a new file holding only key B.
        ASSERT_TRUE(Reg->OpenKey("Software\\B", true));
        ASSERT_TRUE(Reg->WriteInteger("y", 1));
        EXPECT_TRUE(ParseStoreFile().HasKey("HKEY_CURRENT_USER\\Software\\B"));
    }
    // A second broken file is met on the write path, by OpenKey with create.
    WriteStoreFile("garbage");
    {
        // The write path sets it aside too, and tells the user only once it has let go of the
        // lock: other programs' saves must not wait for the box to be read.
        bool LockFree = false;
        // The callback tries a non-blocking exclusive flock on the lock file. Success shows the
        // store released the lock before reporting.
        auto Reg = CreateUserRegistryStore([&](const std::string &M) {
            Reports.push_back(M);
            int Fd = ::open((StoreFile().string() + ".lock").c_str(), O_RDWR);
            LockFree = Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
            ::close(Fd);
        });
        ASSERT_TRUE(Reg->OpenKey("Software\\C", true));
        EXPECT_TRUE(LockFree);
    }
    // Both broken files are kept, the first one still unchanged. The new file has C but not B,
    // because B lived in the file that was set aside.
    ASSERT_EQ(Reports.size(), 2u);
    std::size_t Count = 0;
    for (const auto &Entry : fs::directory_iterator(StoreFile().parent_path()))
        Count += Entry.path().filename().string().rfind("registry-broken-", 0) == 0;
    EXPECT_EQ(Count, 2u);
    EXPECT_EQ(ReadText(Aside[0]), Broken);
    TRegHive Hive = ParseStoreFile();
    EXPECT_TRUE(Hive.HasKey("HKEY_CURRENT_USER\\Software\\C"));
    EXPECT_FALSE(Hive.HasKey("HKEY_CURRENT_USER\\Software\\B"));
}

// Two forked writers each save 60 values into a shared key and 60 into a key of their own. Every
// save must survive, so the parent expects 120 values in the shared key and 60 in each own key.
TEST_F(FileRegistryStoreTest, TwoProcessesSavingAtOnceLoseNothing) {
    constexpr int Writers = 2;
    constexpr int Values = 60;
    int Go[2];
    // The pipe is a start gate. Each child blocks in read until every write end is closed; read
    // then returns 0 at end of file. Reading a byte instead ends the child with status 3.
    ASSERT_EQ(::pipe(Go), 0);
    std::vector<pid_t> Children;
    for (int W = 0; W < Writers; ++W) {
        pid_t Pid = ::fork();
        ASSERT_GE(Pid, 0);
        if (Pid == 0) {
            ::close(Go[1]);
            // The child closes its inherited write end, since any open copy would keep read from
            // ever seeing end of file.
            char C;
            if (::read(Go[0], &C, 1) != 0) // wait until the parent lets all start together
                ::_exit(3);
            auto Reg = CreateUserRegistryStore({});
            bool Ok = true;
            // Ok is combined after each call, so a failure does not stop the later writes. _exit
            // ends the child without running the parent's test teardown.
            for (int I = 0; I < Values; ++I) {
                // Both write into one shared key and into a key of their own.
                Ok = Reg->OpenKey("Software\\Shared", true) &&
                     Reg->WriteInteger("W" + std::to_string(W) + "-" + std::to_string(I), I) && Ok;
                Ok = Reg->OpenKey("Software\\Own" + std::to_string(W), true) &&
                     Reg->WriteInteger("V" + std::to_string(I), I) && Ok;
            }
            ::_exit(Ok ? 0 : 1);
        }
        Children.push_back(Pid);
    }
    ::close(Go[0]);
    ::close(Go[1]); // end of file: go
    for (pid_t Pid : Children) {
        int Status = 0;
        // Each child must exit normally with status 0, meaning every OpenKey and WriteInteger it
        // made succeeded.
        ASSERT_EQ(::waitpid(Pid, &Status, 0), Pid);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    }
    TRegHive Hive = ParseStoreFile();
    const TRegFileKey *Shared = Hive.FindKey("HKEY_CURRENT_USER\\Software\\Shared");
    ASSERT_NE(Shared, nullptr);
    EXPECT_EQ(Shared->Values.size(), std::size_t(Writers * Values));
    for (int W = 0; W < Writers; ++W) {
        const TRegFileKey *Own = Hive.FindKey("HKEY_CURRENT_USER\\Software\\Own" + std::to_string(W));
        ASSERT_NE(Own, nullptr);
        EXPECT_EQ(Own->Values.size(), std::size_t(Values));
        for (int I = 0; I < Values; ++I) {
            const TRegFileValue *V = TRegHive::FindValue(*Shared, "W" + std::to_string(W) + "-" + std::to_string(I));
            ASSERT_NE(V, nullptr);
            EXPECT_EQ(V->Data, Bytes({I, 0, 0, 0}));
        }
    }
}
