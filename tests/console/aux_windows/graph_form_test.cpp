// The position graph: the projection, the axes drawn at load, the trace, the
// range boxes and the buttons, on the real window offscreen. Pixels are read
// from the picture's backing image; the drawing area is 600 pixels high.
#include "aux_windows/graph_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <cmath>
#include <limits>

#include "platform/visibility.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Graph : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals() = GlobalVariables{};
        Forms::SetMaker<GraphForm>([] {
            auto* form = new GraphForm;
            form->Picture1->setFixedSize(1005, 600);
            return form;
        });
    }
    void TearDown() override {
        Forms::DiscardAll();
        Forms::SetMaker<GraphForm>(nullptr);
        ProcessEvents();
    }

    // Shows the window and lets it become active, as the operator sees it.
    GraphForm& ShowGraph() {
        GraphForm& graph = Forms::Show<GraphForm>();
        ProcessEvents();
        return graph;
    }

    static QColor At(GraphForm& graph, int x, int y) {
        return graph.Picture1->image().pixelColor(x, y);
    }
    static void Draw(GraphForm& graph, int32_t x, int32_t y, int32_t z) { graph.DrawLine(x, y, z); }
    static std::array<QString, 6> Boxes(const GraphForm& g) {
        return {g.Xmin_TextBox->text(), g.Xmax_TextBox->text(), g.Ymin_TextBox->text(),
                g.Ymax_TextBox->text(), g.Zmin_TextBox->text(), g.Zmax_TextBox->text()};
    }
    // The run of pixels of one colour through (x, y), across or down.
    static int RunAcross(GraphForm& graph, int x, int y, const QColor& colour) {
        int n = 0;
        for (int i = x; At(graph, i, y) == colour; --i) ++n;
        for (int i = x + 1; At(graph, i, y) == colour; ++i) ++n;
        return n;
    }
    static int RunDown(GraphForm& graph, int x, int y, const QColor& colour) {
        int n = 0;
        for (int i = y; At(graph, x, i) == colour; --i) ++n;
        for (int i = y + 1; At(graph, x, i) == colour; ++i) ++n;
        return n;
    }
    static int CountIn(GraphForm& graph, const QRect& rect, const QColor& colour) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) n += At(graph, x, y) == colour;
        return n;
    }

    ScriptedMessages messages;
};

constexpr GraphRanges kDefaults = {0, 3000, 0, 3000, 0, 2000};

}  // namespace

TEST(GraphProjection, PlacesPointsOrRefuses) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        GraphRanges ranges;
        double height;
        int32_t x, y, z;
        std::optional<QPoint> at;
    };
    const Case cases[] = {
        {kDefaults, 600, 0, 0, 0, QPoint(30, 450)},
        {kDefaults, 600, 3000, 0, 0, QPoint(679, 578)},
        {kDefaults, 600, 0, 3000, 0, QPoint(480, 184)},
        {kDefaults, 600, 0, 0, 2000, QPoint(30, 74)},
        {kDefaults, 628, 0, 0, 0, QPoint(30, 471)},
        {kDefaults, 600, 1000, 1000, 0, QPoint(397, 404)},
        {kDefaults, 600, 1500, 1237, 0, QPoint(540, 404)},
        {kDefaults, 600, kMax, kMax, kMax, QPoint(787220017, -502343753)},
        {kDefaults, 600, kMin, kMin, kMin, QPoint(-787219957, 502344653)},
        // The minima do not scale the view; a Y maximum of 1 puts y = 1 at
        // the end of the Y axis.
        {{-500, 3000, 7, 1, 9, 2000}, 600, 0, 1, 0, QPoint(480, 184)},
        // A maximum of 0 or no number: nothing.
        {{0, 0, 0, 3000, 0, 2000}, 600, 0, 0, 0, std::nullopt},
        {{0, 3000, 0, 0, 0, 2000}, 600, 0, 0, 0, std::nullopt},
        {{0, 3000, 0, 3000, 0, 0}, 600, 0, 0, 0, std::nullopt},
        {{0, nan, 0, 3000, 0, 2000}, 600, 0, 0, 0, std::nullopt},
        // A scale that overflows single precision.
        {{0, 1e-44f, 0, 3000, 0, 2000}, 600, 0, 0, 0, std::nullopt},
        // The last points inside the 32-bit pixel range across and down,
        // and the first beyond it.
        {{0, 0.001f, 0, 3000, 0, 2000}, 600, 3307, 0, 0, QPoint(2147300693, 423402645)},
        {{0, 0.001f, 0, 3000, 0, 2000}, 600, 3308, 0, 0, std::nullopt},
        {{0, 3000, 0, 3000, 0, 0.0001f}, 600, 0, 0, -571, QPoint(30, 2147017687)},
        {{0, 3000, 0, 3000, 0, 0.0001f}, 600, 0, 0, -572, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " max " << c.ranges[1]
                                        << "/" << c.ranges[3] << "/" << c.ranges[5]);
        EXPECT_EQ(ProjectGraphPoint(c.ranges, c.height, c.x, c.y, c.z, 60, -110), c.at);
    }
}

