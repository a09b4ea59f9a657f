/*
 * Keeps one pending starting text for the next text dialog, tagged with the view that set it, and
 * runs three modal dialogs. Each Ask function copies its record into the dialog, shows it, and
 * copies the answer back only on IDOK.
 */
#include "view/extobj/ViewExtObjDialogs.h"

#include "dialogs/KDlgExtText.h"
#include "dialogs/KDlgPhraseLine.h"
#include "dialogs/KDlgTriplet.h"
#include "platform/UiPort.h"

namespace {
// The view that typed the words, and the words; one pending text at a time.
struct StartingText {
  const CStavlinView* view = nullptr;
  CString text;
};
// A single slot shared by every view, held in a function-local static; a second StartNextTextWith
// replaces the first before it is taken.
StartingText& Pending() {
  static StartingText pending;
  return pending;
}
}  // namespace

void StartNextTextWith(const CStavlinView& view, const CString& text) { Pending() = {&view, text}; }

CString TakeStartingText(const CStavlinView& view) {
  StartingText& pending = Pending();
  // A call from another view gets an empty string, yet still clears the slot, so a stale text
  // never reaches a later dialog.
  CString text = pending.view == &view ? pending.text : CString();
  pending = {};
  return text;
}

bool AskExtText(KExtTextChoice& choice) {
  KDlgExtText dialog;
  dialog.fontText = choice.fontText;
  dialog.text = choice.text;
  dialog.background = choice.background;
  dialog.link = choice.link;
  if (dialog.DoModal() != IDOK) return false;
  choice.fontText = dialog.fontText;
  // fontPicked is only read back, never sent in, so each run reports afresh whether a font was
  // chosen.
  choice.fontPicked = dialog.fontPicked;
  choice.text = dialog.text;
  choice.background = dialog.background;
  choice.link = dialog.link;
  return true;
}

bool AskTriplet(KTripletChoice& choice) {
  KDlgTriplet dialog;
  dialog.text = choice.text;
  dialog.direction = choice.direction;
  if (dialog.DoModal() != IDOK) return false;
  choice.text = dialog.text;
  choice.direction = dialog.direction;
  return true;
}

bool AskBracketStyle(KBracketChoice& choice) {
  KDlgPhraseLine dialog;
  dialog.fontText = choice.fontText;
  dialog.style = choice.style;
  dialog.textChoice = choice.textChoice;
  dialog.customText = choice.customText;
  if (dialog.DoModal() != IDOK) return false;
  choice.fontText = dialog.fontText;
  choice.fontPicked = dialog.fontPicked;
  choice.style = dialog.style;
  choice.textChoice = dialog.textChoice;
  choice.customText = dialog.customText;
  return true;
}
