/*
 * Wraps a QSerialPort. Open turns the port number into a device through ComPortDevice, parses the
 * settings text into line settings and opens the port read-write without flow control, keeping any
 * failure text in error_. Output writes Latin-1 bytes and blocks until they are flushed or one
 * second passes. InBufferCount polls the device without waiting, and Input reads everything that
 * has arrived. Claim and Release keep a single-holder flag that is independent of whether the port
 * is open.
 */
#include "platform/ms_comm.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace {

// A device that does not take written text within this time has failed.
constexpr int kWriteLimitMs = 1000;

struct LineSettings {
    qint32 baud = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "115200,N,8,1" and the like; false for a text the port cannot use.
bool ParseSettings(const QString& text, LineSettings& settings) {
    // "115200,N,8,1" splits into four fields: baud 115200, no parity, 8 data bits, 1 stop bit.
    // "9600,N,8" has three fields and is rejected.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4) return false;
    bool ok = false;
    settings.baud = fields[0].trimmed().toInt(&ok);
    // A baud that is not a number, or is 0 or negative, is rejected.
    if (!ok || settings.baud <= 0) return false;

    // Upper-cased, so "n", "e" and "o" are accepted too.
    const QString parity = fields[1].trimmed().toUpper();
    if (parity == QLatin1String("N")) {
        settings.parity = QSerialPort::NoParity;
    } else if (parity == QLatin1String("E")) {
        settings.parity = QSerialPort::EvenParity;
    } else if (parity == QLatin1String("O")) {
        settings.parity = QSerialPort::OddParity;
    } else {
        return false;
    }

    const int dataBits = fields[2].trimmed().toInt(&ok);
    if (!ok || dataBits < 5 || dataBits > 8) return false;
    // The cast holds because QSerialPort::DataBits values equal their bit counts, 5 to 8.
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits);

    const QString stopBits = fields[3].trimmed();
    if (stopBits == QLatin1String("1")) {
        settings.stopBits = QSerialPort::OneStop;
    } else if (stopBits == QLatin1String("2")) {
        settings.stopBits = QSerialPort::TwoStop;
    } else {
        return false;
    }
    return true;
}

}  // namespace

QString ComPortDevice(int number) {
    if (number < MSComm::kFirstPort || number > MSComm::kLastPort) return {};
    const QString device =
        qEnvironmentVariable(qPrintable(QStringLiteral("NXK_COM%1").arg(number)));
    if (!device.isEmpty()) return device;
    // Port 3 becomes /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

MSComm::MSComm(QObject* parent) : QObject(parent) {}

MSComm::~MSComm() {
    Close();
}

bool MSComm::Open() {
    error_.clear();
    // Opening twice is refused, and the open port stays as it is.
    if (port_.isOpen()) {
        error_ = QStringLiteral("Port already open");
        return false;
    }
    const QString device = ComPortDevice(commPort_);
    if (device.isEmpty()) {
        error_ = QStringLiteral("Invalid port number");
        return false;
    }
    LineSettings line;
    if (!ParseSettings(settings_, line)) {
        error_ = QStringLiteral("Invalid port property value");
        return false;
    }
    port_.setPortName(device);
    port_.setBaudRate(line.baud);
    port_.setParity(line.parity);
    port_.setDataBits(line.dataBits);
    port_.setStopBits(line.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = port_.errorString();
        // The error is cleared once its text is kept, so that a later call does not see it.
        port_.clearError();
        return false;
    }
    return true;
}

void MSComm::Close() {
    if (port_.isOpen()) port_.close();
    port_.clearError();
}

bool MSComm::Output(const QString& text) {
    if (!port_.isOpen()) return false;
    const QByteArray bytes = text.toLatin1();
    // A write that queues fewer bytes than given counts as a failure.
    if (port_.write(bytes) != bytes.size()) return false;
    const QDeadlineTimer deadline(kWriteLimitMs);
    while (port_.bytesToWrite() > 0) {
        // Each wait gets only what is left of the one deadline. If the first wait takes 700 ms,
        // the next one may wait at most 300 ms.
        if (deadline.hasExpired() || !port_.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

int MSComm::InBufferCount() {
    if (!port_.isOpen()) return 0;
    // Takes in what the device holds now; finding nothing is no error here.
    if (!port_.waitForReadyRead(0) && port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
    // bytesAvailable is 64-bit and is clamped to fit the int return.
    return int(std::min<qint64>(port_.bytesAvailable(), INT_MAX));
}

QString MSComm::Input() {
    if (!port_.isOpen()) return {};
    // Pulls in whatever the device holds now, so that readAll sees bytes that arrived without an
    // event.
    InBufferCount();
    return QString::fromLatin1(port_.readAll());
}

bool MSComm::Claim() {
    // A second Claim fails until Release clears the flag.
    if (claimed_) return false;
    claimed_ = true;
    return true;
}
