// The chord-name grammar, root stepping in both spelling modes and the slash
// bass that follows its root.

#include <gtest/gtest.h>

#include <string>

#include "chords/ChordNames.h"

namespace {
namespace chord_name_grammar_test {

namespace {

// Each name splits into a two-character root code (a natural root padded with a blank), that
// code's index and the rest as quality. A bare root reads as "(major)". JoinChordName must rebuild
// the exact name, so "(major)" turns back into nothing. In "G/B" the slash bass stays in the
// quality.
TEST(ChordNameGrammar, SplitsRootAndQuality) {
  struct Case {
    const char* name;
    const char* root;
    int index;
    const char* quality;
  };
  const Case cases[] = {{"C", "C ", 5, "(major)"},     {"Bb7", "Bb", 3, "7"},
                        {"F#m7b5", "F#", 13, "m7b5"},  {"G/B", "G ", 15, "/B"},
                        {"Ab", "Ab", 0, "(major)"},    {"G#", "G#", 16, "(major)"},
                        {"D(add9)", "D ", 8, "(add9)"}};
  for (const Case& c : cases) {
    ChordNameParts parts;
    ASSERT_TRUE(SplitChordName(c.name, parts)) << c.name;
    EXPECT_EQ(parts.root, c.root) << c.name;
    EXPECT_EQ(parts.rootIndex, c.index) << c.name;
    EXPECT_EQ(parts.quality, c.quality) << c.name;
    EXPECT_EQ(JoinChordName(parts.rootIndex, parts.quality), c.name) << c.name;
  }
}

// A failed split must leave the output untouched, which the preset "kept" quality checks.
// Lowercase letters, H, E#, Fb, B# and Cb are not root codes.
TEST(ChordNameGrammar, RefusesNamesWithoutARoot) {
  for (const char* name : {"", "H7", "c", "#", "N.C.", "E#", "Fb7", "B#", "Cbm"}) {
    ChordNameParts parts;
    parts.quality = "kept";
    EXPECT_FALSE(SplitChordName(name, parts)) << name;
    EXPECT_EQ(parts.quality, "kept") << name;
  }
}

// A code is looked up only as a whole pair at a pair boundary. So "bA", made of the end of one
// code and the start of the next, finds nothing. Codes of one or three characters, or with a zero
// byte, also find nothing.
TEST(ChordNameGrammar, RootCodesMatchWholePairsOnly) {
  struct Case {
    std::string code;
    int index;
  };
  const Case cases[] = {
      {"Ab", 0}, {"A ", 1}, {"G#", 16},   // real roots
      {"bA", -1}, {" C", -1}, {"#G", -1},  // pairs across two neighbouring roots
      {std::string("A\0", 2), -1},          // a zero byte inside the code
      {"A", -1}, {"Abb", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChordRootIndex(CString(c.code.data(), static_cast<int>(c.code.size()))), c.index) << c.code;
  }
}

// Chart spelling moves one semitone per step and reports them. Name spelling visits every code, so
// an enharmonic step such as C# to Db costs no semitones. Zero or negative steps change nothing.
// Large counts wrap: 35 name steps from C# are two 17-code octaves (24 semitones) plus one step to
// Db. 2000000000 chart steps from Bb leave 2000000000 mod 12 = 8, landing on F#, and the full
// count is still reported.
TEST(ChordNameGrammar, RootsStepByBothSpellings) {
  struct Case {
    const char* from;
    int steps;
    int direction;
    bool chart;
    const char* to;
    int semitones;
  };
  const Case cases[] = {
      {"C ", 2, 1, true, "D ", 2},    {"Bb", 1, 1, true, "B ", 1},
      {"A ", 1, 1, true, "Bb", 1},    {"E ", 1, -1, true, "D#", -1},
      {"Ab", 1, -1, true, "G ", -1},  {"G#", 1, 1, true, "A ", 1},
      {"G ", 1, 1, true, "Ab", 1},    {"D ", 1, -1, true, "C#", -1},
      {"C#", 1, 1, false, "Db", 0},   {"C#", 2, 1, false, "D ", 1},
      {"Eb", 1, -1, false, "D#", 0},  {"G#", 1, 1, false, "Ab", 0},
      {"Ab", 1, -1, false, "G#", 0},  {"G ", 1, 1, false, "G#", 1},
      {"A ", 0, 1, true, "A ", 0},    {"A ", -3, 1, true, "A ", 0},
      {"A#", 25, 1, true, "B ", 25},  {"D#", 26, -1, true, "C#", -26},
      {"C#", 35, 1, false, "Db", 24}, {"Bb", 2000000000, 1, true, "F#", 2000000000},
  };
  for (const Case& c : cases) {
    // 99 is a sentinel: it shows StepChordRoot always writes the semitone count, including zero
    // when nothing moves.
    int semitones = 99;
    const int to = StepChordRoot(ChordRootIndex(c.from), c.steps, c.direction, c.chart, semitones);
    EXPECT_EQ(ChordRootCode(to), c.to) << c.from << " " << c.steps << " " << c.direction << " " << c.chart;
    EXPECT_EQ(semitones, c.semitones) << c.from;
  }
}

// Every step of the chart spelling is one semitone, both ways, so twelve steps
// come back to the same pitch; the name walk visits all 17 codes in an octave.
TEST(ChordNameGrammar, StepsKeepPitchArithmetic) {
  for (int root = 0; root < kChordRootCount; ++root) {
    for (const int direction : {1, -1}) {
      int semitones = 0;
      const int one = StepChordRoot(root, 1, direction, true, semitones);
      // Adding 24 keeps the left operand non-negative for differences within an octave, since % on
      // a negative value gives a negative remainder in C++.
      EXPECT_EQ((ChordRootPitch(one) - ChordRootPitch(root) - direction + 24) % 12, 0) << root;
      EXPECT_EQ(ChordRootPitch(StepChordRoot(root, 12, direction, true, semitones)), ChordRootPitch(root));
      // Seventeen name-spelling steps bring back the same index, and the reported semitones are
      // one octave in the step direction.
      EXPECT_EQ(StepChordRoot(root, 17, direction, false, semitones), root);
      EXPECT_EQ(semitones, 12 * direction) << root;
    }
  }
}

// The bass moves by the root's interval: G to Ab is one semitone, so "/B" becomes "/C", and D to E
// moves "/F#" to "/G#". A lowercase bass is read and written in the new spelling, so "/f" becomes
// "/Gb". A quality without a valid bass code after the slash comes back unchanged, as with "/H",
// "/", "/Cb" or "/F#x".
TEST(ChordNameGrammar, SlashBassFollowsTheRoot) {
  struct Case {
    const char* quality;
    const char* oldRoot;
    const char* newRoot;
    const char* result;
  };
  const Case cases[] = {
      {"/B", "G ", "Ab", "/C"},   {"/F#", "D ", "E ", "/G#"},   {"m7/Eb", "C ", "D ", "m7/F"},
      {"/f", "F ", "Gb", "/Gb"},  {"/bb", "C ", "C#", "/B"},    {"/E", "C ", "Db", "/F"},
      {"m7", "C ", "D ", "m7"},   {"/H", "C ", "D ", "/H"},     {"/", "C ", "D ", "/"},
      {"/Cb", "C ", "D ", "/Cb"}, {"/F#x", "C ", "D ", "/F#x"}, {"(major)", "C ", "D ", "(major)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TransposeSlashBass(c.quality, ChordRootIndex(c.oldRoot), ChordRootIndex(c.newRoot)), c.result)
        << c.quality << " " << c.oldRoot << "->" << c.newRoot;
}

// A designed chord's details that start with a slash bass name the chord
// over it; any other details are a description and name nothing.
TEST(ChordNameGrammar, DetailsNameABassOnlyWhenTheyStartWithOne) {
  struct Case {
    const char* details;
    const char* type;
    const char* bass;
    const char* quality;
  };
  const Case cases[] = {
      {"/F#", "(major)", "F#", "/F#"},     {"/Bb open voicing", "m7", "Bb", "m7/Bb"},
      {"/G", "", "G", "/G"},               {"F#", "(major)", "", "(major)"},
      {"/H", "m", "", "m"},                {"/E#", "(major)", "", "(major)"},
      {"/F#m", "(major)", "", "(major)"},  {"/", "7", "", "7"},
      {" /F#", "(major)", "", "(major)"},  {"open /G", "sus4", "", "sus4"},
  };
  // A bass is found only when the slash is the very first character and is followed by a root
  // code, then the end or a blank. So "/F#m", "/E#" and " /F#" name none. QualityOverBass appends
  // "/bass" to the type, dropping "(major)", and returns the type unchanged for an empty bass.
  for (const Case& c : cases) {
    const CString bass = SlashBassOfDetails(c.details);
    EXPECT_EQ(bass, c.bass) << c.details;
    EXPECT_EQ(QualityOverBass(c.type, bass), c.quality) << c.details;
  }
}

}  // namespace

}  // namespace chord_name_grammar_test
}  // namespace