TEST(GraphProjection, RangeTextsAreNumbersWithinThe32BitRange) {
    using Texts = std::array<QString, 6>;
    struct Case {
        Texts texts;
        std::optional<GraphRanges> ranges;
    };
    const Case cases[] = {
        {{"0", "3000", "0", "3000", "0", "2000"}, kDefaults},
        {{" -5 ", "1.5e3", "-2147483648", "2147483647", "0.5", "-1"},
         GraphRanges{-5, 1500, -2147483648.0f, 2147483647.0f, 0.5f, -1}},
        {{"abc", "3000", "0", "3000", "0", "2000"}, std::nullopt},
        {{"0", "3000", "", "3000", "0", "2000"}, std::nullopt},
        {{"0", "1e20", "0", "3000", "0", "2000"}, std::nullopt},
        {{"0", "3000", "0", "3000", "0", "0"}, std::nullopt},
        {{"0", "3000", "0", "-0", "0", "2000"}, std::nullopt},
        {{"0", "2147483648", "0", "3000", "0", "2000"}, std::nullopt},
        {{"-2147483649", "3000", "0", "3000", "0", "2000"}, std::nullopt},
        {{"0", "3000", "0", "3000", "0", "1e-50"}, std::nullopt},  // 0 in single precision
        {{"0", "12abc", "0", "3000", "0", "2000"}, std::nullopt},
        {{"0", "3000", "0", "3000", "1e400", "2000"}, std::nullopt},
        {{"0", "3000", "1,5", "3000", "0", "2000"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.texts.begin(), c.texts.end()).join(" | ").toStdString());
        EXPECT_EQ(ReadGraphRanges(c.texts), c.ranges);
    }
}

