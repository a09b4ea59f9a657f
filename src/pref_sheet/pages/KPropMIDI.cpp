/*
 * Builds the MIDI Playback preferences page. DeclareControls binds the playback, instrument and
 * effect members to controls, and DescribeLayout sets those controls in two columns. The sixteen
 * effect check boxes come from two parallel tables: kEffectIds in the header and kEffectCaptions
 * here. As a result, effects[i], kEffectIds[i] and kEffectCaptions[i] always describe the same
 * effect.
 */
#include "pref_sheet/pages/KPropMIDI.h"

#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

namespace {
// The captions of the effect check boxes, in the order of kEffectIds.
constexpr const char* kEffectCaptions[KPropMIDI::kEffectCount] = {
    "&Bends",
    "&Accents and crescendo/decrescendo",
    "&Fermata",
    "&Glissando and up/down strokes",
    "&Multi-bar rests",
    "Trem&olo notes",
    "Trills, morde&nts, and turns",
    "Vibrato and whamm&y bar",
    "Sli&des",
    "Gra&ce Notes",
    "Tri&plets/Tuplets",
    "Multiple repeats (such as \"&3 times\")",
    "Octave shifts ( &8va and 8vb )",
    "Bar &repeats (prev. one or two bars)",
    "&Tempo changes",
    "&Stacatto Effect",
};
}  // namespace

void KPropMIDI::DeclareControls(DialogControls& c) {
  c.SetTitle("MIDI Playback");
  c.Group(kIdPlaybackBox, "Playback");
  LabelledNumber(c, kIdTempo, "Tempo (beats per minute):", tempo, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdLoudness, "Loudness of new lines (0-127):", loudness, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdDevice, "Default MIDI output device (menu item number):", outputDevice, kAnyLow,
                 kAnyHigh);
  c.Check(kIdLoop, "&Loop", loop);
  c.Check(kIdIgnoreRepeats, "&Ignore repeats", ignoreRepeats);
  c.Check(kIdShowCaret, "S&how caret", showCaret);
  c.Check(kIdPlayWhileEditing, "Play notes entered while editing a score", playWhileEditing);
  c.Group(kIdInstrumentsBox, "Instruments of unlabelled lines (General MIDI numbers)");
  LabelledNumber(c, kIdTreble, "Treble:", treble, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdBass, "Bass:", bass, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdTab, "Tab:", tab, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdAlto, "Alto:", alto, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdTenor, "Tenor:", tenor, kAnyLow, kAnyHigh);
  LabelledNumber(c, kIdBassTab, "Bass tab:", bassTab, kAnyLow, kAnyHigh);
  c.Check(kIdTabLower, "Play Tab, \"Guitar\" and \"Gtr\" lines 8&va lower", tabOctaveLower);
  c.Group(kIdEffectsBox, "Effects to play");
  // Declares one check box per effect, each bound to its own element of effects and captioned from
  // the same index.
  for (int i = 0; i < kEffectCount; ++i) c.Check(kEffectIds[i], kEffectCaptions[i], effects[i]);
  LabelledNumber(c, kIdDepth, "Bend/vibrato/whammy depth factor %:", depthFactor, kAnyLow, kAnyHigh);
  HelpButton(c, kIdHelp, HelpTopic::kPropsMidi);
}

void KPropMIDI::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // The box is filled by a loop rather than listed by hand, so it shows the check boxes in
  // kEffectIds order, with the depth field after them.
  DialogLayoutItem effects = Box(kIdEffectsBox, {});
  for (const UINT id : kEffectIds) effects.children.push_back(Ctl(id));
  effects.children.push_back(Form({FieldOf(kIdDepth)}));
  // The left column holds playback and instruments, and the right column holds the effects box.
  // Each column ends in Stretch so its boxes sit at the top.
  layout.children = {Row({
      Column({Box(kIdPlaybackBox,
                  {Form({FieldOf(kIdTempo), FieldOf(kIdLoudness), FieldOf(kIdDevice)}), Ctl(kIdLoop),
                   Ctl(kIdIgnoreRepeats), Ctl(kIdShowCaret), Ctl(kIdPlayWhileEditing)}),
              Box(kIdInstrumentsBox, {Form({FieldOf(kIdTreble), FieldOf(kIdBass), FieldOf(kIdTab),
                                            FieldOf(kIdAlto), FieldOf(kIdTenor), FieldOf(kIdBassTab)}),
                                      Ctl(kIdTabLower)}),
              Stretch()}),
      Column({effects, Stretch()}),
  })};
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}
