// The root the chord selection dialog opens on when it is given none: the
// major chord of the music's key the first time, then the last chord chosen.

#include <gtest/gtest.h>

#include "ChordSelectFixture.h"
#include "dialogs/KDlgChordSelect.h"

namespace {
namespace chord_select_opening_key_test {

namespace {

class ChordSelectOpeningKey : public ChordSelectFixture {};

TEST_F(ChordSelectOpeningKey, TheFirstPickOpensOnTheMajorChordOfTheMusicsKey) {
  struct Case {
    int keySignature;  // accidentals * 2, + 1 for flats
    const char* root;
  } cases[] = {{0, "C "}, {2, "G "}, {3, "F "}, {6, "A "}, {7, "Eb"}, {14, "C#"}, {15, "B "}, {16, "C "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keySignature);
    KDlgChordSelect dialog;
    dialog.keySignature = c.keySignature;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.key, c.root);
    EXPECT_EQ(dialog.typeName, "(major)");
  }
}

TEST_F(ChordSelectOpeningKey, AfterAPickItOpensOnTheLastChordWhateverTheKey) {
  g_RecentChords[0] = ChordRecord{"E A D G B E  323742475156", "D ", "m", "", 0, 0, 0, 1};
  g_RecentChordCount = 1;
  KDlgChordSelect dialog;
  dialog.keySignature = 0;
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.key, "D ");
  EXPECT_EQ(dialog.typeName, "m");
}

}  // namespace

}  // namespace chord_select_opening_key_test
}  // namespace
