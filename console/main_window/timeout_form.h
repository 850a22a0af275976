// TimeoutForm: edits the main window's two time-outs, ConnectionTimeout
// (the toolbar's connect wait) and MBResponseTimeout (the reply waits), in
// milliseconds. "OK" stores both texts and unloads the dialog; closing it
// with the close box discards the edits. Nothing is saved between runs.
// The two time-outs are handed to its constructor.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringView>
#include <cstdint>

#include "platform/window_registry.h"

// A time-out text as a number of milliseconds: its leading number (blanks,
// tabs and line feeds anywhere skipped; "&H" and "&O" introduce a
// hexadecimal or octal integer), 0 when it has none, rounded to the nearest
// integer with halves to the even neighbour, and limited to the signed
// 32-bit range.
int32_t TimeoutFromText(QStringView text);

class TimeoutForm : public Form {
    Q_OBJECT
  public:
    TimeoutForm(int32_t& ConnectionTimeout, int32_t& MBResponseTimeout);

    // Stores both texts in the time-outs and unloads.
    void Command1_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* LabelTimeoutConnect = nullptr;
    QLineEdit* txtConnectionTimeout = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtResponseTimeout = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    void Form_Load() override;

  private:
    int32_t& connectionTimeout_;
    int32_t& responseTimeout_;
};
