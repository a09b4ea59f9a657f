// The print loop after the print dialog: the job is asked for each page until
// it says its pages end or the range does, the output starts only with a
// page to paint, and the job always hears the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PrintJob.h"
#include "platform/RecordingDC.h"

namespace {
namespace print_job_test {

namespace {

// A job of a fixed number of pages that writes down what it was asked.
class CountingJob : public KPrintJob {
 public:
  // With stopAtBegin, OnBeginPrinting clears m_bContinuePrinting before any page is asked for.
  explicit CountingJob(int pages, bool stopAtBegin = false) : m_pages(pages), m_stopAtBegin(stopAtBegin) {}
  CString Title() const override { return "job"; }
  bool OnPreparePrinting(CPrintInfo& info) override {
    info.SetMaxPage(static_cast<UINT>(m_pages));
    return true;
  }
  void OnBeginPrinting(CPrintInfo& info) override {
    calls.push_back("begin");
    if (m_stopAtBegin) info.m_bContinuePrinting = FALSE;
  }
  // Continues only while the page number is within m_pages. With two pages, page 3 gets FALSE,
  // which ends the loop before any print call for it.
  void OnPrepareDC(CDC&, CPrintInfo& info) override {
    calls.push_back("prepare " + std::to_string(info.m_nCurPage));
    info.m_bContinuePrinting = static_cast<int>(info.m_nCurPage) <= m_pages ? TRUE : FALSE;
  }
  void OnPrint(CDC&, CPrintInfo& info) override {
    calls.push_back("print " + std::to_string(info.m_nCurPage));
  }
  // Records whether the printer device was still set at the moment the job heard the end.
  void OnEndPrinting(CPrintInfo& info) override {
    calls.push_back(info.m_device != nullptr ? "end" : "end without a printer");
  }

  std::vector<std::string> calls;

 private:
  int m_pages;
  bool m_stopAtBegin;
};

class CountingTarget : public KPrintTarget {
 public:
  DeviceCaps Caps() const override { return {}; }
  int GetOrientation() const override { return DMORIENT_PORTRAIT; }
  void SetOrientation(int) override {}
  CDC* BeginPainting() override {
    ++begun;
    return &dc;
  }
  // Counts every call; when failNewPage is set, it reports failure.
  bool NewPage() override {
    ++newPages;
    return !failNewPage;
  }
  bool EndPainting() override {
    ++ended;
    return true;
  }
  RecordingDC dc{DeviceCaps(), true};
  int begun = 0;
  int newPages = 0;
  int ended = 0;
  bool failNewPage = false;
};

using Calls = std::vector<std::string>;

// Page 3 is prepared but never printed, because OnPrepareDC refused it. The target is begun and
// ended once and gets one NewPage for the two pages.
TEST(PrintJob, EveryPageUntilTheJobSaysItsPagesEnd) {
  CountingJob job(2);
  CountingTarget target;
  CPrintInfo info;
  job.OnPreparePrinting(info);
  EXPECT_EQ(RunPrintPages(job, info, target), 2);
  EXPECT_EQ(job.calls, (Calls{"begin", "prepare 1", "print 1", "prepare 2", "print 2", "prepare 3", "end"}));
  EXPECT_EQ(target.begun, 1);
  EXPECT_EQ(target.newPages, 1);
  EXPECT_EQ(target.ended, 1);
}

// OnPreparePrinting is not called here. The range 2 to 3 stops the loop after page 3 without
// preparing page 4, and page 1 is never asked for.
TEST(PrintJob, TheRangeEndsThePagesToo) {
  CountingJob job(5);
  CountingTarget target;
  CPrintInfo info;
  info.SetPageRange(2, 3);
  EXPECT_EQ(RunPrintPages(job, info, target), 2);
  EXPECT_EQ(job.calls, (Calls{"begin", "prepare 2", "print 2", "prepare 3", "print 3", "end"}));
}

// A job stopped in OnBeginPrinting never begins or ends the target, yet it still hears the end.
TEST(PrintJob, AJobThatStopsBeforeItsFirstPageMakesNoOutput) {
  CountingJob job(3, true);
  CountingTarget target;
  CPrintInfo info;
  EXPECT_EQ(RunPrintPages(job, info, target), 0);
  EXPECT_EQ(job.calls, (Calls{"begin", "end"}));
  EXPECT_EQ(target.begun, 0);
  EXPECT_EQ(target.ended, 0);
}

// A failing NewPage makes RunPrintPages return -1. The job still hears "end" with its device set,
// the target is ended once, and only after that is m_device cleared.
TEST(PrintJob, AnOutputThatFailsEndsTheJobAndSaysSo) {
  CountingJob job(3);
  CountingTarget target;
  target.failNewPage = true;
  CPrintInfo info;
  EXPECT_EQ(RunPrintPages(job, info, target), -1);
  EXPECT_EQ(job.calls.back(), "end");
  EXPECT_EQ(target.ended, 1);
  EXPECT_EQ(info.m_device, nullptr);
}

}  // namespace

}  // namespace print_job_test
}  // namespace
