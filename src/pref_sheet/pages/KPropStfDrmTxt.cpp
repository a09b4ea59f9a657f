/*
 * Builds preferences page 3. DeclareControls binds checks, number fields and radio groups to the
 * page's members, and gives the two font buttons actions that call ChooseTextFont on staffTextFont
 * or tripletFont. DescribeLayout places every declared id in two columns of group boxes. The two
 * font strings are passed to Keep at the end of DeclareControls; no control is bound to them.
 */
#include "pref_sheet/pages/KPropStfDrmTxt.h"

#include "dialogs/DialogTextFont.h"
#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

void KPropStfDrmTxt::DeclareControls(DialogControls& c) {
  c.SetTitle("All Staff Lines");
  c.Group(kIdLengthBox, "Staff length");
  c.Check(kIdFixedLength, "Make all lines \"&fixed length\"", fixedLength);
  // kAnyLow..kAnyHigh admits every int except INT_MIN; the label gets id 101955.
  LabelledNumber(c, kIdStaffLength, "Initial staff length (pixels):", staffLength, kAnyLow, kAnyHigh);
  c.Check(kIdExtentMarker, "Show \"&Vertical Extent\" marker (1)", extentMarker);
  c.Check(kIdBarWord, "Show \"Bar\" in bar nu&mbering (2)", barWord);
  c.Group(kIdBarsBox, "Bars");
  // The trailing "..." links this caption to the next one, but autoBars and warnTiming are
  // separate members.
  c.Check(kIdAutoBars, "Automatic bar entr&y, and...", autoBars);
  c.Check(kIdWarnTiming, "...&warn if bar has wrong timing", warnTiming);
  c.Check(kIdAutoWrap, "Auto-w&rap music in edited line...", autoWrap);
  c.Check(kIdRewrap, "...and re-wrap below e&dited line", rewrapBelow);
  c.Check(kIdKeepAligned, "Keep bars ali&gned in grouped lines", keepBarsAligned);
  // The range 1..15 matches the caption.
  LabelledNumber(c, kIdEvenSpacing, "Degree of even symbol spacing (1-15):", evenSpacing, 1, 15);
  c.Group(kIdStemBox, "Automatic stem direction");
  Radios(c, autoStem, {{kIdStemNone, "&None"}, {kIdStemInward, "&Inward"}, {kIdStemOutward, "&Outward"}});
  c.Group(kIdJoinBox, "Auto-join note clusters");
  // All six buttons form one group bound to autoJoin; only kIdJoinNone is declared with
  // RadioGroup.
  Radios(c, autoJoin,
         {{kIdJoinNone, "Non&e"},
          {kIdJoinTimeSignature, "Based on time si&gnature"},
          {kIdJoin16x2, "(16th + 16th)"},
          {kIdJoin16x3, "(16th + 16th + 16th)"},
          {kIdJoin8x2, "(8th + 8th)"},
          {kIdJoin8x3, "(8th + 8th + 8th)"}});
  c.Group(kIdEndsBox, "Vertical lines and connected bars");
  // The label sits in the same row as its two checks (see DescribeLayout).
  c.Static(kIdLeftEndLabel, "At the left end of:");
  c.Check(kIdLeftMusic, "musi&cal", leftBarMusic);
  c.Check(kIdLeftTab, "&Tab", leftBarTab);
  c.Static(kIdRightEndLabel, "At the right end of:");
  c.Check(kIdRightMusic, "m&usical", rightBarMusic);
  c.Check(kIdRightTab, "T&ab", rightBarTab);
  c.Check(kIdKeyboardBars, "treble to bass on &keyboard staff  /", keyboardBars);
  c.Check(kIdTrebleTabBars, "treb&le to Tab on translating pairs", trebleTabBars);
  c.Group(kIdDrumBox, "Drums staff clef");
  Radios(c, drumClefStyle, {{kIdDrumDoubleBars, "double bars"}, {kIdDrumTallBox, "Tall bo&x: []"}});
  c.Group(kIdFontsBox, "Fonts");
  // The action lambda captures this, so the button always changes this page's staffTextFont.
  c.Button(kIdStaffTextFont, "C&hoose the default \"Staff Text\" font...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(staffTextFont); });
  c.Button(kIdTripletFont, "Choose font to use in Tri&plets...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(tripletFont); });
  HelpButton(c, kIdHelp, HelpTopic::kPropsTxtTabStf);
  // Keep is called for each font string, the only members no control is bound to.
  c.Keep(staffTextFont);
  c.Keep(tripletFont);
}

// Lays out the left column as staff length, bars and stems, and the right column as auto-join, end
// lines, drum clef and fonts. The two rows in the end-lines box end in Stretch, so each label and
// its checks stay on the left.
void KPropStfDrmTxt::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  layout.children = {Row({
      Column(
          {Box(kIdLengthBox,
               {Ctl(kIdFixedLength), Form({FieldOf(kIdStaffLength)}), Ctl(kIdExtentMarker), Ctl(kIdBarWord)}),
           Box(kIdBarsBox, {Ctl(kIdAutoBars), Ctl(kIdWarnTiming), Ctl(kIdAutoWrap), Ctl(kIdRewrap),
                            Ctl(kIdKeepAligned), Form({FieldOf(kIdEvenSpacing)})}),
           Box(kIdStemBox, {Row({Ctl(kIdStemNone), Ctl(kIdStemInward), Ctl(kIdStemOutward)})}), Stretch()}),
      Column({Box(kIdJoinBox, {Ctl(kIdJoinNone), Ctl(kIdJoinTimeSignature), Ctl(kIdJoin16x2),
                               Ctl(kIdJoin16x3), Ctl(kIdJoin8x2), Ctl(kIdJoin8x3)}),
              Box(kIdEndsBox, {Row({Ctl(kIdLeftEndLabel), Ctl(kIdLeftMusic), Ctl(kIdLeftTab), Stretch()}),
                               Row({Ctl(kIdRightEndLabel), Ctl(kIdRightMusic), Ctl(kIdRightTab), Stretch()}),
                               Ctl(kIdKeyboardBars), Ctl(kIdTrebleTabBars)}),
              Box(kIdDrumBox, {Row({Ctl(kIdDrumDoubleBars), Ctl(kIdDrumTallBox)})}),
              Box(kIdFontsBox, {Ctl(kIdStaffTextFont), Ctl(kIdTripletFont)}), Stretch()}),
  })};
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}
