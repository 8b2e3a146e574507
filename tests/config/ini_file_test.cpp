#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "config/IniFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSample =
    "; a comment\n"
    "[Erste]\n"
    "Name=Wert\n"
    "  Leer  =   \n"
    "Blanks =  a b  \t\n"
    "Double=\"quoted \"\n"
    "Single=' x '\n"
    "OnlyOpening=\"abc\n"
    "Mixed=\"abc'\n"
    "Twice=\"\"x\"\"\n"
    "Equals=a=b\n"
    "Gebühr=umlaut\n"
    "Name=second\n"
    ";Hidden=1\n"
    "no equals sign\n"
    "[ zweite ]\n"
    "Name=andere\n"
    "[Erste]\n"
    "Late=not read\n";

struct GetCase {
  const char* section;
  const char* key;
  const char* expected;  // nullptr: missing
};

void PrintTo(const GetCase& c, std::ostream* os) {
  *os << c.section << " / " << c.key;
}

class IniGetTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGetTest, ReadsLikeTheProfileFunctions) {
  IniFile file = IniFile::Parse(kSample);
  std::optional<std::string> value = file.Get(GetParam().section, GetParam().key);
  if (GetParam().expected) {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, GetParam().expected);
  } else {
    EXPECT_FALSE(value.has_value()) << *value;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, IniGetTest,
    ::testing::Values(GetCase{"Erste", "Name", "Wert"},       // the first of two equal keys
                      GetCase{"ERSTE", "nAME", "Wert"},       // A-Z case ignored
                      GetCase{"Erste", "Leer", ""},           // present, empty
                      GetCase{"Erste", "Blanks", "a b"},      // blanks and tabs trimmed
                      GetCase{"Erste", "Double", "quoted "},  // one pair of quotes removed
                      GetCase{"Erste", "Single", " x "},
                      GetCase{"Erste", "OnlyOpening", "\"abc"},  // no pair, kept
                      GetCase{"Erste", "Mixed", "\"abc'"},
                      GetCase{"Erste", "Twice", "\"x\""},  // only the outer pair goes
                      GetCase{"Erste", "Equals", "a=b"},   // the key ends at the first '='
                      GetCase{"Erste", "Gebühr", "umlaut"},
                      GetCase{"Erste", "GEBÜHR", nullptr},  // umlauts compare exactly
                      GetCase{"Erste", "Hidden", nullptr},  // in a comment
                      GetCase{"Erste", ";Hidden", nullptr},
                      GetCase{"Erste", "no equals sign", nullptr},
                      GetCase{"Erste", "Late", nullptr},    // a repeated section is not read
                      GetCase{"Zweite", "Name", "andere"},  // header blanks trimmed
                      GetCase{"Dritte", "Name", nullptr}, GetCase{"Erste", "Fehlt", nullptr}));

