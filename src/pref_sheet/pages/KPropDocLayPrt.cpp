/*
 * Builds and runs the Document, Layout and Printing preferences page. DeclareControls binds each
 * public member to a control, giving number ranges, radio groups and action buttons, and
 * DescribeLayout places those controls in three columns of group boxes. The action buttons and the
 * unit radios work on the controls' text, not on the members. They copy mainRect or lastDocRect
 * into the size fields, put a browsed folder into the start-folder field, or rescale the four
 * margin fields. OnInitDialog records the unit the margins are first shown in, and ConvertMargins
 * keeps that record current so each switch converts from the right unit.
 */
#include "pref_sheet/pages/KPropDocLayPrt.h"

#include "dialogs/DialogTextFont.h"
#include "dialogs/MarginUnits.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"
#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

namespace {
// String-table id of the folder browser's title, loaded by OnBrowseStartFolder.
constexpr UINT kStartFolderTitle = 8127;
}  // namespace

void KPropDocLayPrt::DeclareControls(DialogControls& c) {
  c.SetTitle("Document, Layout and Printing");
  c.Group(kIdMainBox, "Stavlin window");
  // The last two arguments give the accepted range: a window from 50 to 2500 wide, placed 0 to
  // 2500 from the edge.
  LabelledNumber(c, kIdMainWidth, "Width:", mainWidth, 50, 2500);
  LabelledNumber(c, kIdMainHeight, "Height:", mainHeight, 50, 2500);
  LabelledNumber(c, kIdMainLeft, "Horizontal position:", mainLeft, 0, 2500);
  LabelledNumber(c, kIdMainTop, "Vertical position:", mainTop, 0, 2500);
  c.Button(kIdMainCurrent, "&Current Size and Pos", DialogButtonRole::kAction,
           [this] { OnCurrentWindowSize(); });
  c.Group(kIdDocBox, "New documents");
  LabelledNumber(c, kIdDocWidth, "Width:", docWidth, 40, 2500);
  LabelledNumber(c, kIdDocHeight, "Height:", docHeight, 40, 2500);
  LabelledNumber(c, kIdDocLeft, "Horizontal position:", docLeft, 0, 2500);
  LabelledNumber(c, kIdDocTop, "Vertical position:", docTop, 0, 2500);
  c.Button(kIdDocCurrent, "C&urrent Size and Pos", DialogButtonRole::kAction,
           [this] { OnCurrentNewDocSize(); });
  c.Group(kIdStartupBox, "Open a score at start-up");
  // startupAction holds the position of the chosen radio in list order: 0 for none, 1 for new, 2
  // for last.
  Radios(c, startupAction, {{kIdStartupNone, "no,"}, {kIdStartupNew, "new, or"}, {kIdStartupLast, "last"}});
  LabelledEdit(c, kIdStartFolder, "Start folder:", startFolder);
  c.Button(kIdBrowse, "Br&owse", DialogButtonRole::kAction, [this] { OnBrowseStartFolder(); });

  c.Group(kIdMarginsBox, "Margins (new scores)");
  // units is the index of the chosen unit radio. Each radio's handler converts the margin fields'
  // text as soon as the choice changes, without waiting for OK.
  c.RadioGroup(kIdInches, "&Inches", units).WhenChanged([this] { OnInches(); });
  c.Radio(kIdMillimetres, "&Millimeters").WhenChanged([this] { OnMillimeters(); });
  LabelledReal(c, kIdTop, "Top:", marginTop);
  LabelledReal(c, kIdBottom, "Bottom:", marginBottom);
  LabelledReal(c, kIdLeft, "Left:", marginLeft);
  LabelledReal(c, kIdRight, "Right:", marginRight);
  LabelledNumber(c, kIdSize, "Printout size, % of normal:", printSize, 20, 400);
  // kAnyLow and kAnyHigh are used where this page sets no range of its own, as for the overlap and
  // font scaling.
  LabelledNumber(c, kIdOverlap, "Horizontal page overlap (pixels):", overlap, kAnyLow, kAnyHigh);
  c.Check(kIdShowBreaks, "Sho&w page breaks (based on margins)", showPageBreaks);
  c.Check(kIdAlert, "&Alert if score is slightly larger than page size", alert);

  c.Group(kIdNumberBox, "Page numbering");
  Radios(c, numberType,
         {{kIdNumberNone, "&None"},
          {kIdNumberFileName, "File Name + &Page #"},
          {kIdNumberText, "Page Numbering Te&xt + Page #"}});
  Radios(c, numberVertical, {{kIdNumberTop, "&Top  or"}, {kIdNumberBottom, "&Bottom of page"}});
  Radios(c, numberHorizontal,
         {{kIdNumberLeft, "&Left"},
          {kIdNumberCentre, "C&enter"},
          {kIdNumberRight, "&Right"},
          {kIdNumberAlternate, "Pg 1,&3... Right / Pg 2,4... Left"}});
  c.Check(kIdXofY, "Use Pg. X of &Y format", pageXofY);
  c.Button(kIdNumberFont, "Set &Font of Page # Text...", DialogButtonRole::kAction,
           [this] { OnPageNumberFont(); });

  c.Group(kIdCorrectionsBox, "Printing corrections");
  LabelledNumber(c, kIdSymbolX, "Symbol size, horizontal %:", symbolSizeX, 60, 140);
  LabelledNumber(c, kIdSymbolY, "Symbol size, vertical %:", symbolSizeY, 60, 140);
  LabelledNumber(c, kIdClipping, "Clipping:", clipping, 0, 99);
  LabelledNumber(c, kIdStaffLine, "Staff-line thickness:", staffLineThickness, 1, 20);
  LabelledNumber(c, kIdSlur, "Slur (tie) thickness:", slurThickness, 1, 10);
  LabelledNumber(c, kIdTabDigit, "Tab-digit position (+/-):", tabDigitPosition, -5, 5);
  LabelledNumber(c, kIdFontScaling, "Font scaling %:", fontScaling, kAnyLow, kAnyHigh);
  c.Check(kIdInvertDiagrams, "Chord Diagrams (invert colour)", invertDiagrams);
  HelpButton(c, kIdHelp, HelpTopic::kPropsDocLayPrt);
  // pageNumberFont has no control of its own. OnPageNumberFont edits it in place through
  // ChooseTextFont.
  c.Keep(pageNumberFont);
}

