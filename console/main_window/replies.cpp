// The reply handlers and the request rows of the frame logs.
//
// For now a handler only closes the exchange: the next transaction id, the
// command buttons released. The response log, the exception messages and
// the read-back of values go into these handlers; the request row of a
// frame log goes into LogRequestRow, which the senders already call after
// advancing their row counter.
#include "main_window/main_window.h"
#include "main_window/modbus_frame.h"

void MotionControlProgrammTest::FC16_Response() {
    iTransactionID = modbus::NextTransactionId(iTransactionID);
    ShowEnableCommandButton();
}

void MotionControlProgrammTest::FC3_Response() {
    iTransactionID = modbus::NextTransactionId(iTransactionID);
    ShowEnableCommandButton();
}

void MotionControlProgrammTest::FC4_Response() {
    iTransactionID = modbus::NextTransactionId(iTransactionID);
    ShowEnableCommandButton();
}

void MotionControlProgrammTest::LogRequestRow(uint8_t /*functionCode*/, int32_t /*r*/,
                                              const QByteArray& /*frame*/) {}