// Random small files from the characters that matter to the format.
std::string RandomIniText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      "[",  "]",    "=",  ";", "S",  "s", "T", "a",  "A",    "b",    " ",    "\t",
      "\n", "\r\n", "\r", "'", "\"", "ä", "1", "\v", "\x1A", "\xF6", "\xC3", "\xEF\xBB\xBF"};
  std::uniform_int_distribution<std::size_t> length(0, 60);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t n = length(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

TEST(IniFileTest, ParseAndToTextGiveBackTheSameBytes) {
  for (std::string text :
       {"", "\n", "a", "[S]\r\na=1", "\xEF\xBB\xBF[S]\na=1\n", "a\r\nb\nc\r", "\n\n[S]\n\n"}) {
    EXPECT_EQ(IniFile::Parse(text).ToText(), text);
  }
  std::mt19937 random(2012);
  for (int round = 0; round < 2000; ++round) {
    std::string text = RandomIniText(random);
    ASSERT_EQ(IniFile::Parse(text).ToText(), text);
  }
}

// Whatever the file looks like, a write changes the one value and no other.
TEST(IniFileTest, SetChangesOnlyItsOwnKey) {
  const std::vector<std::string> sections = {"S", "T", "U"};
  const std::vector<std::string> keys = {"a", "b", "c"};
  std::mt19937 random(1361);
  std::uniform_int_distribution<std::size_t> pick(0, 2);
  for (int round = 0; round < 2000; ++round) {
    std::string text = RandomIniText(random);
    IniFile file = IniFile::Parse(text);
    const std::string& section = sections[pick(random)];
    const std::string& key = keys[pick(random)];
    const std::string value = "neu" + std::to_string(round);
    ASSERT_TRUE(file.Set(section, key, value));
    IniFile before = IniFile::Parse(text);
    IniFile after = IniFile::Parse(file.ToText());
    for (const std::string& s : sections) {
      for (const std::string& k : keys) {
        if (s == section && k == key) {
          ASSERT_EQ(after.Get(s, k), value) << text;
        } else {
          ASSERT_EQ(after.Get(s, k), before.Get(s, k)) << text << "\n" << s << "/" << k;
        }
      }
    }
  }
}

TEST(IniFileTest, FallbackAndCutCountCodePoints) {
  std::string value = std::string(1000, 'a') + "ü";
  IniFile file = IniFile::Parse("[S]\nlong=" + value + "\numlauts=äöüäöü\n");
  EXPECT_EQ(file.Get("S", "long", "x", 999), std::string(999, 'a'));
  EXPECT_EQ(file.Get("S", "long", "x", 1001), value);
  EXPECT_EQ(file.Get("S", "umlauts", "x", 4), "äöüä");
  EXPECT_EQ(file.Get("S", "missing", "ääää", 2), "ää");
  EXPECT_EQ(file.Get("T", "long", "", 999), "");
  EXPECT_TRUE(file.HasSection("s"));
  EXPECT_FALSE(file.HasSection("T"));
}

TEST(IniFileTest, SetReplacesInPlaceAndKeepsEveryOtherLine) {
  IniFile file = IniFile::Parse(kSample);
  ASSERT_TRUE(file.Set("erste", "NAME", "neu"));
  std::string expected = kSample;
  expected.replace(expected.find("Name=Wert"), 9, "Name=neu");
  EXPECT_EQ(file.ToText(), expected);
  // The spacing around the key as the file spells it stays.
  ASSERT_TRUE(file.Set("Erste", "Leer", "voll"));
  EXPECT_NE(file.ToText().find("\n  Leer  =voll\n"), std::string::npos);
  EXPECT_EQ(file.Get("Erste", "Leer"), "voll");
}

TEST(IniFileTest, MissingKeyGoesAfterTheLastKeyOfItsSection) {
  IniFile file = IniFile::Parse(
      "[A]\n"
      "a=1\n"
      "; about a\n"
      "\n"
      "; about B\n"
      "[B]\n"
      "b=2\n");
  ASSERT_TRUE(file.Set("a", "c", "3"));
  ASSERT_TRUE(file.Set("B", "d", "4"));
  EXPECT_EQ(file.ToText(),
            "[A]\n"
            "a=1\n"
            "c=3\n"
            "; about a\n"
            "\n"
            "; about B\n"
            "[B]\n"
            "b=2\n"
            "d=4\n");
}

TEST(IniFileTest, KeyOfAnEmptySectionFollowsItsHeader) {
  IniFile file = IniFile::Parse("[A]\n\n[B]\nb=1\n");
  ASSERT_TRUE(file.Set("A", "k", "v"));
  EXPECT_EQ(file.ToText(), "[A]\nk=v\n\n[B]\nb=1\n");
}

TEST(IniFileTest, MissingSectionGoesToTheEndOfTheFile) {
  IniFile file = IniFile::Parse("[A]\na=1");  // no line end after the last line
  ASSERT_TRUE(file.Set("Neu", "k", "v"));
  EXPECT_EQ(file.ToText(), "[A]\na=1\n[Neu]\nk=v\n");

  // A last line that ends in a lone carriage return keeps it, and the added line does not make
  // it part of a Windows line end with a changed meaning.
  IniFile cr = IniFile::Parse("[A]\na=1\r");
  ASSERT_TRUE(cr.Set("B", "b", "2"));
  EXPECT_EQ(cr.ToText(), "[A]\na=1\r\r\n[B]\nb=2\n");
  EXPECT_EQ(IniFile::Parse(cr.ToText()).Get("A", "a"), "1");

  IniFile empty = IniFile::Parse("");
  ASSERT_TRUE(empty.Set("S", "k", "v"));
  ASSERT_TRUE(empty.Set("S", "l", "w"));
  EXPECT_EQ(empty.ToText(), "[S]\nk=v\nl=w\n");
}

TEST(IniFileTest, KeepsWindowsLineEndsAndByteOrderMark) {
  IniFile file = IniFile::Parse("\xEF\xBB\xBF[A]\r\na=1\r\n");
  EXPECT_EQ(file.Get("A", "a"), "1");
  ASSERT_TRUE(file.Set("A", "b", "2"));
  ASSERT_TRUE(file.Set("C", "c", "3"));
  EXPECT_EQ(file.ToText(), "\xEF\xBB\xBF[A]\r\na=1\r\nb=2\r\n[C]\r\nc=3\r\n");
}

TEST(IniFileTest, NeverWritesALineBreak) {
  IniFile file = IniFile::Parse("[S]\nk=alt\n");
  for (const char* value : {"a\nb", "a\rb", "a\r\n[Evil]\nx=1", "\n"}) {
    EXPECT_FALSE(file.Set("S", "k", value));
    EXPECT_FALSE(file.Set("S", "neu", value));
  }
  EXPECT_FALSE(file.Set("S", "a\nb", "v"));
  EXPECT_FALSE(file.Set("S\n[T]", "k", "v"));
  EXPECT_EQ(file.ToText(), "[S]\nk=alt\n");
}

TEST(IniFileTest, RefusesNamesThatWouldNotReadBack) {
  IniFile file = IniFile::Parse("[S]\nk=alt\n");
  EXPECT_FALSE(file.Set("S", "a=b", "v"));
  EXPECT_FALSE(file.Set("S", "", "v"));
  EXPECT_FALSE(file.Set("S", "  ", "v"));
  EXPECT_FALSE(file.Set("S", ";k", "v"));
  EXPECT_FALSE(file.Set("S", "[k", "v"));
  EXPECT_FALSE(file.Set("S]x", "k", "v"));
  EXPECT_EQ(file.ToText(), "[S]\nk=alt\n");
}

TEST(IniFileTest, WrittenValuesReadBackTrimmedAndUnquoted) {
  IniFile file = IniFile::Parse("");
  ASSERT_TRUE(file.Set("S", "k", "  'Wert'  "));
  EXPECT_EQ(file.ToText(), "[S]\nk=  'Wert'  \n");
  EXPECT_EQ(IniFile::Parse(file.ToText()).Get("S", "k"), "Wert");
}

TEST(IniFileTest, SectionEntriesInFileOrder) {
  IniFile file = IniFile::Parse("[R]\n2= b \n; c=3\n1='a'\n[X]\n3=c\n");
  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(file.SectionEntries("r"), (Entries{{"2", "b"}, {"1", "a"}}));
  EXPECT_TRUE(file.SectionEntries("missing").empty());
}

// The three ways files left by users' editors used to lose settings, each with the smallest file
// that shows it.

// A UTF-8 file with one value retyped by an editor that saves 8-bit text.
TEST(IniFileFaultTest, OneStray8BitByteChangesOnlyItsOwnCharacter) {
  const std::string bytes = "[Größe]\nName=Straße\nText=Erl\xF6se\n";
  IniFile file = IniFile::Parse(bytes);
  EXPECT_EQ(file.Get("Größe", "Name"), "Straße");  // the section still found, UTF-8 still UTF-8
  EXPECT_EQ(file.Get("Größe", "Text"), "Erlöse");  // the stray byte as the editor meant it
  EXPECT_TRUE(file.IsText());
  // A write changes its own line, in UTF-8, and keeps every other byte, the stray one included.
  ASSERT_TRUE(file.Set("Größe", "Neu", "Gebühr"));
  EXPECT_EQ(file.ToText(), bytes + "Neu=Gebühr\n");
  ASSERT_TRUE(file.Set("Größe", "Text", "Erlöse"));
  EXPECT_EQ(file.ToText(), "[Größe]\nName=Straße\nText=Erlöse\nNeu=Gebühr\n");
}

// A file with the UTF-8 byte-order mark and one invalid byte.
TEST(IniFileFaultTest, ByteOrderMarkIsDroppedEvenBeforeAnInvalidByte) {
  const std::string bytes = "\xEF\xBB\xBF[Größe]\nText=Erl\xF6se\n";
  IniFile file = IniFile::Parse(bytes);
  EXPECT_EQ(file.Get("Größe", "Text"), "Erlöse");  // the first section is found
  ASSERT_TRUE(file.Set("Größe", "Neu", "1"));
  EXPECT_EQ(file.ToText(), bytes + "Neu=1\n");  // one mark, not a misread one in front of it
  // A mark alone, or a file that is only a mark, reads as empty.
  EXPECT_FALSE(IniFile::Parse("\xEF\xBB\xBF").HasSection(""));
  EXPECT_EQ(IniFile::Parse("\xEF\xBB\xBF").ToText(), "\xEF\xBB\xBF");
}

// A value with a carriage return, vertical tab or Ctrl-Z after it: the profile functions trim
// these as white space, around names as around values.
TEST(IniFileFaultTest, TrimsTheWhiteSpaceTheProfileFunctionsTrim) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"windows line ends, no line feed at the end", "[S]\r\nk=v\r\n\r\nk2=v\r"},
      {"vertical tab and form feed", "[S]\n\vk\f=\v v\f\n"},
      {"Ctrl-Z after the last line", "[S]\nk=v\x1A"},
      {"Ctrl-Z after a windows line end", "[S]\r\nk=v\r\n\x1A"},
      {"around the section name", "[\x1A S\v]\r\n\x1A k \x1A= v \x1A\r\n"},
      {"inside quotes the quotes stay the limit", "[S]\nk=\"v\"\r\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile file = IniFile::Parse(c.bytes);
    EXPECT_EQ(file.Get("S", "k"), "v");
    EXPECT_EQ(file.ToText(), c.bytes);
  }
  // Inside a value they are part of it.
  EXPECT_EQ(IniFile::Parse("[S]\nk=a\x1A\vb\r\n").Get("S", "k"), "a\x1A\vb");
  // A key written later into the second case's section goes after its last key.
  IniFile second = IniFile::Parse("[S]\r\nk=v\r\n\r\nk2=v\r");
  ASSERT_TRUE(second.Set("S", "k3", "w"));
  EXPECT_EQ(second.ToText(), "[S]\r\nk=v\r\n\r\nk2=v\r\r\nk3=w\r\n");
}

