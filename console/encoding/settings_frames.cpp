/*
 * Builds the write and read frames of the network-settings dialog. FindLayout picks a row of
 * kSettingsFrames by name and function code. For a write, DataBytes turns the dialog's box texts
 * into one byte per box, and the header, the data bytes and the finish step are then assembled in
 * one FrameBuffer. Every frame addresses unit 1, and the row's start register is returned
 * alongside the frame for the reply handlers.
 */
#include "encoding/settings_frames.h"

#include <optional>
#include <vector>

#include "platform/number_text.h"

namespace {

// The settings frames always address unit 1.
constexpr uint8_t kSettingsUnit = 1;
// Register 24 holds 1 to unlock the IP filter.
constexpr uint16_t kUnlockValue = 1;

const SettingsFrameLayout* FindLayout(QStringView name, uint8_t functionCode) {
    // Both the name and the function code must match, which keeps the write and read rows of
    // "GetConnectSetting" apart.
    for (const SettingsFrameLayout& f : kSettingsFrames)
        if (f.functionCode == functionCode && name == QLatin1String(f.name.data(), f.name.size()))
            return &f;
    return nullptr;
}

std::optional<uint8_t> Octet(std::optional<int32_t> value) {
    // A missing value, or any value outside 0 to 255, refuses the box: 256 and -1 fail, while 255
    // passes.
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

// An IP-filter box: the number it begins with, 0 when none.
std::optional<uint8_t> FilterOctet(QStringView text) {
    // Unlike NetworkOctet, text after the leading number is ignored, and the number goes through
    // ToInt32 with no 16-bit step before the octet check.
    return Octet(ToInt32(LeadingNumber(text)));
}

// A network box: the whole text must be a number.
std::optional<uint8_t> NetworkOctet(QStringView text) {
    const std::optional<double> number = WholeNumber(text);
    if (!number) return std::nullopt;
    const std::optional<int16_t> value = ToInt16(*number);
    // A value that ToInt16 cannot give becomes no value, which Octet then refuses.
    return Octet(value ? std::optional<int32_t>(*value) : std::nullopt);
}

// The data bytes of a write; nullopt when a box cannot become its byte.
std::optional<std::vector<uint8_t>> DataBytes(SettingsData data,
                                              const NetworkSettingsTexts& boxes) {
    std::vector<uint8_t> bytes;
    // Reads four boxes through the given converter and appends their bytes in box order. The first
    // failing box stops the read, and DataBytes then drops every byte already taken.
    auto take = [&bytes](const std::array<QString, 4>& octets, auto read) {
        for (const QString& text : octets) {
            const std::optional<uint8_t> octet = read(text);
            if (!octet) return false;
            bytes.push_back(*octet);
        }
        return true;
    };
    switch (data) {
        case SettingsData::Filter:
            // The eight bytes fill the four registers 20 to 23, two octets per register.
            if (!take(boxes.filterFrom, FilterOctet) || !take(boxes.filterTo, FilterOctet))
                return std::nullopt;
            break;
        case SettingsData::Unlock:
            // The 16-bit value goes high byte first, 00 01, and fills register 24 alone.
            bytes = {static_cast<uint8_t>(kUnlockValue >> 8), static_cast<uint8_t>(kUnlockValue)};
            break;
        case SettingsData::Network:
            // The twelve bytes fill the six registers 25 to 30.
            if (!take(boxes.address, NetworkOctet) || !take(boxes.mask, NetworkOctet) ||
                !take(boxes.gateway, NetworkOctet))
                return std::nullopt;
            break;
        case SettingsData::None:
            break;
    }
    return bytes;
}

SettingsFrame Refused(FrameRefusal why) {
    SettingsFrame frame;
    frame.refusal = why;
    return frame;
}

}  // namespace

bool IsSettingsWriteName(QStringView name) {
    return FindLayout(name, kWriteMultipleRegisters) != nullptr;
}

bool IsSettingsReadName(QStringView name) {
    return FindLayout(name, kReadHoldingRegisters) != nullptr;
}

SettingsFrame BuildSettingsWriteFrame(QStringView name, const NetworkSettingsTexts& boxes,
                                      uint16_t transactionId) {
    const SettingsFrameLayout* layout = FindLayout(name, kWriteMultipleRegisters);
    if (!layout) return Refused(FrameRefusal::UnknownName);
    const std::optional<std::vector<uint8_t>> data = DataBytes(layout->data, boxes);
    if (!data) return Refused(FrameRefusal::BadOctet);

    FrameBuffer buffer;
    // The data bytes are appended between the header and FinishWriteRequest, so the finish step
    // sees all of them.
    BeginWriteRequest(buffer, transactionId, kSettingsUnit, layout->startRegister);
    for (uint8_t byte : *data) buffer.Append(byte);
    SettingsFrame frame;
    frame.frame = FinishWriteRequest(buffer);
    frame.startAddress = layout->startRegister;
    return frame;
}

SettingsFrame BuildSettingsReadFrame(QStringView name, uint16_t transactionId) {
    const SettingsFrameLayout* layout = FindLayout(name, kReadHoldingRegisters);
    if (!layout) return Refused(FrameRefusal::UnknownName);
    SettingsFrame frame;
    // Settings reads take no box text, so an unknown name is the only reason to refuse one.
    frame.frame = ReadRequestFrame(transactionId, kSettingsUnit, kReadHoldingRegisters,
                                   layout->startRegister, layout->registerCount);
    frame.startAddress = layout->startRegister;
    return frame;
}
