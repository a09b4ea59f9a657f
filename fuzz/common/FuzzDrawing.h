#pragma once
// Drawing and printing a score view without a window system, as the targets
// that read outside values into a score or the preferences do: the whole
// score drawn on a device context that keeps the drawing state and paints
// nothing, then paginated and the first and last sheet of each of its rows
// printed to a printer of that kind. Whatever values reached the view,
// drawing and printing must not overflow, read out of bounds or hang.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "FuzzEnvironment.h"
#include "platform/CDC.h"
#include "platform/FakeUiPort.h"
#include "platform/PrintJob.h"
#include "view/CStavlinView.h"

// A device context that keeps the drawing state as the recording one does but
// paints nothing and writes nothing down, nor do the memory device contexts
// made from it (one for each symbol picture drawn): a target draws far more
// than anyone reads, and describing every call as text would spend its time
// there.
class SilentDC : public CDC {
 public:
  explicit SilentDC(const DeviceCaps& caps = DeviceCaps(), bool printing = false, bool memory = false)
      : CDC(caps, nullptr, printing, memory) {}

 protected:
  std::unique_ptr<CDC> NewCompatibleDC(const DeviceCaps& caps) override {
    return std::make_unique<SilentDC>(caps, false, true);
  }
  // Symbol pictures go as they go on the program's devices: straight from
  // their pixels on a screen, through a memory device context on a printer.
  bool DeviceBltPixels(const CRect&, const PixelSurface&, const CRect&, COLORREF, DWORD) override {
    return IsPrinting() == FALSE;
  }
};

// A printer of 8 x 10.5 inches at 360 dots per inch whose pages are drawn on
// a silent device context.
class FuzzPrintTarget : public KPrintTarget {
 public:
  FuzzPrintTarget() : m_dc(Caps(), true) {}
  DeviceCaps Caps() const override {
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = caps.logPixelsY = 360;
    caps.horzRes = m_orientation == DMORIENT_LANDSCAPE ? 3780 : 2880;
    caps.vertRes = m_orientation == DMORIENT_LANDSCAPE ? 2880 : 3780;
    return caps;
  }
  int GetOrientation() const override { return m_orientation; }
  void SetOrientation(int value) override { m_orientation = value; }
  CDC* BeginPainting() override { return &m_dc; }
  bool NewPage() override {
    ++pages;
    return true;
  }
  bool EndPainting() override {
    ++pages;
    return true;
  }
  int pages = 0;

 private:
  int m_orientation = DMORIENT_PORTRAIT;
  SilentDC m_dc;
};

// The sheets after sheet `after` that show every line of a score paginated
// into `rows` (`count` sheets in all): the first and the last sheet of each
// row (a row wider than the sheet goes on over more sheets to the right, each
// drawing the row's lines again further along), as runs of consecutive
// sheets; the last sheet when none is left.
inline std::vector<std::pair<UINT, UINT>> RowEndSheets(const std::vector<CStavlinView::KPageRow>& rows,
                                                       int count, UINT after) {
  std::vector<UINT> sheets;
  UINT start = 1;
  for (const CStavlinView::KPageRow& row : rows) {
    const UINT end = start + static_cast<UINT>(std::max(1, row.sheets)) - 1;
    for (UINT sheet : {start, end}) {
      if (sheet > after && (sheets.empty() || sheets.back() != sheet)) sheets.push_back(sheet);
    }
    start = end + 1;
  }
  if (sheets.empty()) sheets.push_back(static_cast<UINT>(std::max(1, count)));
  std::vector<std::pair<UINT, UINT>> runs;
  for (UINT sheet : sheets) {
    if (!runs.empty() && runs.back().second + 1 == sheet)
      runs.back().second = sheet;
    else
      runs.emplace_back(sheet, sheet);
  }
  return runs;
}

// The printer, noting the view's pagination as the printing has it when the
// first page begins (after a print has taken the printer's page and
// orientation and paginated again if they differed).
class PaginationNotingPrinter : public FuzzPrintTarget {
 public:
  explicit PaginationNotingPrinter(const CStavlinView& view) : m_view(view) {}
  CDC* BeginPainting() override {
    rows = m_view.m_pageRows;
    count = m_view.m_pageCount;
    return FuzzPrintTarget::BeginPainting();
  }
  std::vector<CStavlinView::KPageRow> rows;
  int count = 0;

 private:
  const CStavlinView& m_view;
};

// Draws the whole score as the window paints it, paginates it, and prints
// the first and the last sheet of every row: each run of them is a print of
// those pages from the print dialog, worked out from the pagination the
// print starts with; whether sheets are left after it is asked of the
// pagination its pages were printed with (the first print may find another
// printer page than the preferences held and paginate again). Every line is
// printed and every sheet is walked to; the sheets between the ends of a wide
// row, thousands where a damaged score or page setting makes the sheet tiny,
// would only draw the same lines again. A print that paints nothing (its
// size alert cancelled) ends the printing.
inline void DrawAndPrint(CStavlinView& view, FakeUiPort& ui) {
  {
    SilentDC screen;
    screen.IntersectClipRect(0, 0, 1 << 20, 1 << 20);
    view.OnDraw(&screen);
  }
  view.ComputePageMargins();
  view.CountPages();
  UINT printed = 0;
  bool more = false;
  ui.AnswerPrint([&view, &printed, &more](KPrintJob& job, KPrintKind) {
    more = false;
    CPrintInfo info;
    if (!job.OnPreparePrinting(info)) return false;
    const std::pair<UINT, UINT> sheets = RowEndSheets(view.m_pageRows, view.m_pageCount, printed).front();
    // Only a print that goes on past the sheets printed may be followed by
    // another, so the printing ends.
    const bool onward = sheets.first > printed;
    info.SetPageRange(sheets.first, sheets.second);
    printed = std::max(printed, sheets.second);
    PaginationNotingPrinter printer(view);
    const bool painted = RunPrintPages(job, info, printer) > 0;
    more = painted && onward && RowEndSheets(printer.rows, printer.count, printed).front().first > printed;
    return painted;
  });
  do {
    view.OnFilePrint();
  } while (more);
  // The script and what it holds are freed with this input.
  ui.AnswerPrint(nullptr);
}
