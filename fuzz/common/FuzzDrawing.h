#pragma once
// Drawing and printing a score view without a window system, as the targets
// that read outside values into a score or the preferences do: the whole
// score drawn on a device context that keeps the drawing state and paints
// nothing, then paginated and printed page by page to a printer of that kind.
// Whatever values reached the view, drawing and printing must not overflow,
// read out of bounds or hang.

#include <memory>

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

// Draws the whole score as the window paints it, then paginates and prints
// it through the print command.
inline void DrawAndPrint(CStavlinView& view, FakeUiPort& ui) {
  {
    SilentDC screen;
    screen.IntersectClipRect(0, 0, 1 << 20, 1 << 20);
    view.OnDraw(&screen);
  }
  view.ComputePageMargins();
  view.CountPages();
  ui.AnswerPrint([](KPrintJob& job, KPrintKind) {
    CPrintInfo info;
    if (!job.OnPreparePrinting(info)) return false;
    FuzzPrintTarget printer;
    return RunPrintPages(job, info, printer) > 0;
  });
  view.OnFilePrint();
}