void KPropDocLayPrt::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // The three side-by-side columns hold the window and start-up settings, then margins and page
  // numbering, then printing corrections. Each column ends in Stretch so its boxes stay at the top
  // when another column is taller.
  layout.children = {Row({
      Column({Box(kIdMainBox, {Form({FieldOf(kIdMainWidth), FieldOf(kIdMainHeight), FieldOf(kIdMainLeft),
                                     FieldOf(kIdMainTop)}),
                               Ctl(kIdMainCurrent)}),
              Box(kIdDocBox, {Form({FieldOf(kIdDocWidth), FieldOf(kIdDocHeight), FieldOf(kIdDocLeft),
                                    FieldOf(kIdDocTop)}),
                              Ctl(kIdDocCurrent)}),
              Box(kIdStartupBox, {Row({Ctl(kIdStartupNone), Ctl(kIdStartupNew), Ctl(kIdStartupLast)}),
                                  Form({FieldOf(kIdStartFolder)}), Ctl(kIdBrowse)}),
              Stretch()}),
      Column({Box(kIdMarginsBox, {Row({Ctl(kIdInches), Ctl(kIdMillimetres)}),
                                  Form({FieldOf(kIdTop), FieldOf(kIdBottom), FieldOf(kIdLeft),
                                        FieldOf(kIdRight), FieldOf(kIdSize), FieldOf(kIdOverlap)}),
                                  Ctl(kIdShowBreaks), Ctl(kIdAlert)}),
              Box(kIdNumberBox, {Ctl(kIdNumberNone), Ctl(kIdNumberFileName), Ctl(kIdNumberText),
                                 Row({Ctl(kIdNumberTop), Ctl(kIdNumberBottom)}),
                                 Row({Ctl(kIdNumberLeft), Ctl(kIdNumberCentre), Ctl(kIdNumberRight)}),
                                 Ctl(kIdNumberAlternate), Ctl(kIdXofY), Ctl(kIdNumberFont)}),
              Stretch()}),
      Column({Box(kIdCorrectionsBox, {Form({FieldOf(kIdSymbolX), FieldOf(kIdSymbolY), FieldOf(kIdClipping),
                                            FieldOf(kIdStaffLine), FieldOf(kIdSlur), FieldOf(kIdTabDigit),
                                            FieldOf(kIdFontScaling)}),
                                      Ctl(kIdInvertDiagrams)}),
              Stretch()}),
  })};
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}

BOOL KPropDocLayPrt::OnInitDialog() {
  KModalDialog::OnInitDialog();
  // Recorded after the base initialisation, so it is the unit the page opened with. ConvertMargins
  // uses it as the source unit of the first conversion.
  m_unitsShown = units;
  return TRUE;
}

void KPropDocLayPrt::OnCurrentWindowSize() {
  // Takes effect in the fields: the members follow when OK takes them.
  DialogControls& c = Controls();
  // The ids and mainRect share one order: width, height, left, top. With mainRect {800, 600, 10,
  // 20}, the Width field gets "800" and the Vertical position field gets "20".
  const UINT ids[4] = {kIdMainWidth, kIdMainHeight, kIdMainLeft, kIdMainTop};
  for (int k = 0; k < 4; ++k) c.SetText(ids[k], std::to_string(mainRect[k]));
}

void KPropDocLayPrt::OnCurrentNewDocSize() {
  DialogControls& c = Controls();
  const UINT ids[4] = {kIdDocWidth, kIdDocHeight, kIdDocLeft, kIdDocTop};
  // This is the same copy as in OnCurrentWindowSize, done for the New documents fields and taken
  // from lastDocRect, the last score window's rectangle.
  for (int k = 0; k < 4; ++k) c.SetText(ids[k], std::to_string(lastDocRect[k]));
}

void KPropDocLayPrt::OnBrowseStartFolder() {
  // The browser starts from whatever the field shows now, even text typed but not yet taken. If
  // BrowseForFolder returns false, the field is left as it was.
  CString folder(std::string_view(Controls().Text(kIdStartFolder)));
  if (CurrentUiPort().BrowseForFolder(LoadString(kStartFolderTitle), folder))
    Controls().SetText(kIdStartFolder, folder.Str());
}

// ChooseTextFont works on the pageNumberFont member itself, since no control shows the font.
void KPropDocLayPrt::OnPageNumberFont() { ChooseTextFont(pageNumberFont); }

void KPropDocLayPrt::ConvertMargins(int newUnits) {
  // The conversion runs from the unit shown now to the new one, and only then is the new unit
  // recorded. Updating m_unitsShown first would make the conversion go from newUnits to newUnits.
  ConvertMarginFields(Controls(), {kIdTop, kIdBottom, kIdLeft, kIdRight}, m_unitsShown, newUnits);
  m_unitsShown = newUnits;
}

void KPropDocLayPrt::OnInches() { ConvertMargins(kMarginInches); }

void KPropDocLayPrt::OnMillimeters() { ConvertMargins(kMarginMillimetres); }

void KPropDocLayPrt::OnHelp() { ShowHelpTopic(HelpTopic::kPropsDocLayPrt); }
