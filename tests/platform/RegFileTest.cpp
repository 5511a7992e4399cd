// The registry-export text format: hand-written files, the round trip of every value type,
// and files that must be refused rather than half read.
#include "RegFile.h"
#include "RegistryStore.h"

#include <gtest/gtest.h>

using namespace brevitor::platform;

namespace {

// Each int is narrowed to char, so 0 to 255 become raw bytes. Appending one char at a time keeps
// embedded zero bytes, which a string literal built through a C string would cut off.
std::string Bytes(std::initializer_list<int> List) {
    std::string Out;
    for (int B : List)
        Out += static_cast<char>(B);
    return Out;
}

// Looks up the key, then the value in it. Returns nullptr when either is missing, so callers can
// check with ASSERT_NE before dereferencing.
const TRegFileValue *Find(const TRegHive &Hive, std::string_view Key, std::string_view Name) {
    const TRegFileKey *K = Hive.FindKey(Key);
    return K ? TRegHive::FindValue(*K, Name) : nullptr;
}

} // namespace

TEST(RegFile, ReadsAHandWrittenFile) {
    // A byte-order mark, CRLF line ends, comments, blank lines, blanks around "=", a wrapped
    // hex list, names in another case than the program's, and a key given twice.
    const std::string Text = "\xEF\xBB\xBF"
                             "; my settings\r\n"
                             "REGEDIT4\r\n"
                             "\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main]\r\n"
                             "  ; written by hand\r\n"
                             "\"top\" = dword:6C\r\n"
                             "\"Path\"=\"C:\\\\web \\\"new\\\"\"\r\n"
                             "\"Raw\"=\"C:\\temp\"\r\n"
                             "@=\"default\"\r\n"
                             "\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                             "\"Blob\"=hex:01,02,\\\r\n"
                             "  ff,\\\r\n"
                             "  0A\r\n"
                             "\"Env\"=hex(2):25,54,4d,50,25,00\r\n"
                             "\"List\"=hex(7):61,00,62,00,00\r\n"
                             "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
                             "\"BE\"=hex(5):00,00,00,01\r\n"
                             "\"Empty\"=hex:\r\n"
                             "[hkey_current_user\\software\\haldrek\\brevitor\\1.0us\\main]\r\n"
                             "\"Left\"=dword:ffffff38";
    TRegHive Hive;
    TRegParseError Error;
    // ASSERT stops the test on a failed parse and prints the reported line and message, since
    // nothing below can be checked without a hive.
    ASSERT_TRUE(ParseRegFile(Text, Hive, Error)) << Error.Line << ": " << Error.Message;

    const std::string Main = "HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main";
    const std::string Other = "HKEY_CURRENT_USER\\Software\\Other";
    struct Case {
        std::string Key, Name;
        std::uint32_t Type;
        std::string Data;
    };
    const Case Cases[] = {
        {Main, "TOP", RegDword, Bytes({0x6c, 0, 0, 0})},
        {Main, "Left", RegDword, Bytes({0x38, 0xff, 0xff, 0xff})},
        {Main, "Path", RegSz, std::string("C:\\web \"new\"\0", 13)},
        {Main, "Raw", RegSz, std::string("C:\\temp\0", 8)},
        {Main, "", RegSz, std::string("default\0", 8)},
        {Other, "Blob", RegBinary, Bytes({1, 2, 0xff, 0x0a})},
        {Other, "Env", RegExpandSz, std::string("%TMP%\0", 6)},
        {Other, "List", RegMultiSz, std::string("a\0b\0\0", 5)},
        {Other, "Big", RegQword, Bytes({1, 0, 0, 0, 0, 0, 0, 0x80})},
        {Other, "BE", RegDwordBigEndian, Bytes({0, 0, 0, 1})},
        {Other, "Empty", RegBinary, ""},
    };
    for (const auto &C : Cases) {
        const TRegFileValue *V = Find(Hive, C.Key, C.Name);
        ASSERT_NE(V, nullptr) << C.Name;
        EXPECT_EQ(V->Type, C.Type) << C.Name;
        EXPECT_EQ(V->Data, C.Data) << C.Name;
    }
    // The levels above a written key exist; the name keeps the spelling it was first given.
    EXPECT_TRUE(Hive.HasKey("HKEY_CURRENT_USER\\Software\\Haldrek"));
    EXPECT_EQ(Find(Hive, Main, "top")->Name, "top");
    // Five values: top, Path, Raw, @ and Left. The lowercase repeat of the Main key adds its value
    // to the same key instead of making a second one.
    EXPECT_EQ(Hive.FindKey(Main)->Values.size(), 5u);
}

