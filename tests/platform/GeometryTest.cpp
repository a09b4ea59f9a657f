/*
 * These tests cover CRect, CPoint and CSize under the pixel convention, in which left and top are
 * inside a rectangle while right and bottom lie just outside it. A table of rectangle pairs checks
 * that IntersectRect and UnionRect agree with the & and | operators. The other tests cover point
 * containment, normalization, the difference between empty and null rectangles, moving and
 * resizing, and point and size arithmetic.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Geometry.h"

namespace {
namespace geometry_test {

namespace {

// Each case pairs two operands with the expected intersection result, intersection rectangle and
// union rectangle.
struct RectPair {
  const char* name;
  CRect a;
  CRect b;
  BOOL intersects;
  CRect intersection;
  CRect unionRect;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RectPair& c, std::ostream* os) { *os << c.name; }

class GeometryRectPairs : public ::testing::TestWithParam<RectPair> {};

TEST_P(GeometryRectPairs, IntersectAndUnionFollowThePixelConvention) {
  const RectPair& c = GetParam();
  // out starts at 9s so the test shows that IntersectRect overwrites it, setting it to the null
  // rectangle when nothing overlaps.
  CRect out(9, 9, 9, 9);
  EXPECT_EQ(out.IntersectRect(&c.a, &c.b), c.intersects);
  EXPECT_EQ(out, c.intersection);
  // The & and | operators must agree with the corresponding methods.
  EXPECT_EQ(c.a & c.b, c.intersection);
  CRect joined;
  joined.UnionRect(&c.a, &c.b);
  EXPECT_EQ(joined, c.unionRect);
  EXPECT_EQ(c.a | c.b, c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, GeometryRectPairs,
    ::testing::Values(
        RectPair{"Overlapping", {0, 0, 10, 10}, {5, 5, 20, 8}, TRUE, {5, 5, 10, 8}, {0, 0, 20, 10}},
        // Right and bottom are outside, so rectangles sharing an edge share no pixel.
        RectPair{"SharingAnEdge", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},
        RectPair{"Disjoint", {0, 0, 4, 4}, {6, 6, 8, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 8, 8}},
        RectPair{
            "EmptyOperandIgnoredByUnion", {50, 50, 50, 90}, {1, 2, 3, 4}, FALSE, {0, 0, 0, 0}, {1, 2, 3, 4}},
        RectPair{
            "BothEmptyGiveTheNullRectangle", {5, 5, 5, 5}, {7, 7, 6, 9}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<RectPair>& info) { return std::string(info.param.name); });

// In 10..30 by 20..40, the point (29, 39) is the last pixel inside, while x 30 and y 40 are
// already outside.
TEST(Geometry, PtInRectIncludesLeftAndTopButNotRightAndBottom) {
  const CRect r(10, 20, 30, 40);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
  EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
  EXPECT_FALSE(r.PtInRect(CPoint(9, 25)));
}

TEST(Geometry, NormalizeRectSwapsReversedSidesOnly) {
  // Here right is less than left, which makes the rectangle empty. Normalizing swaps only left and
  // right, since top and bottom are already in order.
  CRect r(30, 5, 10, 25);
  EXPECT_TRUE(r.IsRectEmpty());
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(10, 5, 30, 25));
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_FALSE(r.IsRectEmpty());
}

TEST(Geometry, EmptyAndNullAreDifferentQuestions) {
  // A zero width makes a rectangle empty, but it is null only when all four sides are 0, as after
  // default construction.
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
}

TEST(Geometry, MovingAndResizingKeepTheOtherMeasures) {
  CRect r(10, 10, 20, 30);
  r.OffsetRect(5, -10);
  EXPECT_EQ(r, CRect(15, 0, 25, 20));
  // Each side moves outward by 2 or 3: 15-2=13, 0-3=-3, 25+2=27 and 20+3=23. DeflateRect then
  // moves left in by 1, top by 2, right by 3 and bottom by 4.
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(13, -3, 27, 23));
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(14, -1, 24, 19));
  // MoveToXY keeps the width of 10 and the height of 20.
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 10, 20));
  EXPECT_EQ(r.CenterPoint(), CPoint(5, 10));
  EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
  EXPECT_EQ(r.BottomRight(), CPoint(10, 20));
  EXPECT_EQ(r.Size(), CSize(10, 20));
}

TEST(Geometry, PointArithmeticGivesSizesAndPoints) {
  const CPoint a(7, 9), b(2, 4);
  // Subtracting two points gives a CSize, and adding a size to a point gives a point.
  EXPECT_EQ(a - b, CSize(5, 5));
  EXPECT_EQ(b + CSize(5, 5), a);
  CPoint c = a;
  c -= CSize(7, 9);
  EXPECT_EQ(c, CPoint(0, 0));
  // Adding a point shifts every side by its x and y.
  EXPECT_EQ(CRect(1, 1, 3, 3) + CPoint(10, 20), CRect(11, 21, 13, 23));
}

}  // namespace

}  // namespace geometry_test
}  // namespace
