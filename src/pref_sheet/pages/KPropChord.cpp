/*
 * The Chord Lines preferences page, covering chord diagrams, fret numbers, barres, fingering, the
 * chord lists, alternate tunings, how variations are shown and the chord-name font.
 * DeclareControls ties each control's id to a member that holds its value, with its label and, for
 * the number fields, their bounds; DescribeLayout then places those same ids in boxes, columns and
 * rows. Every id used in the layout is one that DeclareControls declares, so a control added to
 * one method must be added to the other as well.
 */
#include "pref_sheet/pages/KPropChord.h"

#include "dialogs/DialogTextFont.h"
#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

void KPropChord::DeclareControls(DialogControls& c) {
  c.SetTitle("Chord Lines");
  c.Group(kIdDiagramsBox, "Chord diagrams");
  c.Check(kIdShowDiagrams, "Show Chord D&iagrams", showDiagrams);
  c.Check(kIdVariationNumbers, "Show Chord &Variation Numbering", variationNumbers);
  // Both diagram sizes are percentages with 25 and 250 as their bounds.
  LabelledNumber(c, kIdDiagramWidth, "Diagram width %:", diagramWidth, 25, 250);
  LabelledNumber(c, kIdDiagramHeight, "Diagram height %:", diagramHeight, 25, 250);
  c.Group(kIdFretBox, "Fret number position");
  // Each radio group stores its choice in a single member (here fretPosition), one value for the
  // whole group.
  Radios(c, fretPosition,
         {{kIdFretAsDesigned, "Use &fret position of chords as designed"},
          {kIdFretRight, "&Right"},
          {kIdFretLeft, "&Left"}});
  c.Group(kIdBarreBox, "Barre style");
  Radios(c, barreStyle,
         {{kIdBarreAsDesigned, "&Use barre style of chords as designed"},
          {kIdBarreArcs, "&Arcs"},
          {kIdBarreBars, "&Bars"}});
  c.Group(kIdFingeringBox, "Fingering");
  Radios(c, fingering,
         {{kIdShowFingering, "&Show fingering if available"},
          {kIdHideFingering, "Al&ways hide chord fingering"}});
  c.Group(kIdListBox, "Chord lists");
  c.Check(kIdScan, "Sca&n files for new custom chords", scan);
  c.Check(kIdCustomOnTop, "&Put custom chords on top of list", customOnTop);
  c.Check(kIdOnlyCustom, "Onl&y show custom chords, even when working in standard tuning", onlyCustom);
  c.Check(kIdPlaySelected, "Play sound of s&elected variation", playSelected);
  // The arpeggio delay is given in milliseconds, with 0 and 2000 as its bounds.
  LabelledNumber(c, kIdArpeggioDelay, "Arpeggio note delay (milliseconds):", arpeggioDelay, 0, 2000);
  c.Group(kIdAltBox, "Chords in alternate tunings");
  c.Check(kIdAltFromDictionary, "from chords in Stavlin's chord &dictionary", altFromDictionary);
  c.Check(kIdAltFromCustom, "from all custo&m chords in standard tuning", altFromCustom);
  c.Group(kIdVariationsBox, "Variations show");
  Radios(c, variationsView,
         {{kIdVariationsGrids, "&Grids"},
          {kIdVariationsNotes, "No&tes"},
          {kIdVariationsKeyboards, "&Keyboards"}});
  // The button has no value of its own: its action runs the font dialog on chordNameFont directly,
  // through the page's this.
  c.Button(kIdNameFont, "Choose font for chord names...", DialogButtonRole::kAction,
           [this] { ChooseTextFont(chordNameFont); });
  HelpButton(c, kIdHelp, HelpTopic::kPropsChord);
  // The chord-name font is changed only through the button's dialog, and it is passed to Keep
  // along with the page's other values.
  c.Keep(chordNameFont);
}

void KPropChord::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // Two columns side by side: diagrams, fret position, barre and fingering on the left; lists,
  // alternate tunings, variations and the font button on the right. Each column ends in a Stretch
  // so that its boxes stay packed together at the top.
  layout.children = {Row({
      Column({Box(kIdDiagramsBox, {Ctl(kIdShowDiagrams), Ctl(kIdVariationNumbers),
                                   Form({FieldOf(kIdDiagramWidth), FieldOf(kIdDiagramHeight)})}),
              Box(kIdFretBox, {Ctl(kIdFretAsDesigned), Row({Ctl(kIdFretRight), Ctl(kIdFretLeft)})}),
              Box(kIdBarreBox, {Ctl(kIdBarreAsDesigned), Row({Ctl(kIdBarreArcs), Ctl(kIdBarreBars)})}),
              Box(kIdFingeringBox, {Ctl(kIdShowFingering), Ctl(kIdHideFingering)}), Stretch()}),
      Column({Box(kIdListBox, {Ctl(kIdScan), Ctl(kIdCustomOnTop), Ctl(kIdOnlyCustom), Ctl(kIdPlaySelected),
                               Form({FieldOf(kIdArpeggioDelay)})}),
              Box(kIdAltBox, {Ctl(kIdAltFromDictionary), Ctl(kIdAltFromCustom)}),
              Box(kIdVariationsBox,
                  {Row({Ctl(kIdVariationsGrids), Ctl(kIdVariationsNotes), Ctl(kIdVariationsKeyboards)})}),
              Ctl(kIdNameFont), Stretch()}),
  })};
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}