TEST(GraphProjection, TraceWidthFollowsTheTwoMaximumTexts) {
    struct Case {
        const char* x;
        const char* y;
        int width;
    };
    const Case cases[] = {
        {"3000", "3000", 7},   {"3000", "3001", 5},   {"10000", "10000", 5},
        {"10000", "10001", 3}, {"20000", "20000", 3}, {"20000", "20001", 2},
        {"", "", 7},           {"abc", "6000", 7},    {"6000x", "1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " + " + c.y);
        EXPECT_EQ(TraceWidth(c.x, c.y), c.width);
    }
}

TEST_F(Graph, LoadDrawsTheBlueAxesWithTheirLetters) {
    Globals().GraphXmin = 2.5f;  // shown as whole numbers, halves to even
    Globals().GraphXmax = 3000.5f;
    GraphForm& graph = Forms::Get<GraphForm>();
    EXPECT_EQ(Boxes(graph), (std::array<QString, 6>{"2", "3000", "0", "3000", "0", "2000"}));
    EXPECT_FALSE(graph.SetRangeMode);
    EXPECT_EQ(graph.Theta, 60);
    EXPECT_EQ(graph.Phi, -110);
    EXPECT_TRUE(graph.optLogicPos->isChecked());

    // The Z axis runs straight up: 3 pixels wide.
    EXPECT_EQ(RunAcross(graph, 30, 300, kBlue), 3);
    EXPECT_EQ(At(graph, 28, 300), kWhite);
    EXPECT_EQ(At(graph, 32, 300), kWhite);
    // Each axis ends at the projected end of its maximum, with its letter
    // (black) just below and right of the end.
    struct End {
        QPoint at;
        QPoint beyond;  // a few pixels further out along the axis
    };
    const End ends[] = {{{679, 578}, {685, 580}}, {{480, 184}, {484, 179}}, {{30, 74}, {30, 68}}};
    for (const End& e : ends) {
        SCOPED_TRACE(testing::Message() << e.at.x() << "," << e.at.y());
        EXPECT_EQ(At(graph, e.at.x(), e.at.y()), kBlue);
        EXPECT_NE(At(graph, e.beyond.x(), e.beyond.y()), kBlue);
        EXPECT_GT(CountIn(graph, QRect(e.at, QSize(14, 20)), kBlack), 10);
    }
    // Nothing else is black: no letters at the minima or the origin.
    EXPECT_EQ(CountIn(graph, QRect(15, 435, 30, 30), kBlack), 0);
}

TEST_F(Graph, TheFirstPointIsADotAndTheNextJoinsIt) {
    GraphForm& graph = ShowGraph();
    EXPECT_TRUE(Globals().FirstPointPending);  // set by the activation

    Draw(graph, 1000, 1000, 0);
    EXPECT_FALSE(Globals().FirstPointPending);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(397, 404));
    EXPECT_EQ(RunAcross(graph, 397, 404, kBlack), 7);  // a dot of the trace width
    EXPECT_EQ(RunDown(graph, 397, 404, kBlack), 7);
    EXPECT_EQ(At(graph, 468, 404), kWhite);

    Draw(graph, 1500, 1237, 0);  // straight to the right on the picture
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(540, 404));
    EXPECT_EQ(RunDown(graph, 468, 404, kBlack), 7);
    EXPECT_EQ(At(graph, 468, 400), kWhite);
    EXPECT_EQ(At(graph, 468, 408), kWhite);
}

TEST_F(Graph, SolidWidthFollowsTheMaximumBoxTexts) {
    GraphForm& graph = ShowGraph();
    struct Case {
        const char* xMax;
        const char* yMax;
        int width;
        int above;  // rows of the width above the centre row
    };
    const Case cases[] = {{"3000", "3000", 7, 3},
                          {"3000", "3001", 5, 2},
                          {"10000", "10001", 3, 1},
                          {"20000", "20000", 3, 1},
                          {"20000", "20001", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xMax) + " + " + c.yMax);
        graph.DeleteGraphButton->click();
        graph.Xmax_TextBox->setText(c.xMax);  // typed, not set: only the texts count
        graph.Ymax_TextBox->setText(c.yMax);
        Globals().FirstPointPending = true;
        Draw(graph, 1000, 1000, 0);
        EXPECT_EQ(RunAcross(graph, 397, 404, kBlack), c.width);  // the starting dot
        Draw(graph, 1500, 1237, 0);
        EXPECT_EQ(RunDown(graph, 468, 404, kBlack), c.width);
        EXPECT_EQ(At(graph, 468, 404 - c.above), kBlack);
        EXPECT_EQ(At(graph, 468, 404 - c.above - 1), kWhite);
    }
}