TEST(IniFileTest, TextIsWhatHoldsNoControlCharacterButWhiteSpace) {
  struct Case {
    const char* name;
    std::string bytes;
    bool text;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"UTF-8", "[Größe]\r\nk=v\n", true},
      {"8-bit",
       "[Gr\xF6\xDF"
       "e]\nk=\x80\x81\x9D\xFF\n",
       true},
      {"white space", "\t\v\f\r\n\x1A", true},
      {"a NUL", std::string("[S]\nk=a\0b\n", 10), false},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0S\0]\0", 8), false},
      {"an escape character", "k=\x1B[0m", false},
      {"a bell", "k=\x07", false},
      {"UTF-8 mark, then a NUL", std::string("\xEF\xBB\xBF\0", 4), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IniFile::Parse(c.bytes).IsText(), c.text) << c.name;
}

TEST(IniFileTest, ReadsWindows1252AndUtf8UmlautNames) {
  const fs::path data = BRISOLUX_TEST_DATA;
  const std::string user =
      "Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen "
      "zulässig.)";
  IniFile cp1252 = IniFile::Load(data / "settings-cp1252.ini");
  EXPECT_EQ(cp1252.Get(user, "Paypaldatei Gebührenspalte"), "Gebühr");
  EXPECT_EQ(cp1252.Get(user, "Buchungstext Split-Erlöse"), "Erlöse €");
  EXPECT_EQ(cp1252.Get("Wird beim Beenden gespeichert. (Änderungen haben keine Auswirkung.",
                       "Gebührenkonto"),
            "4980");

  TempFolder folder;
  fs::path utf8 = folder / "utf8.ini";
  WriteBytes(utf8, "[Größe]\nStraße und Hausnummer=Adresse\nGebühr=Gebühr €\n");
  EXPECT_EQ(ReadIniString(utf8, "GRößE", "straße und hausnummer", "", 999), "Adresse");
  EXPECT_EQ(ReadIniString(utf8, "Größe", "Gebühr", "", 999), "Gebühr €");
  EXPECT_EQ(ReadIniString(utf8, "Größe", "GEBÜHR", "fehlt", 999), "fehlt");
}

