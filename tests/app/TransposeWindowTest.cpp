// Actions | Transpose in the real window, on a fingerstyle piece in D: a
// treble staff bracketed with its tablature in drop D, a melody over a bass.
// Up a tone, every tablature note keeps its column and sounds a tone higher,
// on the string and fret a guitarist plays it; the dialog names the staff's
// key; and the dialog taken as it opens changes nothing.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "dialogs/KDlgTranspose.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "model/KLineGroup.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace transpose_window_test {

namespace {

constexpr const char* kDropD = "D A D G B E  303742475156";
constexpr int kKeyD = 4;
constexpr int kKeyE = 8;
constexpr int kIndexE = 10;
constexpr int kQuarter = 8;
constexpr int kBar = 21;

struct Fret {
  int row;
  int fret;
  friend bool operator==(const Fret&, const Fret&) = default;
};
using Column = std::vector<Fret>;

// Two bars of quarters: the melody on the first strings over the open or
// fretted bass, two columns a single note; an empty column is a bar line.
const std::vector<Column> kPiece = {
    {{2, 7}, {7, 0}}, {{3, 7}}, {{2, 5}, {6, 0}}, {},  // bar
    {{2, 7}, {7, 7}}, {{4, 4}}, {{2, 10}, {7, 5}}, {},
};

class TransposeInTheWindow : public ShellTest {
 protected:
  std::string WritePiece() {
    const std::string path = (Dir() / "piece-in-d.svd").string();
    CStavlinDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    auto* staff = new KStaffLine(0, kKeyD, 0);
    auto* tab = new KTabLine(kKeyD, kDropD, 0);
    for (size_t pos = 0; pos < kPiece.size(); ++pos) {
      const int p = static_cast<int>(pos);
      if (kPiece[pos].empty()) {
        staff->GetObjList()->AddTail(new KChord(p, 1, kBar, 0));
        tab->GetObjList()->AddTail(new KChord(p, 1, kBar, KChord::kTabRhythm));
        continue;
      }
      auto* notes = new KChord(p, 12, kQuarter, 0);
      auto* frets = new KChord(p, kPiece[pos][0].row, KChord::kFirstFret + kPiece[pos][0].fret, KChord::kTabRhythm);
      for (size_t n = 1; n < kPiece[pos].size(); ++n) {
        notes->AddNote(20, kQuarter);
        frets->AddNote(kPiece[pos][n].row, KChord::kFirstFret + kPiece[pos][n].fret);
      }
      staff->GetObjList()->AddTail(notes);
      tab->GetObjList()->AddTail(frets);
    }
    for (KListLine* line : {static_cast<KListLine*>(staff), static_cast<KListLine*>(tab)}) {
      line->UpdateTimeSigCache();
      line->SetStaffLength(700);
      line->SetLabel("Guitar");
    }
    const std::vector<POSITION> positions = {doc.AddTailLine(staff), doc.AddTailLine(tab)};
    const std::vector<int> types = {0, 2};
    auto* group = new KLineGroup(doc.GetNewLineGroupId(), positions, types, kKeyD);
    group->SetSlotBracket(1, 1);
    doc.AddLineGroup(group);
    for (POSITION pos : positions) doc.GetLineAt(pos)->SetGroup(group->GetId(), group);
    group->BindLines(doc);
    group->EqualizeLeadInSteps(doc);
    group->IndentOtherLines();
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    return path;
  }

  KListLine* LineOfType(int type) {
    for (POSITION pos = doc_->GetFirstLinePosition(); pos != nullptr;) {
      KLineObj* line = doc_->GetNextLine(pos);
      if (line->GetType() == type) return line->AsListLine();
    }
    return nullptr;
  }

