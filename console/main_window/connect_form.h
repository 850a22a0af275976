// ConnectForm: the controller's address and the connect/disconnect button.
// The main window loads it unseen at start; its load copies ServerIP into the
// address box, its unload copies the box back into ServerIP. While it is
// loaded, the text of ServeripText is the address every connect uses.
//
// What the dialog needs of the console's connection comes through
// ConnectFormLink, handed to its constructor.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>

#include "platform/window_registry.h"

// How a connect attempt with its wait ended.
enum class ConnectResult { Connected, NotConnected, ProgramEnding };

// What the connect dialog needs of the console's connection.
class ConnectFormLink {
  public:
    virtual ~ConnectFormLink() = default;
    // The socket is connected.
    virtual bool IsConnected() const = 0;
    // Starts a connect or disconnect: false (and nothing done) while a
    // connect attempt is still pending; otherwise status panel 6 is emptied
    // and the position poll timer stopped.
    virtual bool BeginConnectOrDisconnect() = 0;
    // Closes the connection and shows the disconnected state.
    virtual void DisconnectFromDialog() = 0;
    // Starts connecting to address and waits waitMs milliseconds while
    // events are delivered; setButtonEnabled(false) before, (true) after.
    virtual ConnectResult ConnectAndWait(const QString& address, int32_t waitMs,
                                         const std::function<void(bool)>& setButtonEnabled) = 0;
    // The attempt did not connect: the socket is closed and the
    // disconnected state shown.
    virtual void DialogConnectFailed() = 0;
};

class ConnectForm : public Form {
    Q_OBJECT
  public:
    // The dialog's own wait for the connection; the time-out setting does
    // not apply to it.
    static constexpr int32_t kConnectWaitMs = 1000;

    explicit ConnectForm(ConnectFormLink& link);

    // Disconnects when connected; otherwise connects to the address in
    // ServeripText, waiting a fixed 1000 ms for the connection. A successful
    // connect unloads the dialog; a failed one leaves it open with the
    // disconnected state. Ignored while a connect is still pending.
    void ConnectDisconnect();

    void cmdConnectDisconnect_Click();
    // Every typed key; Enter (13) connects or disconnects like the button.
    void ServeripText_KeyPress(int KeyAscii);

    // For the main window: the address in the box, the button's caption
    // ("Disconnect" while connected, else "Connect"), enabling the button.
    QString ServerAddress() const;
    void ShowConnected(bool connected);
    void EnableButton();

    QGroupBox* Frame1 = nullptr;
    QLabel* ServerIPLabel = nullptr;
    QLineEdit* ServeripText = nullptr;
    QPushButton* cmdConnectDisconnect = nullptr;

  protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ConnectFormLink& link_;
};