TEST(RegFile, EveryTypeSurvivesAWriteAndARead) {
    std::string Long;
    // 300 bytes of I*7, cut to char, make a binary value far longer than one line as
    // comma-separated hex, so the writer has to wrap it.
    for (int I = 0; I < 300; ++I)
        Long += static_cast<char>(I * 7);
    // The reader must give back every name, type and data byte for byte. That holds even for
    // shapes with no plain text form: a one-byte dword, text without a closing zero or with line
    // breaks, and an unnamed type number such as 0x1234.
    const TRegFileValue Values[] = {
        {"Text", RegSz, std::string("a \"quoted\" C:\\path\0", 20)},
        {"Two lines", RegSz, std::string("one\r\ntwo\0", 10)}, // cannot be a quoted text
        {"No zero", RegSz, "abc"},                             // neither
        {"Env", RegExpandSz, std::string("%HOME%\\x\0", 9)},
        {"Bin", RegBinary, Long},
        {"Empty", RegBinary, ""},
        {"Number", RegDword, Bytes({0x78, 0x56, 0x34, 0x12})},
        {"Short dword", RegDword, Bytes({7})},
        {"BE", RegDwordBigEndian, Bytes({0x12, 0x34, 0x56, 0x78})},
        {"Multi", RegMultiSz, std::string("one\0two\0\0", 9)},
        {"Q", RegQword, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"None", RegNone, Bytes({0})},
        {"Odd type", 0x1234, "xyz"},
        {"Name with \\ and \"", RegSz, std::string("\0", 1)},
        {"", RegSz, std::string("default\0", 8)},
    };
    TRegHive Hive;
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Test";
    for (const auto &V : Values)
        Hive.SetValue(Key, V.Name, V.Type, V.Data);
    Hive.AddKey("HKEY_CURRENT_USER\\Software\\Test\\Empty subkey");

    std::string Text = FormatRegFile(Hive);
    TRegHive Back;
    TRegParseError Error;
    ASSERT_TRUE(ParseRegFile(Text, Back, Error)) << Error.Line << ": " << Error.Message << "\n" << Text;
    const TRegFileKey *K = Back.FindKey(Key);
    ASSERT_NE(K, nullptr);
    // Equal counts show that no value was dropped, and that the empty name and the name with a
    // backslash and quote were not merged with another.
    ASSERT_EQ(K->Values.size(), std::size(Values));
    for (std::size_t I = 0; I < std::size(Values); ++I) {
        EXPECT_EQ(K->Values[I].Name, Values[I].Name); // written in the order they were set
        EXPECT_EQ(K->Values[I].Type, Values[I].Type) << Values[I].Name;
        EXPECT_EQ(K->Values[I].Data, Values[I].Data) << Values[I].Name;
    }
    EXPECT_TRUE(Back.HasKey("HKEY_CURRENT_USER\\Software\\Test\\Empty subkey"));
    // Each line is measured from Start up to its own newline. The writer's text ends in a newline,
    // as the next test's expected output shows.
    for (std::size_t Start = 0, End; Start < Text.size(); Start = End + 1) {
        End = Text.find('\n', Start);
        EXPECT_LE(End - Start, 80u) << "long lines are wrapped";
    }
}

TEST(RegFile, WritesTheFormsAPersonReads) {
    TRegHive Hive;
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main";
    Hive.SetValue(Key, "Top", RegDword, Bytes({0x6c, 0, 0, 0}));
    Hive.SetValue(Key, "Name", RegSz, std::string("x\\y\0", 4));
    Hive.SetValue(Key, "Bin", RegBinary, Bytes({0xab, 1}));
    Hive.SetValue(Key, "Env", RegExpandSz, std::string("a\0", 2));
    // The empty name is written as @. The Main key and its values appear in the order they were
    // set. The dword is written as eight lowercase hex digits, and a zero-terminated text as a
    // quoted string with its backslash doubled. REG_EXPAND_SZ stays in hex(2) form.
    Hive.SetValue("HKEY_CURRENT_USER\\Software\\Zed", "", RegSz, std::string("d\0", 2));
    // Only keys with values or without subkeys are written; the levels above come by themselves.
    EXPECT_EQ(FormatRegFile(Hive), "REGEDIT4\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\Haldrek\\Brevitor\\1.0us\\Main]\n"
                                   "\"Top\"=dword:0000006c\n"
                                   "\"Name\"=\"x\\\\y\"\n"
                                   "\"Bin\"=hex:ab,01\n"
                                   "\"Env\"=hex(2):61,00\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\Zed]\n"
                                   "@=\"d\"\n");
}

TEST(RegFile, RefusesWhatItCannotReadWhole) {
    struct Case {
        const char *Text;
        int Line;
    };
    const Case Cases[] = {
        {"", 1},
        {"Windows Registry Editor Version 5.00\n", 1},
        {"[HKEY_CURRENT_USER\\A]\n", 1},
        {"REGEDIT4\n\"x\"=dword:1\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\\\A]\n", 2},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=-\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:123456789\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:12g4\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,zz\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:1,,2\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(2:01\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"open\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\" b\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x=1\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\" 1\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nx=1\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n", 3},
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=hex:01,\\\r\n  02,\\\r\n  q\r\n\"y\"=1\r\n", 4},
    };
    // A fresh hive per case keeps a half-read earlier case from affecting the next. Every refusal
    // must also carry a non-empty message.
    for (const auto &C : Cases) {
        TRegHive Hive;
        TRegParseError Error;
        EXPECT_FALSE(ParseRegFile(C.Text, Hive, Error)) << C.Text;
        EXPECT_EQ(Error.Line, C.Line) << C.Text;
        EXPECT_FALSE(Error.Message.empty());
    }
}
