// Sets what a main window's request exchange holds, which the window itself
// only shows: the transaction id, the log counters, the reply buffers, the
// settings frame announced for the next request, and requests open as if
// they had gone out (nothing reaches the wire).
#pragma once

#include <QByteArray>
#include <cstdint>

#include "main_window/main_window.h"
#include "main_window/modbus_engine.h"

class ExchangePreset {
  public:
    explicit ExchangePreset(MotionControlProgrammTest& w) : engine_(*w.engine_) {}

    void TransactionId(int16_t id) { engine_.x_.iTransactionID = id; }
    void LogCounterFC16(int32_t row) { engine_.x_.lCounterFC16 = row; }
    void LogCounterFC3(int32_t row) { engine_.x_.lCounterFC3 = row; }
    void FC16ReplyBuffer(const QByteArray& reply) { engine_.x_.FC16ReplyBuffer = reply; }
    // The start register of the settings frame the next request is (0: none).
    void AnnounceSettings(int16_t start) { engine_.x_.SettingStartAddress = start; }
    // A request open as if it had gone out, nobody waiting for it: a reply
    // with its transaction id and function code answers it.
    void OpenRequest(const QByteArray& frame, FunctionCode code, int32_t logRow,
                     int16_t settingStart = 0) {
        engine_.Open(RequestRecord{frame, code, logRow, settingStart, false}, false);
    }
    // No announced settings frame, no request open.
    void Clear() {
        engine_.x_.SettingStartAddress = 0;
        engine_.open_.clear();
    }

  private:
    ModbusEngine& engine_;
};