TEST_F(Graph, RaisedPointsAreRedDottedTwoPixelsWide) {
    for (const int32_t z : {1, -1}) {
        SCOPED_TRACE(z);
        GraphForm& graph = ShowGraph();
        graph.DeleteGraphButton->click();
        graph.Xmax_TextBox->setText("100");  // a solid trace would be 7 wide
        Globals().FirstPointPending = true;
        Draw(graph, 2000, 1000, z);
        EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(613, 447));
        EXPECT_EQ(RunAcross(graph, 613, 447, kRed), 2);  // the starting dot
        EXPECT_EQ(RunDown(graph, 613, 447, kRed), 2);
        // Straight up or down the picture: 2 columns of red dots with gaps.
        Draw(graph, 2000, 1000, z > 0 ? 1000 : -500);
        const int top = z > 0 ? 259 : 447, bottom = z > 0 ? 447 : 541;
        EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(613, z > 0 ? 259 : 541));
        const QRect line(612, top + 4, 2, bottom - top - 8);
        const int red = CountIn(graph, line, kRed);
        const int white = CountIn(graph, line, kWhite);
        EXPECT_EQ(red + white, line.width() * line.height());
        EXPECT_GT(red, line.height() / 3);
        EXPECT_GT(white, line.height() / 3);
        EXPECT_EQ(CountIn(graph, QRect(611, top + 4, 1, line.height()), kRed), 0);
        EXPECT_EQ(CountIn(graph, QRect(614, top + 4, 1, line.height()), kRed), 0);
        Forms::Unload<GraphForm>();
        ProcessEvents();
    }
}

TEST_F(Graph, HidingAndShowingStartsANewTrace) {
    GraphForm& graph = ShowGraph();
    Draw(graph, 1000, 1000, 0);
    Draw(graph, 1500, 1237, 0);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(540, 404));

    graph.HideWindowButton->click();
    EXPECT_FALSE(OwnVisible(&graph));
    EXPECT_TRUE(Forms::IsLoaded<GraphForm>());
    EXPECT_EQ(&ShowGraph(), &graph);  // the same window, shown again
    EXPECT_TRUE(Globals().FirstPointPending);

    Draw(graph, 2000, 1000, 0);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(613, 447));
    EXPECT_EQ(RunAcross(graph, 613, 447, kBlack), 7);  // a dot, not joined ...
    EXPECT_EQ(At(graph, 576, 425), kWhite);            // ... to the point before
    EXPECT_EQ(At(graph, 468, 404), kBlack);            // whose trace stays
}

TEST_F(Graph, SetAxesRangeWithAnEmptyMaximumTakesOne) {
    GraphForm& graph = ShowGraph();
    Draw(graph, 1000, 1000, 0);
    graph.Ymax_TextBox->clear();
    graph.Zmin_TextBox->setText("-500");
    graph.cmdSetGraph->click();

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(graph.Ymax_TextBox->text(), "1");
    EXPECT_EQ(Globals().GraphRanges(), (GraphRanges{0, 3000, 0, 1, -500, 2000}));
    EXPECT_FALSE(graph.SetRangeMode);
    // Drawn over the picture: the trace stays, the new Z minimum appears,
    // the Y axis keeps its end.
    EXPECT_EQ(At(graph, 397, 404), kBlack);
    EXPECT_EQ(At(graph, 30, 520), kBlue);
    EXPECT_EQ(At(graph, 480, 184), kBlue);
    // y = 1 now lands on the end of the Y axis.
    Draw(graph, 0, 1, 0);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(480, 184));
}