  // The tablature's columns by position: their frets, first string first.
  std::vector<Column> Frets() {
    std::vector<Column> out;
    const CObList* objects = LineOfType(2)->GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(objects->GetNext(node));
      if (column == nullptr) continue;
      Column frets;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair note = column->GetNote(i);
        if (note.code >= KChord::kFirstFret && note.code <= KChord::kLastFret)
          frets.push_back({note.position, note.code - KChord::kFirstFret});
      }
      std::sort(frets.begin(), frets.end(), [](const Fret& a, const Fret& b) { return a.row < b.row; });
      out.resize(static_cast<size_t>(column->GetPos()) + 1);
      out[static_cast<size_t>(column->GetPos())] = frets;
    }
    return out;
  }

  // The pitches the tablature's columns sound, column by column.
  std::vector<std::vector<int>> Pitches(const std::vector<Column>& columns) {
    const auto* tab = static_cast<const KTabLine*>(LineOfType(2));
    std::vector<std::vector<int>> out;
    for (const Column& column : columns) {
      std::vector<int> pitches;
      for (const Fret& f : column) pitches.push_back(tab->GetPitchAt(f.row, KChord::kFirstFret + f.fret));
      std::sort(pitches.begin(), pitches.end());
      out.push_back(pitches);
    }
    return out;
  }

  std::vector<std::vector<BYTE>> LineBytes() {
    std::vector<std::vector<BYTE>> out;
    for (POSITION pos = doc_->GetFirstLinePosition(); pos != nullptr;) {
      CMemFile file;
      CArchive ar(&file, CArchive::store);
      doc_->GetNextLine(pos)->Serialize(ar);
      ar.Close();
      out.push_back(file.Data());
    }
    return out;
  }

  bool Open() {
    CChildFrame* child = OpenFocused(WritePiece(), pane_);
    if (child == nullptr || pane_ == nullptr) return false;
    doc_ = &child->Document();
    return true;
  }

  void Transpose() {
    QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key_O, QString(), Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
  }

  KViewWidget* pane_ = nullptr;
  CStavlinDoc* doc_ = nullptr;
};

TEST_F(TransposeInTheWindow, UpAToneEveryTabNoteStaysOnAStringAGuitaristPlays) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Open());
  const std::vector<Column> before = Frets();
  ASSERT_EQ(before, kPiece);
  std::string keyShown;
  ui_.AnswerDialog(KDlgTranspose::kTemplateId, [&keyShown](KModalDialog& d) {
    keyShown = static_cast<KDlgTranspose&>(d).keyText.Str();
    d.Controls().Select(KDlgTranspose::kIdTargetKey, kIndexE);
    d.Controls().SetChecked(KDlgTranspose::kIdRaise, 1);
    d.Controls().SetChecked(KDlgTranspose::kIdAll, 1);
    d.Controls().SetChecked(KDlgTranspose::kIdReplace, 1);
    return IDOK;
  });
  Transpose();
  EXPECT_EQ(keyShown, "D   / Bm");
  EXPECT_EQ(LineOfType(0)->GetKeySignatureAt(0), kKeyE);
  EXPECT_EQ(LineOfType(2)->GetKeySignatureAt(0), kKeyE);

  const std::vector<Column> after = Frets();
  // Every column keeps every note, a tone higher.
  std::vector<std::vector<int>> raised = Pitches(before);
  for (std::vector<int>& column : raised)
    for (int& pitch : column) pitch += 2;
  EXPECT_EQ(Pitches(after), raised);
  // Each at the lowest fret that leaves the column's fretted notes within a
  // hand's reach; an open string rings with any of them.
  const std::vector<Column> fingered = {
      {{2, 9}, {7, 2}}, {{2, 4}}, {{2, 7}, {7, 9}}, {}, {{2, 9}, {7, 9}}, {{3, 2}}, {{2, 12}, {6, 0}}, {},
  };
  EXPECT_EQ(after, fingered);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(TransposeInTheWindow, TheDialogAsItOpensChangesNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Open());
  const std::vector<std::vector<BYTE>> before = LineBytes();
  int target = -1;
  int assumed = -1;
  ui_.AnswerDialog(KDlgTranspose::kTemplateId, [&](KModalDialog& d) {
    target = d.Controls().Selected(KDlgTranspose::kIdTargetKey);
    assumed = d.Controls().Selected(KDlgTranspose::kIdAssumedKey);
    return IDOK;
  });
  Transpose();
  EXPECT_EQ(target, 8) << "D   / Bm";
  EXPECT_EQ(assumed, 8);
  EXPECT_EQ(Frets(), kPiece);
  EXPECT_TRUE(LineBytes() == before) << "the staff and the tablature are as they were";
}

}  // namespace

}  // namespace transpose_window_test
}  // namespace
