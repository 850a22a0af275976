// Machine data: what READ_MD and WRITE_MD do with their texts before anything
// reaches the controller, window-free.
//
// The controller keeps MD0 to MD2047; up to MD1023 an entry is a 32-bit
// integer, above it the bits of a 32-bit float. Reads, and writes above
// MD1023, go through the device library on a connection of its own; writes up
// to MD1023 are a command frame 0x0A27 (three 32-bit parameters: MD number,
// integer value, float value) on the console's socket. The split is made on
// the MD number converted once, the same number the library is given.
//
// The two roads of a command: the panel (MD:, long data:, float data: in
// cbo_1_Write, cbo_2_Write, cbo_3_Write; the library calls address unit 1)
// and a command-table row (columns 3, 4, 5; unit id from the card cell,
// column 2, on both roads).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "encoding/frame_buffer.h"

// The last machine-data number of an integer entry; above it, float entries.
inline constexpr int32_t kLastIntegerMd = 1023;

// Entry md holds a float.
constexpr bool IsFloatEntry(int32_t md) {
    return md > kLastIntegerMd;
}

// A machine-data field as the commands take it: the empty text is "0" (the
// panel writes this back into an empty field).
QString MdFieldText(QStringView text);

// A field converted as a whole (blanks and tabs around it allowed) to a 32-bit
// integer, halves to even; the empty text is 0. nullopt for a text that is no
// number or lies outside the 32-bit range.
std::optional<int32_t> MdIntegerOf(QStringView text);
// The same to a 32-bit float; nullopt also for a number beyond the float range.
std::optional<float> MdFloatOf(QStringView text);

enum class MdOrigin { Panel, TableRow };

// The library read of READ_MD.
struct MdReadCall {
    bool ok = false;
    // Why the call is refused: WrongParameter (the MD text) or WrongCard;
    // None when ok.
    FrameRefusal refusal = FrameRefusal::None;
    // Messages to show (text only, OK button, no title); when not ok the
    // library is not called.
    QStringList messages;
    uint8_t unit = 1;  // unit id of NXK03_READ_MD
    int32_t md = 0;    // machine-data number
};

// READ_MD of an MD text. The panel reads unit 1 and does not look at the card;
// a row reads the unit of its card cell (CardUnitId). Refused: an MD text
// that is no number ("A wrong parameter has been entered!"); a row card that
// gives no unit id ("Wrong Card Number!").
MdReadCall PlanMachineDataRead(QStringView mdText, MdOrigin origin, QStringView cardText);

// The read value as the panel shows it: the entry's own kind from the
// library's two outputs, the other box "0". The integer as decimal text, the
// float with at most seven significant digits.
struct MdReadTexts {
    QString longData;
    QString floatData;
};
MdReadTexts MdReadResultTexts(int32_t md, int32_t integerValue, float floatValue);

// The texts of a machine-data write: panel cbo_1_Write, cbo_2_Write,
// cbo_3_Write, or row columns 3, 4, 5.
struct MdWriteTexts {
    QString md;
    QString longData;
    QString floatData;
};

enum class MdRoad { Refused, Frame, Library };

struct MdWritePlan {
    MdRoad road = MdRoad::Refused;
    // Why the write is refused: WrongParameter (a text that is no number, or
    // one the parameter encoder refuses) or WrongCard; None otherwise.
    FrameRefusal refusal = FrameRefusal::None;
    // Messages to show, in order, before the frame is sent or the library is
    // called (text only, OK button, no title); the only content when Refused.
    QStringList messages;
    // Frame: the 0x0A27 command frame for the console's socket.
    QByteArray frame;
    // Library: the arguments of NXK_WRITE_MD; its integer value is 0.
    uint8_t unit = 1;
    int32_t md = 0;
    float value = 0;
};

// WRITE_MD. Empty texts count as "0". The MD number (MdIntegerOf) chooses the
// road:
//  - up to 1023, Frame: a command frame 0x0A27 to the unit of cardText (the
//    panel's card combo or the row's card cell) carrying the MD number, and
//    the long and float texts each encoded at width 8 like any value
//    parameter (EncodeParameter: the float goes out as its rounded whole
//    number; a text the encoder refuses refuses the write with the
//    encoder's messages);
//  - above 1023, Library: MD number and float value (MdFloatOf); the long
//    text is not used. The panel writes to unit 1 whatever its card says; a
//    row to the unit of its card cell.
// Refused, with nothing to send: an MD text, or on the library road a float
// text, that is no number ("A wrong parameter has been entered!"); a card
// that gives no unit id where the road uses it ("Wrong Card Number!").
MdWritePlan PlanMachineDataWrite(const MdWriteTexts& texts, MdOrigin origin, QStringView cardText,
                                 uint16_t transactionId);
