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
  static const std::vector<std::string> kPieces = {"[",  "]", "=",  ";", "S",  "s",  "T",
                                                   "a",  "A", "b",  " ", "\t", "\n", "\r\n",
                                                   "\r", "'", "\"", "ä", "1"};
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

  // A last line that ends in a carriage return keeps it as part of its value.
  IniFile cr = IniFile::Parse("[A]\na=1\r");
  ASSERT_TRUE(cr.Set("B", "b", "2"));
  EXPECT_EQ(IniFile::Parse(cr.ToText()).Get("A", "a"), "1\r");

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

TEST(IniFileTest, WritingAWindows1252FileStoresItAsUtf8) {
  TempFolder folder;
  fs::path path = folder / "settings.ini";
  fs::copy_file(fs::path(BRISOLUX_TEST_DATA) / "settings-cp1252.ini", path);
  const std::string user =
      "Kann von Ihnen geändert werden. (Änderungen sind nur hinter dem Gleichheitszeichen "
      "zulässig.)";
  ASSERT_TRUE(WriteIniString(path, user, "Paypaldatei Datumsspalte", "Tag"));
  std::string bytes = ReadBytes(path);
  EXPECT_NE(bytes.find("Paypaldatei Gebührenspalte=Gebühr\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Paypaldatei Datumsspalte=Tag\r\n"), std::string::npos);
  EXPECT_EQ(ReadIniString(path, user, "Buchungstext Split-Erlöse", "", 999), "Erlöse €");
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
