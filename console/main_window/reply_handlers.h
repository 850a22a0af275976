// The reply handlers FC16_Response, FC3_Response and FC4_Response, one per
// function code, each on the reply buffer of its function code.
//
// Today a handler only closes the exchange: it advances iTransactionID and
// releases the command buttons. The response log, the exception messages,
// the read-back of values and the settings routing join these handlers
// before those two steps.
#pragma once

#include <cstdint>

class CommandButtonLock;

class ReplyHandlers {
  public:
    ReplyHandlers(int16_t& iTransactionID, CommandButtonLock& commandButtons);

    void FC16_Response();
    void FC3_Response();
    void FC4_Response();

  private:
    // The next transaction id; the command buttons released.
    void CloseExchange();

    int16_t& transactionId_;
    CommandButtonLock& commandButtons_;
};
