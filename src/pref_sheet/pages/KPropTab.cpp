/*
 * Builds preferences page 4 and keeps its tuning texts current. NamesOf turns a tuning string into
 * the string names shown. ShowTuningTexts writes those names into the two name labels and the two
 * button captions. OnInitDialog runs ShowTuningTexts once the base dialog exists. Each "make
 * default" button copies the tuning in use into the matching default, sets its changed flag and
 * calls ShowTuningTexts again, so the labels follow each press.
 */
#include "pref_sheet/pages/KPropTab.h"

#include "common/TuningCodec.h"
#include "dialogs/DialogTextFont.h"
#include "platform/UiPort.h"
#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

namespace {
// String-table ids of the two button captions; AfxFormatString1 puts a tuning's names in place of
// the resource's %1.
constexpr UINT kMakeDefaultText = 8000;
constexpr UINT kMakeBassDefaultText = 8001;
constexpr int kNamesLength = 12;
// With kKindPosition 12, NamesOf checks the thirteenth character of a tuning at least 15
// characters long.
constexpr int kPlainTuningLength = 15;
constexpr int kKindPosition = 12;
}  // namespace

CString KPropTab::NamesOf(const CString& tuning) {
  // A tuning of one character (or none) stands for the guitar's.
  const CString& text = tuning.GetLength() <= 1 ? CString(kStandardTuning) : tuning;
  // Example: kStandardTuning is 25 characters long and has ' ' at index 12 (after "E A D G B E "),
  // so it goes through GetTuningNoteNames. A tuning of 15 or more characters with any other
  // character at index 12 is normalized and cut to 12 characters.
  if (text.GetLength() < kPlainTuningLength || text[kKindPosition] == '*' || text[kKindPosition] == ' ') {
    CString names;
    GetTuningNoteNames(text, names);
    return names;
  }
  return NormalizeTuningName(text).Left(kNamesLength);
}

