// MSComm: the console's serial-port control, over QSerialPort. It raises no
// events; its users set the port number and the line settings, open it,
// write text, poll the input count, read the input and close it again.
//
// Port n (1 to 15) is the device that the environment variable NXK_COMn
// names, else /dev/ttyS(n-1): the same mapping as the device library's, so
// that the console and the library mean one device by one port number.
// Input and output are text, one byte per character (Latin-1).
//
// Opening can fail (no such device, a device held by another program, a
// port number or a settings text that cannot be used); Open then returns
// false and ErrorDescription() holds the serial layer's description of the
// error, which the caller shows.
//
// One user at a time: whoever runs an exchange or a download holds the port
// for its whole duration (Claim and Release). The holder need not keep the
// port open meanwhile; others ask Claimed() and leave the port alone.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

class MSComm : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 15;

    explicit MSComm(QObject* parent = nullptr);
    ~MSComm() override;

    // The port number used by the next Open (1 to 15; others fail to open).
    void setCommPort(int number) { commPort_ = number; }
    int CommPort() const { return commPort_; }

    // Line settings used by the next Open: "baud,parity,data bits,stop bits"
    // with parity N, E or O, 5 to 8 data bits and 1 or 2 stop bits, as in
    // "115200,N,8,1".
    void setSettings(const QString& settings) { settings_ = settings; }
    const QString& Settings() const { return settings_; }

    // Opens the port with its number and settings: true when it is open now.
    // false when it was already open or could not be opened; see
    // ErrorDescription(). A port that fails to open stays closed.
    bool Open();
    // Closes the port if it is open. Text not read yet is discarded.
    void Close();
    bool PortOpen() const { return port_.isOpen(); }
    // Description of the last failed Open.
    const QString& ErrorDescription() const { return error_; }

    // Writes text, one byte per character, and waits until the device has
    // taken it (for at most a second). false when the port is not open or
    // the device did not take everything.
    bool Output(const QString& text);
    // Number of characters received and not read yet; 0 when not open.
    // Looks at the device without waiting, so it also counts characters that
    // arrived while no event was delivered.
    int InBufferCount();
    // All text received and not read yet; reading empties the input.
    QString Input();

    // The single user of the port: Claim is false when someone holds it.
    bool Claim();
    void Release() { claimed_ = false; }
    bool Claimed() const { return claimed_; }

  private:
    QSerialPort port_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    QString error_;
    bool claimed_ = false;
};

// The device of serial port n (1 to 15): the value of NXK_COMn when it is
// set and not empty, else /dev/ttyS(n-1); empty for any other number.
QString ComPortDevice(int number);
