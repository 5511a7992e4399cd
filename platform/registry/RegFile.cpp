/*
 * Converts between REGEDIT4 export text and TRegHive, an in-memory set of keys whose values are
 * raw bytes. ParseRegFile joins continued lines and checks the header. It then feeds key lines to
 * AddKey and value lines, decoded by ReadData, to SetValue. FormatRegFile walks Keys() and writes
 * strings, dwords and hex lists in forms the parser reads back. TRegHive keeps keys in a std::map
 * under a folded path, so lookups ignore ASCII case and iteration puts parents directly before
 * their subkeys, which FormatRegFile relies on.
 */
#include "RegFile.h"

#include "RegistryStore.h"

#include <cstdio>

namespace brevitor::platform {

namespace {

// Only ASCII A to Z are folded; other bytes, such as those of UTF-8 letters, must match exactly.
char FoldChar(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size())
        return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (FoldChar(A[I]) != FoldChar(B[I]))
            return false;
    return true;
}

std::string_view Trim(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t'))
        S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t'))
        S.remove_suffix(1);
    return S;
}

bool StartsWithNoCase(std::string_view S, std::string_view Prefix) {
    return S.size() >= Prefix.size() && SameName(S.substr(0, Prefix.size()), Prefix);
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    C = FoldChar(C);
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// Reads a quoted string at the start of S (which begins with the opening quote). Inside it a
// backslash escapes a backslash or a quote; any other backslash stands for itself, so a
// hand-written "C:\temp" keeps its meaning. Returns false when the closing quote is missing.
bool ReadQuoted(std::string_view &S, std::string &Out) {
    // On success S is moved past the closing quote, leaving the rest of the line to the caller; on
    // failure S is unchanged. Example: "a\"b"=1 yields a"b and leaves =1.
    Out.clear();
    std::size_t I = 1;
    while (I < S.size()) {
        char C = S[I];
        if (C == '"') {
            S.remove_prefix(I + 1);
            return true;
        }
        if (C == '\\' && I + 1 < S.size() && (S[I + 1] == '\\' || S[I + 1] == '"')) {
            Out += S[I + 1];
            I += 2;
            continue;
        }
        Out += C;
        ++I;
    }
    return false;
}

// Each item is one or two hex digits between commas, with blanks allowed: " 01, 2,ff," gives the
// bytes 01 02 ff. An empty list is empty data; a trailing comma is accepted only after an item, so
// "," or "01,,02" fails.
bool ReadHexList(std::string_view S, std::string &Out, std::string &Why) {
    Out.clear();
    S = Trim(S);
    if (S.empty())
        return true;
    std::size_t Start = 0;
    while (true) {
        std::size_t Comma = S.find(',', Start);
        std::string_view Item = Trim(S.substr(Start, Comma == std::string_view::npos ? S.npos : Comma - Start));
        bool Last = Comma == std::string_view::npos;
        if (Item.empty() && Last && Start != 0)
            return true; // a trailing comma
        if (Item.empty() || Item.size() > 2 || HexDigit(Item[0]) < 0 || (Item.size() == 2 && HexDigit(Item[1]) < 0)) {
            Why = "\"" + std::string(Item) + "\" is not a hexadecimal byte";
            return false;
        }
        int Byte = HexDigit(Item[0]);
        if (Item.size() == 2)
            Byte = Byte * 16 + HexDigit(Item[1]);
        Out += static_cast<char>(Byte);
        if (Last)
            return true;
        Start = Comma + 1;
    }
}

bool ReadHexNumber(std::string_view S, std::uint32_t &Value) {
    // At most eight digits, so ffffffff is the largest value and the multiplication cannot
    // overflow.
    if (S.empty() || S.size() > 8)
        return false;
    Value = 0;
    for (char C : S) {
        int D = HexDigit(C);
        if (D < 0)
            return false;
        Value = Value * 16 + static_cast<std::uint32_t>(D);
    }
    return true;
}

// The data part of a value line, after the equals sign.
bool ReadData(std::string_view S, std::uint32_t &Type, std::string &Data, std::string &Why) {
    S = Trim(S);
    if (!S.empty() && S.front() == '"') {
        std::string Text;
        if (!ReadQuoted(S, Text)) {
            Why = "the text has no closing quote";
            return false;
        }
        if (!Trim(S).empty()) {
            Why = "unexpected characters after the text";
            return false;
        }
        Type = RegSz;
        // The closing zero is added back: "abc" becomes 4 bytes, as the ANSI query reports it.
        Data = Text + '\0';
        return true;
    }
    if (StartsWithNoCase(S, "dword:")) {
        std::uint32_t Value;
        if (!ReadHexNumber(Trim(S.substr(6)), Value)) {
            Why = "a dword needs one to eight hexadecimal digits";
            return false;
        }
        Type = RegDword;
        // Little-endian: dword:0000006c gives the bytes 6c 00 00 00.
        Data.assign({static_cast<char>(Value & 0xff), static_cast<char>((Value >> 8) & 0xff),
                     static_cast<char>((Value >> 16) & 0xff), static_cast<char>((Value >> 24) & 0xff)});
        return true;
    }
    if (StartsWithNoCase(S, "hex:")) {
        Type = RegBinary;
        return ReadHexList(S.substr(4), Data, Why);
    }
    if (StartsWithNoCase(S, "hex(")) {
        std::size_t Close = S.find(')');
        // The type is hex as well, so hex(b): is type 11; Close + 1 >= size rejects a line with no
        // room for the colon.
        if (Close == std::string_view::npos || Close + 1 >= S.size() || S[Close + 1] != ':' ||
            !ReadHexNumber(S.substr(4, Close - 4), Type)) {
            Why = "a typed value needs the form hex(type):bytes";
            return false;
        }
        return ReadHexList(S.substr(Close + 2), Data, Why);
    }
    if (S == "-")
        Why = "value deletions are not kept in this file";
    else
        Why = "unknown kind of value";
    return false;
}

std::string Quote(std::string_view S) {
    std::string Out = "\"";
    for (char C : S) {
        if (C == '\\' || C == '"')
            Out += '\\';
        Out += C;
    }
    Out += '"';
    return Out;
}

// A string value is written as text when the text form gives back exactly the same bytes.
bool FitsQuoted(const std::string &Data) {
    // The parser appends exactly one zero and splits lines at line feeds, so only data ending in a
    // single zero with no zero, CR or LF before it comes back identical; "ab" without its zero
    // goes out as hex(1).
    if (Data.empty() || Data.back() != '\0')
        return false;
    for (std::size_t I = 0; I + 1 < Data.size(); ++I)
        if (Data[I] == '\0' || Data[I] == '\r' || Data[I] == '\n')
            return false;
    return true;
}

// LineStart begins at the value's name, so the name counts toward the width of the first line; the
// parser rejoins wrapped pieces and trims the indent.
void AppendHexList(std::string &Out, std::size_t LineStart, const std::string &Data) {
    static const char Digits[] = "0123456789abcdef";
    for (std::size_t I = 0; I < Data.size(); ++I) {
        auto Byte = static_cast<unsigned char>(Data[I]);
        Out += Digits[Byte >> 4];
        Out += Digits[Byte & 15];
        if (I + 1 < Data.size()) {
            Out += ',';
            // Long lists are wrapped as the registry editor wraps them: a backslash ends the
            // line and the list goes on, indented by two blanks.
            if (Out.size() - LineStart >= 76) {
                Out += "\\\n  ";
                // Set two back so the two-blank indent counts toward the next line's width.
                LineStart = Out.size() - 2;
            }
        }
    }
}

} // namespace

// In plain bytes "a-b" would sort between "a" and "a\b", since '-' lies below the backslash; with
// the separator folded to \x01, "a\b" comes right after "a".
std::string TRegHive::Fold(std::string_view Path) {
    std::string Out;
    Out.reserve(Path.size());
    for (char C : Path)
        Out += C == '\\' ? '\x01' : FoldChar(C);
    return Out;
}

const TRegFileKey *TRegHive::FindKey(std::string_view Path) const {
    auto It = FKeys.find(Fold(Path));
    return It == FKeys.end() ? nullptr : &It->second;
}

TRegFileKey &TRegHive::AddKey(std::string_view Path) {
    // For "HKEY_CURRENT_USER\Software\X" this adds "HKEY_CURRENT_USER", then
    // "HKEY_CURRENT_USER\Software", then the key itself. An empty Path marks an entry that
    // operator[] has just created, so an existing key keeps its first spelling.
    for (std::size_t Sep = Path.find('\\'); Sep != std::string_view::npos; Sep = Path.find('\\', Sep + 1)) {
        std::string_view Parent = Path.substr(0, Sep);
        auto &Key = FKeys[Fold(Parent)];
        if (Key.Path.empty())
            Key.Path = Parent;
    }
    auto &Key = FKeys[Fold(Path)];
    if (Key.Path.empty())
        Key.Path = Path;
    return Key;
}

const TRegFileValue *TRegHive::FindValue(const TRegFileKey &Key, std::string_view Name) {
    for (const auto &Value : Key.Values)
        if (SameName(Value.Name, Name))
            return &Value;
    return nullptr;
}

void TRegHive::SetValue(std::string_view Path, std::string_view Name, std::uint32_t Type, std::string Data) {
    auto &Key = AddKey(Path);
    for (auto &Value : Key.Values) {
        if (SameName(Value.Name, Name)) {
            // The value keeps its first spelling and its place; only its type and data change.
            Value.Type = Type;
            Value.Data = std::move(Data);
            return;
        }
    }
    Key.Values.push_back({std::string(Name), Type, std::move(Data)});
}

std::vector<const TRegFileKey *> TRegHive::Keys() const {
    std::vector<const TRegFileKey *> Out;
    Out.reserve(FKeys.size());
    for (const auto &[Folded, Key] : FKeys)
        Out.push_back(&Key);
    return Out;
}

bool IsValidRegValueName(std::string_view Name) {
    // The explicit length 3 puts the zero byte in the set; without it the string would end before
    // the zero.
    return Name.find_first_of(std::string_view("\r\n\0", 3)) == Name.npos;
}

bool IsValidRegKeyPath(std::string_view Path) {
    if (Path.empty() || !IsValidRegValueName(Path))
        return false;
    // Rejects an empty first, last or middle level: "A\\B" fails.
    return Path.front() != '\\' && Path.back() != '\\' && Path.find("\\\\") == Path.npos;
}

bool ParseRegFile(std::string_view Text, TRegHive &Hive, TRegParseError &Error) {
    // The hive is reset first; on failure it keeps whatever was read before the failing line.
    Hive = TRegHive();
    if (Text.substr(0, 3) == "\xEF\xBB\xBF")
        Text.remove_prefix(3); // a byte-order mark left by an editor
    bool SeenHeader = false;
    std::string CurrentKey;
    int LineNo = 0;
    auto Fail = [&](int Line, std::string Message) {
        Error.Line = Line;
        Error.Message = std::move(Message);
        return false;
    };

    std::size_t Pos = 0;
    while (Pos < Text.size()) {
        // One logical line: physical lines joined while they end in a backslash.
        int FirstLine = ++LineNo;
        std::string Logical;
        while (true) {
            std::size_t End = Text.find('\n', Pos);
            std::string_view Raw = Text.substr(Pos, End == Text.npos ? Text.npos : End - Pos);
            Pos = End == Text.npos ? Text.size() : End + 1;
            if (!Raw.empty() && Raw.back() == '\r')
                Raw.remove_suffix(1);
            std::string_view Piece = Trim(Raw);
            bool IsComment = !Piece.empty() && Piece.front() == ';';
            // Comments, empty lines and key lines are never continued; any other line ending in a
            // backslash takes in the next line, trimmed, so a wrapped hex list loses its indent.
            if (IsComment || Piece.empty() || Piece.back() != '\\' || Piece.front() == '[') {
                Logical += Piece;
                break;
            }
            Piece.remove_suffix(1);
            Logical += Piece;
            if (Pos >= Text.size())
                return Fail(LineNo, "the last line ends in a backslash");
            ++LineNo;
        }

        std::string_view Line = Logical;
        if (Line.empty() || Line.front() == ';')
            continue;
        if (!SeenHeader) {
            // The header is the first line that is neither empty nor a comment, and after trimming
            // it must match exactly.
            if (Line != "REGEDIT4")
                return Fail(FirstLine, "the file does not begin with REGEDIT4");
            SeenHeader = true;
            continue;
        }
        if (Line.front() == '[') {
            // "[" alone fails here, and "[]" fails the path check because an empty path is
            // refused.
            if (Line.back() != ']')
                return Fail(FirstLine, "a key line must end with ]");
            std::string_view Path = Line.substr(1, Line.size() - 2);
            if (!Path.empty() && Path.front() == '-')
                return Fail(FirstLine, "key deletions are not kept in this file");
            if (!IsValidRegKeyPath(Path))
                return Fail(FirstLine, "\"" + std::string(Path) + "\" is not a key path");
            CurrentKey = Path;
            Hive.AddKey(CurrentKey);
            continue;
        }
        if (Line.front() == '"' || Line.front() == '@') {
            if (CurrentKey.empty())
                return Fail(FirstLine, "a value comes before the first key");
            std::string Name;
            if (Line.front() == '@') {
                Line.remove_prefix(1);
            } else if (!ReadQuoted(Line, Name)) {
                return Fail(FirstLine, "the value name has no closing quote");
            }
            Line = Trim(Line);
            if (Line.empty() || Line.front() != '=')
                return Fail(FirstLine, "the value name must be followed by =");
            std::uint32_t Type = RegNone;
            std::string Data, Why;
            if (!ReadData(Line.substr(1), Type, Data, Why))
                return Fail(FirstLine, Why);
            // A name repeated within one key replaces the earlier data and keeps the earlier
            // place.
            Hive.SetValue(CurrentKey, Name, Type, std::move(Data));
            continue;
        }
        return Fail(FirstLine, "the line is neither a key, a value nor a comment");
    }
    // An existing file that is empty or holds only comments is rejected the same way.
    if (!SeenHeader)
        return Fail(LineNo > 0 ? LineNo : 1, "the file does not begin with REGEDIT4");
    return true;
}

std::string FormatRegFile(const TRegHive &Hive) {
    std::string Out = "REGEDIT4\n";
    auto Keys = Hive.Keys();
    for (std::size_t K = 0; K < Keys.size(); ++K) {
        // Map order puts a key's first subkey, if any, directly after it, and the FindKey
        // comparison also accepts a child that spells the parent in other letter case. Example: a
        // valueless "HKEY_CURRENT_USER" followed by "HKEY_CURRENT_USER\Software" is skipped.
        const TRegFileKey &Key = *Keys[K];
        // A key with neither values nor subkeys must be written to exist; the levels above a
        // written key come back by themselves when the file is read.
        bool HasSubkeys = K + 1 < Keys.size() && Keys[K + 1]->Path.size() > Key.Path.size() &&
                          Keys[K + 1]->Path[Key.Path.size()] == '\\' &&
                          Hive.FindKey(Keys[K + 1]->Path.substr(0, Key.Path.size())) == &Key;
        if (Key.Values.empty() && HasSubkeys)
            continue;
        Out += "\n[" + Key.Path + "]\n";
        for (const auto &Value : Key.Values) {
            std::size_t LineStart = Out.size();
            Out += Value.Name.empty() ? std::string("@") : Quote(Value.Name);
            Out += '=';
            if (Value.Type == RegSz && FitsQuoted(Value.Data)) {
                Out += Quote(std::string_view(Value.Data).substr(0, Value.Data.size() - 1));
            } else if (Value.Type == RegDword && Value.Data.size() == 4) {
                std::uint32_t N = 0;
                for (int I = 3; I >= 0; --I)
                    N = (N << 8) | static_cast<unsigned char>(Value.Data[I]);
                char Buf[16];
                std::snprintf(Buf, sizeof Buf, "dword:%08x", N);
                Out += Buf;
            } else {
                if (Value.Type == RegBinary) {
                    Out += "hex:";
                } else {
                    char Buf[24];
                    std::snprintf(Buf, sizeof Buf, "hex(%x):", Value.Type);
                    Out += Buf;
                }
                AppendHexList(Out, LineStart, Value.Data);
            }
            Out += '\n';
        }
    }
    return Out;
}

} // namespace brevitor::platform