TEST_F(Graph, SetAxesRangeRefusesWrongTextsAndChangesNothing) {
    struct Case {
        int box;  // 0 Xmin ... 5 Zmax
        const char* text;
    };
    const Case cases[] = {
        {0, "abc"}, {2, ""},           {1, "1e20"}, {5, "0"},
        {3, "-0"},  {4, "2147483648"}, {5, "1e-40"}};  // the last: axes that cannot be drawn
    GraphForm& graph = ShowGraph();
    Draw(graph, 1000, 1000, 0);
    const QImage before = graph.Picture1->image().copy();
    QLineEdit* const boxes[6] = {graph.Xmin_TextBox, graph.Xmax_TextBox, graph.Ymin_TextBox,
                                 graph.Ymax_TextBox, graph.Zmin_TextBox, graph.Zmax_TextBox};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.text);
        messages.shown.clear();
        const QString kept = boxes[c.box]->text();
        boxes[c.box]->setText(c.text);
        graph.cmdSetGraph->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "A wrong parameter has been entered!");
        EXPECT_EQ(messages.shown[0].title, "");
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(Globals().GraphRanges(), kDefaults);
        EXPECT_FALSE(graph.SetRangeMode);
        EXPECT_EQ(graph.Picture1->image(), before);
        boxes[c.box]->setText(kept);
    }

    // An empty maximum still becomes "1" when another box is wrong.
    messages.shown.clear();
    graph.Xmin_TextBox->setText("abc");
    graph.Zmax_TextBox->clear();
    graph.cmdSetGraph->click();
    EXPECT_EQ(messages.texts(), QStringList{"A wrong parameter has been entered!"});
    EXPECT_EQ(graph.Zmax_TextBox->text(), "1");
    EXPECT_EQ(Globals().GraphRanges(), kDefaults);
    EXPECT_EQ(graph.Picture1->image(), before);
}

TEST_F(Graph, RangesThatCannotBeDrawnFallBackToTheDefaultsAtLoad) {
    const GraphRanges stored[] = {
        {5, 0, 0, 3000, 0, 2000},
        {0, 3000, 0, 3000, 0, 0},
        {0, 3000, 2147483647.0f, 3000, 0, 2000},  // 2^31 in single precision
        {2000000000, 0.001f, 0, 3000, 0, 2000},
    };
    for (const GraphRanges& ranges : stored) {
        SCOPED_TRACE(testing::Message() << ranges[0] << " " << ranges[1] << " " << ranges[2]);
        Globals().SetGraphRanges(ranges);
        GraphForm& graph = Forms::Get<GraphForm>();
        EXPECT_EQ(Globals().GraphRanges(), kDefaults);
        EXPECT_EQ(Boxes(graph), (std::array<QString, 6>{"0", "3000", "0", "3000", "0", "2000"}));
        EXPECT_EQ(RunAcross(graph, 30, 300, kBlue), 3);
        EXPECT_EQ(At(graph, 679, 578), kBlue);
        Forms::Unload<GraphForm>();
        ProcessEvents();
    }
}

TEST_F(Graph, APointThatCannotBePlacedIsSkipped) {
    GraphForm& graph = ShowGraph();
    Globals().GraphXmax = 0.001f;  // x now scales by 750000: large x leave the pixel range

    Draw(graph, 1000000, 0, 0);  // the first point already fails: the trace waits
    EXPECT_TRUE(Globals().FirstPointPending);
    Draw(graph, 0, 1000, 0);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(180, 361));
    const QImage before = graph.Picture1->image().copy();
    Draw(graph, 1000000, 0, 0);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(180, 361));
    EXPECT_EQ(graph.Picture1->image(), before);
    Draw(graph, 0, 2000, 0);  // joins the last point drawn
    EXPECT_EQ(At(graph, 255, 317), kBlack);
    EXPECT_EQ(QPoint(graph.PrevX, graph.PrevY), QPoint(330, 273));
}

TEST_F(Graph, DeleteGraphDrawsTheAxesOfTheRangesInUse) {
    GraphForm& graph = ShowGraph();
    Draw(graph, 1000, 1000, 0);
    graph.Zmin_TextBox->setText("-500");
    graph.Xmax_TextBox->setText("100");
    graph.DeleteGraphButton->click();

    EXPECT_EQ(At(graph, 397, 404), kWhite);  // the trace is gone
    EXPECT_EQ(At(graph, 30, 520), kWhite);   // no axis for the typed minimum
    EXPECT_EQ(RunAcross(graph, 30, 300, kBlue), 3);
    EXPECT_EQ(At(graph, 679, 578), kBlue);
    EXPECT_EQ(Globals().GraphRanges(), kDefaults);
    EXPECT_EQ(graph.Zmin_TextBox->text(), "-500");  // the boxes are not read
    EXPECT_TRUE(messages.shown.empty());
}
