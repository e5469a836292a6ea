// The video window's arithmetic on its own: fitting, zooming, panning, sizing edges.
#include "video/VideoGeometry.h"
#include "video/VideoState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct FitCase {
    const char* name;
    SIZE display;
    SIZE box;
    bool fullScreen;
    SIZE zoom;
    SIZE window;
    float factor;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c)
{
    return os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

}  // namespace

TEST_P(FitTest, FitsKeepingTheAspect)
{
    const FitCase& c = GetParam();
    VideoGeometry g;
    const float factor = g.Fit(c.display, c.box, c.fullScreen);
    EXPECT_EQ(c.zoom.cx, g.zoomW);
    EXPECT_EQ(c.zoom.cy, g.zoomH);
    EXPECT_EQ(c.window.cx, g.winW);
    EXPECT_EQ(c.window.cy, g.winH);
    EXPECT_FLOAT_EQ(c.factor, factor);

    // The whole frame shows: in full screen the renderer adds the bars, windowed the
    // window is the zoomed video.
    g.UpdatePan(true);
    const MFVideoNormalizedRect source = g.Source(c.fullScreen);
    EXPECT_FLOAT_EQ(0.0f, source.left);
    EXPECT_FLOAT_EQ(0.0f, source.top);
    EXPECT_FLOAT_EQ(1.0f, source.right);
    EXPECT_FLOAT_EQ(1.0f, source.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FitTest,
    ::testing::Values(
        FitCase{"SmallerThanTheWorkArea", {720, 405}, {1280, 984}, false, {720, 405}, {720, 405}, 1.0f},
        FitCase{"WiderThanTheWorkArea", {1920, 1080}, {1280, 984}, false, {1280, 720}, {1280, 720}, 2.0f / 3.0f},
        FitCase{"TallerThanTheWorkArea", {600, 1200}, {1280, 984}, false, {492, 984}, {492, 984}, 0.82f},
        FitCase{"FullScreenGrowsToTheMonitor", {1280, 720}, {1920, 1200}, true, {1920, 1080}, {1920, 1200}, 1.5f},
        FitCase{"FullScreenPillarBox", {640, 480}, {1920, 1080}, true, {1440, 1080}, {1920, 1080}, 2.25f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(GeometryTest, ZoomStepsPassThroughOneAndSizeTheWindow)
{
    float z = 1.0f;
    z = ZoomStep(z, true);
    EXPECT_FLOAT_EQ(1.03f, z);
    z = ZoomStep(z, true);
    EXPECT_FLOAT_EQ(1.0609f, z);
    EXPECT_FLOAT_EQ(1.0f, ZoomStep(1.02f, false));
    EXPECT_FLOAT_EQ(1.0f, ZoomStep(0.98f, true));
    EXPECT_FLOAT_EQ(0.97f, ZoomStep(1.0f, false));
    EXPECT_FLOAT_EQ(0.001f, ZoomStep(0.0f, false));

    VideoGeometry g;
    const SIZE work = {1280, 984};
    g.Fit({320, 240}, work, false);
    g.UpdatePan(true);
    g.Zoom({320, 240}, 1.03f, false, work);
    EXPECT_EQ(330, g.zoomW);  // 329.6 rounds up
    EXPECT_EQ(247, g.zoomH);  // 247.2 rounds down
    EXPECT_EQ(330, g.winW);
    EXPECT_EQ(247, g.winH);

    // Beyond the work area the window stops growing and the rest can be panned to.
    g.Zoom({320, 240}, 5.0f, false, work);
    EXPECT_EQ(1600, g.zoomW);
    EXPECT_EQ(1200, g.zoomH);
    EXPECT_EQ(1280, g.winW);
    EXPECT_EQ(984, g.winH);
    g.UpdatePan(false);
    EXPECT_EQ(320, g.maxPanX);
    EXPECT_EQ(216, g.maxPanY);
}

struct ZoomBoundCase {
    const char* name;
    SIZE display;
    float factor;
    SIZE zoom;
    float applied;
};

TEST(GeometryTest, ZoomingOutStopsAtTheSmallestZoomedSize)
{
    const SIZE work = {1280, 984};
    const ZoomBoundCase cases[] = {
        {"landscape, far below", {320, 240}, 0.001f, {43, 32}, 32.0f / 240},
        {"landscape, just above", {320, 240}, 0.14f, {45, 34}, 0.14f},
        {"portrait", {240, 480}, 0.0f, {32, 64}, 32.0f / 240},
        {"wide", {1920, 800}, 0.0001f, {77, 32}, 32.0f / 800},
        {"smaller than the bound", {20, 16}, 0.5f, {20, 16}, 1.0f},
        {"no size reported", {0, 0}, 0.001f, {1, 1}, 1.0f},
    };
    for (const ZoomBoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        VideoGeometry g;
        g.Fit(c.display, work, false);
        g.UpdatePan(true);
        const float applied = g.Zoom(c.display, c.factor, false, work);
        EXPECT_FLOAT_EQ(c.applied, applied);
        EXPECT_EQ(c.zoom.cx, g.zoomW);
        EXPECT_EQ(c.zoom.cy, g.zoomH);
        EXPECT_EQ(c.zoom.cx, g.winW);
        EXPECT_EQ(c.zoom.cy, g.winH);
        // The arithmetic behind the pan and the source stays finite.
        g.UpdatePan(false);
        g.UpdateCentreFractions();
        EXPECT_FLOAT_EQ(0.5f, g.centreFracX);
        EXPECT_FLOAT_EQ(0.5f, g.centreFracY);
        const MFVideoNormalizedRect source = g.Source(false);
        EXPECT_FLOAT_EQ(0.0f, source.left);
        EXPECT_FLOAT_EQ(1.0f, source.right);
        EXPECT_FLOAT_EQ(1.0f, source.bottom);
    }
}

TEST(GeometryTest, ZoomingKeepsThePointInTheMiddle)
{
    VideoGeometry g;
    g.Fit({800, 600}, {400, 300}, false);  // 400 by 300 window showing all of it
    g.Zoom({800, 600}, 1.0f, false, {400, 300});
    g.UpdatePan(true);
    EXPECT_EQ(200, g.panX);
    EXPECT_EQ(150, g.panY);
    EXPECT_FLOAT_EQ(0.5f, g.centreFracX);

    // Pan to the left quarter, then zoom in: the same point stays in the middle.
    ASSERT_TRUE(g.DragPan({300, 150}, {200, 150}, {400, 150}));
    EXPECT_EQ(100, g.panX);
    EXPECT_FLOAT_EQ(0.375f, g.centreFracX);
    g.Zoom({800, 600}, 2.0f, false, {400, 300});
    g.UpdatePan(false);
    EXPECT_EQ(1600 - 400, g.maxPanX);
    EXPECT_EQ(400, g.panX);  // 0.375 * 1600 - 200
    EXPECT_FLOAT_EQ(0.375f, g.centreFracX);

    // Zoomed out below the window the picture is centred, whatever the fractions say.
    g.Zoom({800, 600}, 0.25f, false, {400, 300});
    g.UpdatePan(false);
    EXPECT_EQ(0, g.maxPanX);
    EXPECT_EQ(0, g.panX);
}

TEST(GeometryTest, PanStaysWithinTheZoomedVideo)
{
    VideoGeometry g;
    g.Fit({800, 600}, {1280, 984}, false);
    g.Zoom({800, 600}, 1.0f, false, {400, 300});  // a 400 by 300 window on 800 by 600
    g.UpdatePan(true);
    ASSERT_EQ(400, g.maxPanX);
    ASSERT_EQ(300, g.maxPanY);

    struct Drag {
        POINT to;
        POINT pan;
    };
    const Drag drags[] = {
        {{100, 100}, {200, 150}},      // no move
        {{-1000, -1000}, {400, 300}},  // dragged far left and up: the far corner
        {{1000, 1000}, {0, 0}},        // dragged far right and down: the near corner
        {{150, 80}, {150, 170}},
    };
    for (const Drag& d : drags) {
        g.DragPan({100, 100}, {200, 150}, d.to);
        EXPECT_EQ(d.pan.x, g.panX) << d.to.x << "," << d.to.y;
        EXPECT_EQ(d.pan.y, g.panY) << d.to.x << "," << d.to.y;
    }

    g.DragPan({0, 0}, {0, 0}, {-100, -50});
    const MFVideoNormalizedRect source = g.Source(false);
    EXPECT_FLOAT_EQ(0.125f, source.left);
    EXPECT_FLOAT_EQ(50.0f / 600, source.top);
    EXPECT_FLOAT_EQ(0.625f, source.right);
    EXPECT_FLOAT_EQ(350.0f / 600, source.bottom);
}

TEST(GeometryTest, SizingFromALeftOrTopEdgeKeepsTheFarSideOfThePicture)
{
    VideoGeometry g;
    g.Fit({800, 600}, {1280, 984}, false);
    g.Zoom({800, 600}, 1.0f, false, {400, 300});
    g.UpdatePan(true);  // pan 200, 150: showing 200..600 by 150..450

    g.Resize(300, 300, EDGE_LEFT);
    EXPECT_EQ(300, g.panX);  // still ends at 600
    EXPECT_EQ(150, g.panY);
    EXPECT_EQ(500, g.maxPanX);

    g.Resize(300, 200, EDGE_TOPLEFT);
    EXPECT_EQ(300, g.panX);
    EXPECT_EQ(250, g.panY);  // still ends at 450

    // The right and bottom edges keep the near side.
    g.Resize(350, 250, EDGE_BOTTOMRIGHT);
    EXPECT_EQ(300, g.panX);
    EXPECT_EQ(250, g.panY);

    // Growing from the left past the picture's start stops at its edge.
    g.Resize(800, 250, EDGE_LEFT);
    EXPECT_EQ(0, g.panX);
    EXPECT_EQ(800, g.winW);
    EXPECT_FLOAT_EQ(0.5f, g.centreFracX);
}

TEST(GeometryTest, EdgesAndTheirCursors)
{
    struct Case {
        POINT p;
        int edge;
        const wchar_t* cursor;
    };
    const Case cases[] = {
        {{0, 0}, EDGE_TOPLEFT, IDC_SIZENWSE},
        {{5, 239}, EDGE_BOTTOMLEFT, IDC_SIZENESW},
        {{5, 100}, EDGE_LEFT, IDC_SIZEWE},
        {{314, 5}, EDGE_TOPRIGHT, IDC_SIZENESW},
        {{319, 234}, EDGE_BOTTOMRIGHT, IDC_SIZENWSE},
        {{314, 100}, EDGE_RIGHT, IDC_SIZEWE},
        {{100, 5}, EDGE_TOP, IDC_SIZENS},
        {{100, 234}, EDGE_BOTTOM, IDC_SIZENS},
        {{6, 6}, EDGE_NONE, nullptr},
        {{313, 233}, EDGE_NONE, nullptr},
    };
    for (const Case& c : cases) {
        const int edge = SizingEdgeAt(c.p, 320, 240);
        EXPECT_EQ(c.edge, edge) << c.p.x << "," << c.p.y;
        // Resource ids, compared as numbers.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.cursor), reinterpret_cast<uintptr_t>(SizingCursor(edge)))
            << c.p.x << "," << c.p.y;
    }

    // At 192 dpi the border is 12 pixels wide.
    const struct {
        POINT p;
        int edge;
    } wide[] = {
        {{11, 100}, EDGE_LEFT}, {{12, 100}, EDGE_NONE},    {{628, 100}, EDGE_RIGHT},     {{627, 100}, EDGE_NONE},
        {{100, 11}, EDGE_TOP},  {{100, 468}, EDGE_BOTTOM}, {{11, 470}, EDGE_BOTTOMLEFT},
    };
    for (const auto& c : wide)
        EXPECT_EQ(c.edge, SizingEdgeAt(c.p, 640, 480, 12)) << c.p.x << "," << c.p.y;
}

TEST(GeometryTest, RescaledToAnotherDpiTheSamePartOfThePictureShows)
{
    VideoGeometry g;
    g.Fit({800, 600}, {400, 300}, false);
    g.Zoom({800, 600}, 2.0f, false, {400, 300});
    g.UpdatePan(true);
    ASSERT_TRUE(g.DragPan({300, 150}, {g.panX, g.panY}, {350, 120}));
    const MFVideoNormalizedRect shown = g.Source(false);
    const float fracX = g.centreFracX, fracY = g.centreFracY;

    g.Rescale(192, 96);
    EXPECT_EQ(1600, g.displayW);
    EXPECT_EQ(1200, g.displayH);
    EXPECT_EQ(3200, g.zoomW);
    EXPECT_EQ(800, g.winW);
    EXPECT_EQ(600, g.winH);
    EXPECT_EQ(g.zoomW - g.winW, g.maxPanX);
    EXPECT_EQ(g.zoomH - g.winH, g.maxPanY);
    const MFVideoNormalizedRect same = g.Source(false);
    EXPECT_FLOAT_EQ(shown.left, same.left);
    EXPECT_FLOAT_EQ(shown.top, same.top);
    EXPECT_FLOAT_EQ(shown.right, same.right);
    EXPECT_FLOAT_EQ(shown.bottom, same.bottom);
    g.UpdatePan(false);
    EXPECT_FLOAT_EQ(fracX, g.centreFracX);
    EXPECT_FLOAT_EQ(fracY, g.centreFracY);
    EXPECT_FLOAT_EQ(shown.left, g.Source(false).left);

    g.Rescale(96, 192);
    EXPECT_EQ(800, g.displayW);
    EXPECT_EQ(400, g.winW);
    EXPECT_FLOAT_EQ(shown.left, g.Source(false).left);
}

TEST(GeometryTest, CentredRectangleRoundsTowardTheTopLeft)
{
    RECT r = CentredRect(321, 241, {640, 512});
    EXPECT_EQ(479, r.left);  // right = 160 + 640, left = right - 321
    EXPECT_EQ(800, r.right);
    EXPECT_EQ(391, r.top);
    EXPECT_EQ(632, r.bottom);
}