// A file from an 8-bit editor: the lines a write changes or adds are UTF-8, the others keep
// their 8-bit bytes, and both read back as meant.
TEST(IniFileTest, WritingAWindows1252FileChangesOnlyItsOwnLines) {
  TempFolder folder;
  fs::path path = folder / "settings.ini";
  const std::string original = ReadBytes(fs::path(BRISOLUX_TEST_DATA) / "settings-cp1252.ini");
  ASSERT_TRUE(WriteBytes(path, original));
  const std::string user =
      "Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen "
      "zulässig.)";
  ASSERT_TRUE(WriteIniString(path, user, "Paypaldatei Gebührenspalte", "Gebühren"));
  ASSERT_TRUE(WriteIniString(path, user, "Paypaldatei Bruttospalte", "Brutto (€)"));
  std::string expected = original;
  expected.replace(expected.find("Paypaldatei Geb\xFChrenspalte=Geb\xFChr\r\n"), 35,
                   "Paypaldatei Gebührenspalte=Gebühren\r\n");
  const std::string afterSplit = "l\xF6se \x80\r\n";
  expected.insert(expected.find(afterSplit) + afterSplit.size(),
                  "Paypaldatei Bruttospalte=Brutto (€)\r\n");
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(ReadIniString(path, user, "Buchungstext Split-Erlöse", "", 999), "Erlöse €");
  EXPECT_EQ(ReadIniString(path, user, "Paypaldatei Gebührenspalte", "", 999), "Gebühren");
  EXPECT_EQ(ReadIniString(path, user, "Paypaldatei Bruttospalte", "", 999), "Brutto (€)");
}

