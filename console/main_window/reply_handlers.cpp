#include "main_window/reply_handlers.h"

#include "main_window/menus_toolbar.h"
#include "main_window/modbus_frame.h"

ReplyHandlers::ReplyHandlers(int16_t& iTransactionID, CommandButtonLock& commandButtons)
    : transactionId_(iTransactionID), commandButtons_(commandButtons) {}

void ReplyHandlers::CloseExchange() {
    transactionId_ = modbus::NextTransactionId(transactionId_);
    commandButtons_.Release();
}

void ReplyHandlers::FC16_Response() {
    CloseExchange();
}

void ReplyHandlers::FC3_Response() {
    CloseExchange();
}

void ReplyHandlers::FC4_Response() {
    CloseExchange();
}
