// The emergency stop in the main window against the fake controller: the
// frames of "EMG Stop" and "Clear Stop" byte for byte, the caption, picture
// and blink, polling paused around the frames, and the refusal while not
// connected.
//
// The blink timer is seen running with its interval of 1000 ms; its ticks
// are then given by hand (BackkColorTimer_Timer), except for one run at 1 ms
// that shows the timer drives the blink.
#include <QApplication>
#include <QIcon>
#include <QImage>

#include "engine_fixture.h"

using namespace engine_test;

namespace {

const QColor kRed(255, 0, 0);

class EmergencyStopButton : public EngineTest {
  protected:
    std::vector<QByteArray> Received() const {
        std::vector<QByteArray> frames;
        for (const fake::Request& r : fake.Requests()) frames.push_back(ToQ(r.bytes));
        return frames;
    }
    QColor Background() const { return w->cmdEmgStop->palette().color(QPalette::Button); }
    static QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
    // The button shows the resource bitmap of that name.
    bool Shows(const char* picture) const {
        const QImage shown =
            w->cmdEmgStop->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage resource = ResourceBitmap(QString::fromLatin1(picture))
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32);
        return !shown.isNull() && shown == resource;
    }
};

const QByteArray kStop7 = QByteArray::fromHex("0007 0000 000B 01 10 1F40 0002 04 0AB8 000F");
const QByteArray kVStop8 = QByteArray::fromHex("0008 0000 0009 01 10 1F40 0001 02 0ABA");
const QByteArray kClear9 = QByteArray::fromHex("0009 0000 0009 01 10 1F40 0001 02 0ABB");

}  // namespace

TEST_F(EmergencyStopButton, EmgStopSendsBothStopFramesThenBlinksAsClearStop) {
    Connect();
    // Six requests first: the stop frames carry ids 7 and 8.
    MoveIdOn(6);
    fake.ClearRequests();
    w->cmbCardNo->setText(QStringLiteral("2"));
    w->Panel->CardNo_ComboBox->setText(QStringLiteral("2"));
    ASSERT_EQ(w->cmdEmgStop->text(), "EMG Stop");
    ASSERT_TRUE(Shows("EMG_STOP"));

    w->cmdEmgStop->click();
    EXPECT_EQ(Received(), (std::vector<QByteArray>{kStop7, kVStop8}));
    EXPECT_EQ(w->cmdEmgStop->text(), "Clear Stop");
    EXPECT_TRUE(Shows("CLEAR_STOP"));
    // The first change of colour comes one interval after the click.
    EXPECT_TRUE(w->BackkColorTimer->isActive());
    EXPECT_EQ(w->BackkColorTimer->interval(), 1000);
    EXPECT_EQ(Background(), ButtonFace());
    // The timer drives the blink: red first.
    w->BackkColorTimer->setInterval(1);
    ASSERT_TRUE(PumpUntil([&] { return Background() == kRed; }));
    w->BackkColorTimer->stop();
    // Then the button face and red in turns.
    for (const QColor& colour : {ButtonFace(), kRed, ButtonFace()}) {
        w->BackkColorTimer_Timer();
        EXPECT_EQ(Background(), colour);
    }
    w->BackkColorTimer->setInterval(1000);
    w->BackkColorTimer->start();

    // "Clear Stop" with id 9.
    fake.ClearRequests();
    w->cmdEmgStop->click();
    EXPECT_EQ(Received(), (std::vector<QByteArray>{kClear9}));
    EXPECT_EQ(w->cmdEmgStop->text(), "EMG Stop");
    EXPECT_TRUE(Shows("EMG_STOP"));
    EXPECT_FALSE(w->BackkColorTimer->isActive());
    EXPECT_EQ(Background(), ButtonFace());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EmergencyStopButton, TheBlinkPhaseIsKeptBetweenBlinks) {
    Connect();
    w->cmdEmgStop->click();
    w->BackkColorTimer->stop();
    ASSERT_FALSE(w->BackColorFlag);
    w->BackkColorTimer_Timer();  // red; the next tick paints the button face
    ASSERT_EQ(Background(), kRed);
    w->cmdEmgStop->click();  // "Clear Stop"
    EXPECT_TRUE(w->BackColorFlag);
    w->cmdEmgStop->click();  // "EMG Stop" again
    w->BackkColorTimer->stop();
    w->BackkColorTimer_Timer();
    EXPECT_EQ(Background(), ButtonFace());
    w->BackkColorTimer_Timer();
    EXPECT_EQ(Background(), kRed);
}

TEST_F(EmergencyStopButton, PollingIsPausedAroundTheFramesAndGoesOnAfterwards) {
    Connect();
    // Polling every millisecond: an unpaused poll would send during the
    // stop frames' waits, which the delayed reply makes long.
    w->TextBox_TimeInterval->setText(QStringLiteral("1"));
    w->TimerSwitchButton->click();
    ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
    fake.Push(fake::Behaviour::Delay(100));
    FlexGrid& queries = *w->FC3_RequestFlexGrid;
    ASSERT_EQ(queries.textMatrix(1, 1), "");

    w->cmdEmgStop->click();
    EXPECT_EQ(queries.textMatrix(1, 1), "");  // no query logged meanwhile
    const std::vector<QByteArray> frames = Received();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], QByteArray::fromHex("0001 0000 000B 01 10 1F40 0002 04 0AB8 000F"));
    EXPECT_EQ(frames[1], QByteArray::fromHex("0002 0000 0009 01 10 1F40 0001 02 0ABA"));

    // Polling goes on at the interval the box shows.
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->CurrentPositionTimer->interval(), 1);
    EXPECT_TRUE(w->TimerSwitchButton->isEnabled());
    EXPECT_FALSE(w->TextBox_TimeInterval->isEnabled());
    EXPECT_FALSE(w->CurrentValuesButton->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return queries.textMatrix(1, 1) != ""; }));
    w->TimerSwitchButton->click();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EmergencyStopButton, ARefusedStopFrameIsStillFollowedByTheSecondFrame) {
    Connect();
    fake.Push(fake::Behaviour::Exception(4));
    w->cmdEmgStop->click();
    EXPECT_EQ(Received().size(), 2u);
    EXPECT_EQ(w->cmdEmgStop->text(), "Clear Stop");
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(EmergencyStopButton, AfterTheControllerClosedTheConnectionAClickSendsNothing) {
    Connect();
    w->cmdEmgStop->click();  // stopped and blinking
    ASSERT_EQ(w->cmdEmgStop->text(), "Clear Stop");
    fake.DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() == 0; }));
    ASSERT_TRUE(w->cmdEmgStop->isEnabled());
    fake.ClearRequests();

    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        w->cmdEmgStop->click();
        EXPECT_EQ(w->cmdEmgStop->text(), "Clear Stop");
        EXPECT_TRUE(Shows("CLEAR_STOP"));
        EXPECT_TRUE(w->BackkColorTimer->isActive());
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const MessageRequest& box : messages.shown) {
        EXPECT_EQ(box.text, " Error!\r\nNo connection! Emergency stop not sent.");
        EXPECT_EQ(box.title, "");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::None);
    }

    // The ready state stays as it is as well.
    w->cmdEmgStop->setText(QStringLiteral("EMG Stop"));
    w->BackkColorTimer->stop();
    w->cmdEmgStop->click();
    EXPECT_EQ(w->cmdEmgStop->text(), "EMG Stop");
    EXPECT_FALSE(w->BackkColorTimer->isActive());
    PumpFor(20);
    EXPECT_TRUE(Received().empty());
}
