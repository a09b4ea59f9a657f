/*
 * Checks the per-group rules LoadRegistrySettings applies while reading: out-of-range fields are
 * replaced, missing fields are filled from defaults, values are copied to the globals other code
 * reads, and a few groups are converted or derived. Each case starts from ResetAll and a fresh
 * memory store, stores one or two groups and reads once. It then compares the group as
 * FormatPreferenceGroup writes it, the globals, or the stored text afterwards. Most rules change
 * only the values. The print-correction migration, the tuning fill-in, the tool box conversion and
 * the chord name font default also write to the store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "PreferenceTestSupport.h"
#include "doc/pref_values/LoadRegistrySettings.h"
#include "doc/pref_values/PreferenceWriters.h"
#include "doc/pref_values/Preferences.h"

namespace {
namespace preference_rules_test {

namespace {

using PreferenceRules = PreferenceTest;

// A stored text and what the group holds after the read, shown as its writer
// would store it.
struct RuleCase {
  // Group under test.
  KPrefGroup group;
  // Text put in the store before the read.
  const char* stored;
  // The group after the read, formatted by its writer, trailing fillers included.
  const char* read;
};

TEST_F(PreferenceRules, ReaderRulesOfTheIntegerGroups) {
  // Worked cases: a start-up action of 9 in the new-score group becomes 2. Zero page margins
  // become 25, and a margin unit of 9 becomes 0. In StaffLines2 a second field of 7 or -1 becomes
  // 1, a seventh field that is 0 or missing is read as 9999, and fields missing at the end take
  // their defaults 0,22,26,14,12. In MidiImport a fourth field of 0 or -3 becomes 4.
  const RuleCase cases[] = {
      {KPrefGroup::kNewDocXYSizeXYPos, "600,300,5,6,9", "600,300,5,6,2,9,9,9"},
      {KPrefGroup::kPgMargins, "0,10,0,30,9", "25,10,25,30,0,9,9,9,9"},
      {KPrefGroup::kPgOptions, "150,1,0,0,9", "150,1,0,0,5,9,9"},
      {KPrefGroup::kPrintCorr2, "120,999,77", "120,0,999,999,999,999,999,999,999,999"},
      {KPrefGroup::kAutoSave, "1,10,0,9,9", "1,10,0,1,20,9,9"},
      {KPrefGroup::kAutoSave, "1,10,0,0,30", "1,10,0,0,30,9,9"},
      // Field (1) is written from the built-in flag, whatever was stored.
      {KPrefGroup::kTabOptions, "0,0,0,0,0,9,9", "1,0,0,0,0,1,1,9,9"},
      {KPrefGroup::kStaffLines, "0,900,1,1,0,5,-3", "0,900,1,1,0,1,1"},
      {KPrefGroup::kStaffLines2, "0,7,2,10,1,3,0,9,9,9,9,9", "0,1,2,10,1,3,9999,0,22,26,14,12"},
      {KPrefGroup::kStaffLines2, "0,-1,2,10,1,3,0,9,30,9,9,9", "0,1,2,10,1,3,9999,9,30,9,9,9"},
      {KPrefGroup::kStaffLines2, "0,5,2,10,1,3", "0,5,2,10,1,3,9999,0,22,26,14,12"},
      {KPrefGroup::kStaffLines3, "1,-999,-999,-999,-999,-999,-999,-999,-999,-999,-999,-999",
       "1,99,0,1,1,1,1,1,1,0,1,9"},
      {KPrefGroup::kStaffLines3, "1,5,1,0", "1,5,1,0,1,1,1,1,1,0,1,9"},
      {KPrefGroup::kChords, "0,0,9,5,9,9", "0,0,1,-999,0,0"},
      {KPrefGroup::kChords2, "0,2,1,2,1,1,9,9,9,9,9,9,9,9", "0,2,1,2,1,1,1,0,100,100,1,300,1,0"},
      {KPrefGroup::kTextFiles, "1,1,1,9,9,9,9", "1,1,1,4,0,0,1"},
      {KPrefGroup::kTranslation, "0,0,0,0,9,9,9,9", "0,0,0,0,1,1,1,1"},
      {KPrefGroup::kTransAltTun, "0,9", "0,1,9,9,9"},
      {KPrefGroup::kMidi, "200,1,1,9,9,0", "200,1,1,100,-1,0"},
      {KPrefGroup::kMidiEffects, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,9",
       "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,0,100"},
      {KPrefGroup::kMidiImport, "0,60,40,0,55,20,9,9,0", "0,60,40,4,55,414,37,63,0,9,9,9,9"},
      {KPrefGroup::kMidiImport, "0,60,40,-3,55,730,36,64,0", "0,60,40,4,55,730,36,64,0,9,9,9,9"},
      // A length beyond any line is read as the built-in length.
      {KPrefGroup::kMidiImport, "0,60,40,5,55,-99999999999", "0,60,40,5,55,730,37,100,1,9,9,9,9"},
      {KPrefGroup::kMidiInput, "1,2,0,1,10,90,60,2,0,1,9", "1,2,0,1,234,90,60,2,0,1,0,9"},
      {KPrefGroup::kMidiInput, "1,2,0,1,500,90,60,2,0,1,7", "1,2,0,1,500,90,60,2,0,1,1,9"},
      {KPrefGroup::kMidiInstruments, "5,6,7,9,9,9,9,9,9", "5,6,7,10,0,42,58,34,1,9"},
      {KPrefGroup::kPrinterParams, "0,0,0,0", "2880,3780,360,360,9,9,9,9,9,9"},
      {KPrefGroup::kPrinterParams, "0,4000,600,0", "2880,4000,600,360,9,9,9,9,9,9"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(PreferenceGroupName(c.group)) + " " + c.stored);
    ResetAll();
    // The previous read wrote its missing groups into the store, so each case needs a new one.
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(c.group, c.stored);
    LoadRegistrySettings();
    EXPECT_EQ(std::string(FormatPreferenceGroup(c.group)), c.read);
    EXPECT_EQ(Stored(c.group), c.stored) << "rules change the values, not the stored text";
  }
}

TEST_F(PreferenceRules, ReaderCopiesValuesToThoseInUse) {
  // Each stored value differs from its default, so a global left at its built-in value fails. The
  // values are line length 1234, spacing 9, Midi output device 5 from the fifth Midi field, live
  // line type 1 from the tenth MidiInput field, digit height 21 from the first TabFont field, and
  // line gap 17 from the fourth DocViewOptions field.
  Store(KPrefGroup::kStaffLines, "1,1234,0,0,1,1,0");
  Store(KPrefGroup::kStaffLines2, "1,1,0,9,0,5,0,0,22,26,14,12");
  Store(KPrefGroup::kStaffLines3, "1,99,0,1,1,1,1,1,1,0,1,9");
  Store(KPrefGroup::kMidi, "120,0,0,100,5,1");
  Store(KPrefGroup::kMidiInput, "2,1,1,0,38,120,100,1,1,1,0,9");
  Store(KPrefGroup::kTabFont, "21,0,0,0,700,0,0,0,0,3,2,1,34,Arial");
  Store(KPrefGroup::kExtTextFont, "11,0,0,0,400,255,0,0,0,3,2,1,18,Arial");
  Store(KPrefGroup::kTripletFont, "12,0,0,0,400,0,0,0,0,3,2,1,18,Arial");
  Store(KPrefGroup::kRhythmFont, "18,0,0,0,400,0,0,0,0,3,2,1,18,Arial");
  Store(KPrefGroup::kTabOptions, "1,1,1,1,1,0,0,9,9");
  Store(KPrefGroup::kDocViewOptions, "0,0,0,17,9,9,9,9");
  LoadRegistrySettings();
  EXPECT_EQ(g_defaultLineLength, 1234);
  EXPECT_EQ(g_tabStringSpacing, 9);
  EXPECT_EQ(TabStringSpacing(1), 12) << "11 x 9 / 8";
  EXPECT_EQ(g_autoWrap, 1);
  EXPECT_EQ(g_MidiOutDevice, 5);
  EXPECT_EQ(g_liveLineType, 1);
  EXPECT_EQ(g_tabDigitHeight, 21);
  // Font texts are copied whole, the name included.
  EXPECT_EQ(std::string(g_staffTextFont), "11,0,0,0,400,255,0,0,0,3,2,1,18,Arial");
  EXPECT_EQ(std::string(g_tripletFont), "12,0,0,0,400,0,0,0,0,3,2,1,18,Arial");
  EXPECT_EQ(std::string(g_rhythmFont), "18,0,0,0,400,0,0,0,0,3,2,1,18,Arial");
  EXPECT_EQ(g_HalfFretLabels, 0);
  EXPECT_EQ(std::string(g_prefFiveStringTuning), "G D G B D    594247515400");
  EXPECT_EQ(g_lineGap, 17);
}

TEST_F(PreferenceRules, PrintCorrectionsAndTheirMigration) {
  struct Case {
    // No value means DocOptions is not stored, so the reader writes its default.
    std::optional<const char*> docOptions;
    const char* stored;
    // Expected flag, then the tens and units of the third field, then line width, slur thickness
    // and tab-digit offset after the rules.
    int noClipping, tens, units, lineWidth, slur, offset;
    const char* storedAfter;
    const char* docOptionsAfter;
  };
  // The third field splits into tens and units: 35 gives 3 and 5, while 99 and 0 set noClipping
  // with tens 0 and units 2. With 9,9,12 in the last three fields, line width and slur become 1,
  // and offset 12 becomes 1. DocOptions starting with 0 or -1 triggers the migration: a units
  // digit of 4 becomes 2 and is written back, while 5 is left. DocOptions is then stored as
  // 1,9,9,9,9.
  const Case cases[] = {
      {std::nullopt, "110,90,35,3,4,-2", 0, 3, 5, 3, 4, -2, "110,90,35,3,4,-2", "1,9,9,9,9"},
      {std::nullopt, "100,100,99,2,2,0", 1, 0, 2, 2, 2, 0, "100,100,99,2,2,0", "1,9,9,9,9"},
      {std::nullopt, "100,100,0,2,2,0", 1, 0, 2, 2, 2, 0, "100,100,0,2,2,0", "1,9,9,9,9"},
      {std::nullopt, "100,100,9,9,9,12", 0, 0, 2, 1, 1, 1, "100,100,9,9,9,12", "1,9,9,9,9"},
      {std::nullopt, "100,100,4,2,0,-10", 0, 0, 4, 2, 1, 1, "100,100,4,2,0,-10", "1,9,9,9,9"},
      {"1,9,9,9,9", "100,100,4,2,2,0", 0, 0, 4, 2, 2, 0, "100,100,4,2,2,0", "1,9,9,9,9"},
      {"0,9,9,9,9", "100,100,4,2,2,0", 0, 0, 2, 2, 2, 0, "100,100,2,2,2,0", "1,9,9,9,9"},
      // The migration writes the values as read, before their own rules.
      {"0,9,9,9,9", "120,80,4,9,9,15", 0, 0, 2, 1, 1, 1, "120,80,2,9,9,15", "1,9,9,9,9"},
      // The tens of the clipping survive the migration.
      {"-1", "100,100,34,2,2,0", 0, 3, 2, 2, 2, 0, "100,100,32,2,2,0", "1,9,9,9,9"},
      {"0,9,9,9,9", "100,100,5,2,2,0", 0, 0, 5, 2, 2, 0, "100,100,5,2,2,0", "1,9,9,9,9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.docOptions.value_or("(none)")) + " / " + c.stored);
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    if (c.docOptions) Store(KPrefGroup::kDocOptions, *c.docOptions);
    Store(KPrefGroup::kPrintCorr, c.stored);
    LoadRegistrySettings();
    const KPrefPrintCorr& pc = g_prefPrintCorr;
    EXPECT_EQ(pc.noClipping, c.noClipping);
    EXPECT_EQ(pc.clipTens, c.tens);
    EXPECT_EQ(pc.clipUnits, c.units);
    EXPECT_EQ(g_lineWidthSetting, c.lineWidth);
    EXPECT_EQ(pc.slurThickness, c.slur);
    EXPECT_EQ(pc.tabDigitOffset, c.offset);
    // The global copies of the offset and the symbol sizes must match the group's fields.
    EXPECT_EQ(g_tabDigitOffset, c.offset);
    EXPECT_EQ(g_printCorrX, pc.symbolSizeX);
    EXPECT_EQ(g_printCorrY, pc.symbolSizeY);
    EXPECT_EQ(Stored(KPrefGroup::kPrintCorr), c.storedAfter);
    EXPECT_EQ(Stored(KPrefGroup::kDocOptions), c.docOptionsAfter);
  }
}

TEST_F(PreferenceRules, TuningsWithoutPitchesAreReplacedAndLabelsSplitOff) {
  struct Case {
    KPrefGroup group;
    const char* stored;
    const char* tuning;
    const char* labelled;
    const char* storedAfter;
  };
  // A tuning with letters but no pitches, or an empty one, gets the default text. A text with !@!
  // keeps the part before it as the tuning and the whole text as the labelled tuning. A text that
  // starts with !@!, or has a short pitch list, is kept as stored with no label.
  const Case cases[] = {
      {KPrefGroup::kTabTuning, "E A D G B E ", "E A D G B E  323742475156", "", "E A D G B E  323742475156"},
      {KPrefGroup::kTabTuning, "", "E A D G B E  323742475156", "", "E A D G B E  323742475156"},
      {KPrefGroup::kTabTuning, "D A D G B E  303742475156!@!Drop D", "D A D G B E  303742475156",
       "D A D G B E  303742475156!@!Drop D", "D A D G B E  303742475156!@!Drop D"},
      {KPrefGroup::kTabTuning, "!@!odd", "!@!odd", "", "!@!odd"},
      {KPrefGroup::kTabTuning, "E A D G B E  3237424751", "E A D G B E  3237424751", "",
       "E A D G B E  3237424751"},
      {KPrefGroup::kBassTabTuning, "  E A D G   ", "  E A D G   *002025303500", "",
       "  E A D G   *002025303500"},
      {KPrefGroup::kBassTabTuning, "", "  E A D G   *002025303500", "", "  E A D G   *002025303500"},
      {KPrefGroup::kBassTabTuning, "B E A D G   *152025303500", "B E A D G   *152025303500", "",
       "B E A D G   *152025303500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PreferenceGroupName(c.group)) + " \"" + c.stored + "\"");
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(c.group, c.stored);
    LoadRegistrySettings();
    // The tuning in use depends on which group was stored.
    const CString& tuning = c.group == KPrefGroup::kTabTuning ? g_prefTabTuning : g_prefBassTabTuning;
    EXPECT_EQ(std::string(tuning), c.tuning);
    EXPECT_EQ(std::string(g_prefLabelledTabTuning), c.labelled);
    // Filled-in tunings are written back, so the store ends with the full text.
    EXPECT_EQ(Stored(c.group), c.storedAfter);
  }
}

TEST_F(PreferenceRules, ToolBoxPositionsOfTheOldFormAreConvertedOnce) {
  struct Case {
    const char* stored;
    const char* storedAfter;
    POINT first, second, last;
  };
  const char* kNewForm =
      "6,354,-260000,289,460000,340,10000,115,270000,321,80000,327,10000,0,390000,318,10000,0,3330000,319,"
      "2290000,319,2190000,324,50000,312,3200000,327,2420000,300,2270000,307,190000,308,0,481,0,595,3420000,"
      "337,10000,0";
  // In the old form below, a negative x is made positive and multiplied by 10000: -26 becomes
  // 260000, -1 becomes 10000 and -9999 becomes 99990000, while positive values such as 10 and 30
  // stay. After the twentieth point, (99990000, 99), the rest of the text becomes 10000,0 pairs.
  const Case cases[] = {
      {"10,20,-26,289,-1,340,30,40,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
       "31,"
       "32,33,34,-9999,99,1,1,1",
       "10,20,260000,289,10000,340,30,40,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
       "29,30,"
       "31,32,33,34,99990000,99,10000,0,10000,0,10000,0,10000,0,10000,0,10000,0",
       {10, 20},
       {260000, 289},
       {99990000, 99}},
      // Already in the new form: read as it is and left alone, fillers or not.
      {kNewForm, kNewForm, {6, 354}, {-260000, 289}, {3420000, 337}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(KPrefGroup::kToolBoxPos, c.stored);
    // Reads twice from the same store. The second read sees the converted text and must neither
    // convert it again nor give other points.
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      // Only the values are reset, so the second read finds in the store what the first read left
      // there.
      ResetPreferences();
      LoadRegistrySettings();
      EXPECT_EQ(Stored(KPrefGroup::kToolBoxPos), c.storedAfter);
      EXPECT_EQ(g_ptToolBoxPos[0].x, c.first.x);
      EXPECT_EQ(g_ptToolBoxPos[0].y, c.first.y);
      EXPECT_EQ(g_ptToolBoxPos[1].x, c.second.x);
      EXPECT_EQ(g_ptToolBoxPos[1].y, c.second.y);
      // Index 19, the twentieth point, is the last one the checks look at.
      EXPECT_EQ(g_ptToolBoxPos[19].x, c.last.x);
      EXPECT_EQ(g_ptToolBoxPos[19].y, c.last.y);
    }
  }
}

TEST_F(PreferenceRules, EffectsWordOfNewScoresFollowsTheEffectFlags) {
  struct Case {
    const char* stored;
    std::uint32_t word;
  };
  // Field n, for n from 1 to 15, adds 2 to the power n − 1 to the constant base, field 17 adds
  // 0x10000, and missing fields count as their defaults of 1. The last case's eleven fields give
  // 4, 128 and 1024; the absent fields 12 to 15 and 17 then add 2048 through 16384 and 65536.
  const Case cases[] = {
      {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100", 0x0FFE0000},
      {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,100", 0x0FFE0000 + 0x7FFF + 0x10000},
      // Bends count when nonzero, the others only above 0; (16) counts for nothing.
      {"-1,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,100", 0x0FFE0000 + 1},
      {"0,2,0,0,0,0,0,0,0,0,0,0,0,0,3,0,1,100", 0x0FFE0000 + 2 + 16384 + 65536},
      {"0,0,1,0,0,0,0,1,0,0,1", 0x0FFE0000 + 4 + 128 + 1024 + 2048 + 4096 + 8192 + 16384 + 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(KPrefGroup::kMidiEffects, c.stored);
    LoadRegistrySettings();
    EXPECT_EQ(g_defaultEffects, c.word);
  }
}

TEST_F(PreferenceRules, PrintScalesFollowResolutionAndPrintoutSize) {
  struct Case {
    const char* pgOptions;
    const char* printerParams;
    int scaleX, scaleY, dpiX;
  };
  // Each scale is the printer resolution times the printout size over 100, with the fraction
  // dropped: 600 × 150 / 100 = 900, and 360 × 33 / 100 = 118.8, read as 118. Zero, negative and
  // 2000000000 resolutions are replaced by 360, while 7 is kept and gives 7 × 400 / 100 = 28.
  const Case cases[] = {
      {"100,0,1,1,5", "0,0,0,0", 360, 360, 360},
      {"150,0,1,1,5", "2880,3780,600,300", 900, 450, 600},
      // A resolution no printer has is read as the built-in 360.
      {"33,0,1,1,5", "2880,3780,100,-100", 33, 118, 100},
      {"400,0,1,1,5", "1,1,2000000000,7", 1440, 28, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pgOptions) + " / " + c.printerParams);
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(KPrefGroup::kPgOptions, c.pgOptions);
    Store(KPrefGroup::kPrinterParams, c.printerParams);
    LoadRegistrySettings();
    EXPECT_EQ(g_deviceResX, c.scaleX);
    EXPECT_EQ(g_deviceResY, c.scaleY);
    // g_deviceDpiX is the X resolution after its rule, before the printout size scales it.
    EXPECT_EQ(g_deviceDpiX, c.dpiX);
  }
}

TEST_F(PreferenceRules, ChordNameFontDefaultFollowsTheChordNameStyle) {
  struct Case {
    const char* chords;
    const char* font;
  };
  // Only Chords is stored, so ChordNameFont is missing and the reader writes a default chosen by
  // the sixth Chords field. A 9, like 0, gives the first text.
  const Case cases[] = {
      {"1,1,1,-999,0,0", "15,0,0,0,700,0,0,0,0,3,2,1,34,Arial"},
      {"1,1,1,-999,0,1", "16,0,0,0,700,0,0,0,0,3,2,1,25,Courier New"},
      {"1,1,1,-999,0,2", "15,0,0,0,700,0,0,0,0,3,2,1,18,Times New Roman"},
      {"1,1,1,-999,0,3", "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial"},
      {"1,1,1,-999,0,9", "15,0,0,0,700,0,0,0,0,3,2,1,34,Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chords);
    ResetAll();
    UseStore(std::make_unique<KMemorySettingsStore>());
    Store(KPrefGroup::kChords, c.chords);
    LoadRegistrySettings();
    // The chosen text is both stored and put in use.
    EXPECT_EQ(Stored(KPrefGroup::kChordNameFont), c.font);
    EXPECT_EQ(std::string(g_chordNameFont), c.font);
  }
}

}  // namespace

}  // namespace preference_rules_test
}  // namespace