// ShowTuningTexts replaces both button captions and fills both empty name labels once the dialog
// starts.
void KPropTab::DeclareControls(DialogControls& c) {
  c.SetTitle("Tab, Rhythm, and Text Lines, Chord Line Tuning");
  c.Group(kIdTuningBox, "Default tunings of new tab and chord lines");
  c.Static(kIdTuningLabel, "Default tuning:");
  c.Static(kIdTuningNames, "");
  c.Button(kIdMakeTuningDefault, "Make &current tuning ( Ab Ab Ab Ab Ab Ab ) the default",
           DialogButtonRole::kAction, [this] { OnMakeTuningDefault(); });
  c.Static(kIdBassTuningLabel, "Default bass tuning:");
  c.Static(kIdBassTuningNames, "");
  c.Button(kIdMakeBassDefault, "Make cur. &bass tuning ( Ab Ab Ab Ab Ab Ab ) default",
           DialogButtonRole::kAction, [this] { OnMakeBassTuningDefault(); });
  c.Group(kIdTabBox, "Tab lines");
  c.Check(kIdAltPitches, "Show &alternate tuning pitches on staff", altPitches);
  c.Check(kIdStems, "Sh&ow note stems on Tab fingering", stemsOnTab);
  c.Check(kIdTabWord, "Show \"TAB\" on sta&ff", tabWord);
  c.Check(kIdFretFromPrevious, "During translation &set fret position based on previous position",
          fretFromPrevious);
  c.Check(kIdBanjo, "Use \"banjo fingering\" on &5th string", banjoFingering);
  c.Check(kIdDulcimer,
          "Use \"+\" notation for &Dulcimer fret numbering ( eg. 5, 6, 6+, 7...  vs.  5, 6, 7, 8... )",
          dulcimerPlus);
  LabelledNumber(c, kIdTabSpacing, "Spacing between lines on the tab staff (8-16):", tabSpacing, 8, 16);
  // Both this field and the title threshold accept any int except INT_MIN.
  LabelledNumber(c, kIdBanjoFret, "Banjo 5th string start fret:", banjoStartFret, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdTitleThreshold, "Title-font threshold (points):", titleThreshold, kAnyLow, kAnyHigh);
  c.Check(kIdResetBarCount, "R&eset bar count after title fonts", resetBarCount);
  c.Group(kIdFontsBox, "Fonts");
  c.Button(kIdTabFont, "Choose a new font for fingering on &Tab lines...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(tabFont); });
  c.Button(kIdRhythmFont, "Choose the default &Rhythm line font...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(rhythmFont); });
  c.Button(kIdTextFont, "Choose the default te&xt font...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(textFont); });
  HelpButton(c, kIdHelp, HelpTopic::kPropsTab);
  // The fonts, the default tunings the buttons write, currentTuning and the two changed flags are
  // all passed to Keep.
  for (CString* text : {&tabFont, &rhythmFont, &textFont, &currentTuning, &defaultTuning,
                        &defaultLabelledTuning, &defaultBassTuning})
    c.Keep(*text);
  c.Keep(tuningChanged);
  c.Keep(bassTuningChanged);
}

// The tuning box spans the full width on top. Below it, the tab box and the fonts column share a
// row, and the fonts column ends in Stretch, so its box stays at the top.
void KPropTab::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  layout.children = {
      Box(kIdTuningBox,
          {Row({Ctl(kIdTuningLabel), Ctl(kIdTuningNames), Stretch()}), Ctl(kIdMakeTuningDefault),
           Row({Ctl(kIdBassTuningLabel), Ctl(kIdBassTuningNames), Stretch()}), Ctl(kIdMakeBassDefault)}),
      Row({Box(kIdTabBox, {Ctl(kIdAltPitches), Ctl(kIdStems), Ctl(kIdTabWord), Ctl(kIdFretFromPrevious),
                           Ctl(kIdBanjo), Ctl(kIdDulcimer),
                           Form({FieldOf(kIdTabSpacing), FieldOf(kIdBanjoFret), FieldOf(kIdTitleThreshold)}),
                           Ctl(kIdResetBarCount)}),
           Column({Box(kIdFontsBox, {Ctl(kIdTabFont), Ctl(kIdRhythmFont), Ctl(kIdTextFont)}), Stretch()})}),
  };
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}

// Finds each control by the id DeclareControls gave it, so this must run after the controls exist.
// An empty default bass tuning is one character or shorter, so NamesOf shows it with the guitar's
// names.
void KPropTab::ShowTuningTexts() {
  DialogControls& c = Controls();
  CString caption;
  // The same caption string is reused for the second button; AfxFormatString1 overwrites it.
  AfxFormatString1(caption, kMakeDefaultText, NamesOf(currentTuning));
  c.Find(kIdMakeTuningDefault)->caption = caption.Str();
  AfxFormatString1(caption, kMakeBassDefaultText, NamesOf(currentBassTuning));
  c.Find(kIdMakeBassDefault)->caption = caption.Str();
  c.Find(kIdTuningNames)->caption =
      NamesOf(defaultTuning.IsEmpty() ? CString(kStandardTuning) : defaultTuning).Str();
  c.Find(kIdBassTuningNames)->caption = NamesOf(defaultBassTuning).Str();
}

BOOL KPropTab::OnInitDialog() {
  // The base runs first, so the controls that ShowTuningTexts looks up already exist.
  KModalDialog::OnInitDialog();
  // A current tuning of one character or none becomes the full guitar tuning, so the caption and a
  // later copy to the default both use it.
  if (currentTuning.GetLength() <= 1) currentTuning = kStandardTuning;
  ShowTuningTexts();
  return TRUE;
}

void KPropTab::OnMakeTuningDefault() {
  // Like OnInitDialog, this replaces a tuning of one character or none with the guitar's, so the
  // stored default is always a full tuning.
  defaultTuning = currentTuning.GetLength() <= 1 ? CString(kStandardTuning) : currentTuning;
  defaultLabelledTuning = currentLabelledTuning;
  tuningChanged = 1;
  ShowTuningTexts();
}

void KPropTab::OnMakeBassTuningDefault() {
  // Copied exactly as it is: unlike the treble default, an empty current bass tuning stays empty,
  // and NamesOf then shows the guitar's names for it.
  defaultBassTuning = currentBassTuning;
  bassTuningChanged = 1;
  ShowTuningTexts();
}
