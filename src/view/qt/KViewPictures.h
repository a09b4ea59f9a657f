#pragma once
// The pictures a score window keeps of the rows of the score it has shown,
// so that coming back to a place already seen (Page Up after Page Down,
// Ctrl+Home after Ctrl+End, Home after End) costs a copy of what was drawn
// there instead of drawing the score again, and a page key that moves the
// window by less than its height draws only the rows it brings into view.
//
// What they hold: strips of rows of the score as the window drew them (its
// background and the view's drawing, OnDraw, and nothing drawn over that: the
// caret, its slot mark and ledger hint, the object tracker), as wide as the
// window, each under the horizontal scroll position it was drawn at, the page
// rows it covers and the view's key of everything the drawing of those rows
// reads (CStavlinView::ScreenPictureKey). A strip is shown only while its
// key is still the view's key for its rows; one whose key changed is dropped.
// The strips live in one image as tall as kWindowsKept windows, used in turn
// from its top down: a new strip takes the place of the oldest. Rows are
// kept the second time they are drawn (the first time the window only notes
// that it drew them): keeping costs a copy, which a place seen once would
// never pay back.
//
// The store is made when the window takes the keyboard (Prepare), or else
// when the first strip is kept.
//
// When they are dropped: all of them when the window's size changes, and
// (KViewWidget) when the view asks for a repaint other than a page or
// line-end key's (an edit, a command, a setting, the mouse, a timer) and
// when the window loses the keyboard (a dialog may change what the drawing
// reads). A window that loses the keyboard or changes its size gives up the
// store's memory as well, and the next store made, in this window or
// another, takes that memory instead of memory never touched.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class KViewPictures {
 public:
  static constexpr int kWindowsKept = 4;

  // Rows of the score: page y from top to bottom (not included).
  struct Rows {
    int top = 0;
    int bottom = 0;
    bool operator==(const Rows&) const = default;
  };
  // The view's key of the drawing of the rows at the scroll position's x;
  // empty when the drawing cannot be kept.
  using KeyOf = std::function<std::optional<std::uint64_t>(Rows rows)>;

  // Strips are as wide as the window and kWindowsKept windows of them are
  // kept (the memory for them is taken when the first is kept); a window of
  // another size drops every strip.
  void Fit(QSize window);
  // Makes the store for the fitted size now, if not made yet, with its
  // memory written through: the window that has the keyboard takes it
  // before a key needs it, so that no page key pays the first touch of
  // memory never touched (a store given up is taken as it is).
  void Prepare();
  // Copies into the target the rows kept at x, each to the target's row
  // at.y() + (page y - rows.top), from column at.x(); drops the strips met
  // whose key changed. Returns the rows it kept nothing for, top down.
  std::vector<Rows> Show(int x, Rows rows, const KeyOf& keyOf, QImage& target, QPoint at);
  // Makes room for a strip of the rows drawn at x under the key, dropping
  // the strips whose place it takes, and returns its first row in Store();
  // -1 when it does not fit.
  int Reserve(int x, Rows rows, std::uint64_t key);
  // The image the strips live in (drawn into at the rows Reserve gives).
  QImage& Store() { return m_store; }
  // Copies a strip's rows from Store() to the target (as Show does).
  void CopyOut(int storeRow, int count, QImage& target, QPoint at) const;

  // Rows to draw, and whether to keep them.
  struct Piece {
    Rows rows;
    bool keep = false;
    std::uint64_t key = 0;
  };
  // Splits the rows Show reported missing at x into those the window drew
  // before under the same key, to be drawn into a strip and kept, and those
  // it never drew, to be drawn straight into the window: only a place come
  // back to is kept, so that a place seen once (paging on through a score)
  // costs no copy. Notes the latter as drawn.
  std::vector<Piece> Plan(int x, const std::vector<Rows>& missing, const KeyOf& keyOf);
  void DropAll();
  // Drops every strip and gives up the memory they are kept in, for the
  // store of the window that keeps strips next (a window of another size
  // too): a window that loses the keyboard drops its strips all the same.
  void Release();
  bool HoldsStore() const { return !m_store.isNull(); }
  // How many blocks of memory the stores of the program have taken from the
  // system, all told (the others came from a store given up).
  static long long StoreBlocksMade();
  int StripCount() const { return static_cast<int>(m_strips.size()); }
  // The rows Show has copied from kept strips, all told.
  long long RowsShown() const { return m_rowsShown; }

 private:
  int StoreRows() const;

  struct Strip {
    int x = 0;
    Rows rows;
    std::uint64_t key = 0;
    int storeRow = 0;
  };
  QSize m_window;
  QImage m_store;
  int m_next = 0;  // the row of the store the next strip starts at
  std::vector<Strip> m_strips;
  // Rows drawn and not kept, the oldest first (no pixels: storeRow unused),
  // at most kWindowsKept windows of them.
  std::vector<Strip> m_drawn;
  long long m_rowsShown = 0;
};
