#pragma once
// The pagination walk's steps over the sheets of a row wider than a sheet
// (ViewPagination.cpp), shared by the count of the sheets and the printing
// that walks to the first sheet asked for.

class CStavlinView;

namespace view_pagination {

// How far the walk moves right from one sheet of a wide row to the next, in
// layout pixels: the sheet's width less the page offset, at least 1.
int SheetStep(const CStavlinView& view);

// Moves the walk over up to `most` further sheets of the wide row it is in,
// leaving it as that many calls of ComputePageBreaks would, but never onto
// the row's last sheet (the call that ends the row stays the walk's own).
// Returns the sheets moved over: 0 outside a wide row.
int SkipRowParts(CStavlinView& view, int most);

}  // namespace view_pagination