TEST(IniFileTest, FirstWriteCreatesTheFile) {
  TempFolder folder;
  fs::path path = folder / "neu.ini";
  EXPECT_EQ(ReadIniString(path, "S", "k", "vorgabe", 999), "vorgabe");
  ASSERT_TRUE(WriteIniString(path, "S", "k", "v"));
  EXPECT_EQ(ReadBytes(path), "[S]\nk=v\n");
  EXPECT_EQ(ReadIniString(path, "S", "k", "vorgabe", 999), "v");
}

TEST(IniFileTest, WriteIntoAMissingFolderFails) {
  TempFolder folder;
  fs::path path = folder / "fehlt" / "neu.ini";
  EXPECT_FALSE(WriteIniString(path, "S", "k", "v"));
  EXPECT_FALSE(fs::exists(path));
}

TEST(IniFileTest, RefusedValueLeavesTheFileAndTheOldValue) {
  TempFolder folder;
  fs::path path = folder / "a.ini";
  WriteBytes(path, "[S]\nk=alt\n");
  EXPECT_FALSE(WriteIniString(path, "S", "k", "neu\nx=1"));
  EXPECT_EQ(ReadBytes(path), "[S]\nk=alt\n");
  // Of several values only the one with a line break is left out.
  EXPECT_FALSE(WriteIniStrings(path, "S", {{"k", "a\r"}, {"m", "gut"}}));
  EXPECT_EQ(ReadBytes(path), "[S]\nk=alt\nm=gut\n");
}

TEST(IniFileTest, ReplacesAtomicallyAndKeepsPermissions) {
  TempFolder folder;
  fs::path path = folder / "a.ini";
  WriteBytes(path, "[S]\nk=alt\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteIniString(path, "S", "k", "neu"));
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(ReadBytes(path), "[S]\nk=neu\n");
  EXPECT_NE(before.st_ino, after.st_ino) << "written in place, not replaced";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(IniFileTest, FollowsASymbolicLink) {
  TempFolder folder;
  fs::path real = folder / "real.ini";
  fs::path link = folder / "link.ini";
  WriteBytes(real, "[S]\nk=alt\n");
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteIniString(link, "S", "k", "neu"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "[S]\nk=neu\n");
}

TEST(IniFileTest, SomethingUnreadableAtThePathIsNotReplaced) {
  TempFolder folder;
  fs::path path = folder / "a.ini";
  fs::create_directory(path);
  EXPECT_EQ(ReadIniString(path, "S", "k", "vorgabe", 999), "vorgabe");
  EXPECT_FALSE(WriteIniString(path, "S", "k", "v"));
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(IniFileTest, UnchangedWriteLeavesTheFileUntouched) {
  TempFolder folder;
  fs::path path = folder / "a.ini";
  WriteBytes(path, "[S]\nk=v\n");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteIniString(path, "s", "K", "v"));
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

}  // namespace
