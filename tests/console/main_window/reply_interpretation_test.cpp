// The pure reply interpretation: the per-command and settings tables, the
// settings routing, the read-back values and batch rules, replies cut short
// and the abort mode, without a window.
#include <gtest/gtest.h>

#include <QByteArray>
#include <set>
#include <string>
#include <utility>

#include "encoding/command_catalogue.h"
#include "main_window/reply_handlers.h"

namespace {

// Each int is narrowed to one byte, so values 0 to 255 give that byte, and 0xFF and the like can
// be written as plain numbers.
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(static_cast<char>(v));
    return b;
}

// A reply with this pdu (function code first), transaction id 1, unit 1.
QByteArray Reply(std::initializer_list<int> pdu) {
    // The length field of the Modbus TCP header counts the unit id plus the pdu. For example,
    // Reply({3, 4, 0, 0, 0, 9}) gets length 7 and is 13 bytes long. Only the low byte is written,
    // so a pdu must stay under 255 bytes.
    const int length = 1 + static_cast<int>(pdu.size());
    return Bytes({0, 1, 0, 0, 0, length, 1}) + Bytes(pdu);
}

// Each cell is rendered as "column:text", so a comparison checks both which columns were filled
// and with what, in their logged order.
std::vector<std::string> CellTexts(const ReplyOutcome& out) {
    std::vector<std::string> texts;
    for (const frame_log::Cell& c : out.row.cells)
        texts.push_back(std::to_string(c.col) + ":" + c.text.toStdString());
    return texts;
}

}  // namespace

// Names whose send path is an FC3 or FC4 read are tagged with that function code, so a command
// that sits in both lists under different codes still fails.
TEST(ReplyTables, ReadBackCoversExactlyTheCataloguesReadCommands) {
    std::set<std::pair<std::string, int>> catalogue;
    for (const CommandEntry& e : CommandCatalogue()) {
        if (e.path == SendPath::Fc3Read) catalogue.insert({std::string(e.name), 3});
        if (e.path == SendPath::Fc4Read) catalogue.insert({std::string(e.name), 4});
    }
    std::set<std::pair<std::string, int>> table;
    for (const ReadBackCommand& c : kReadBackCommands)
        table.insert({std::string(c.name), c.functionCode});
    // The set collapses repeated pairs, so a size that differs from the table's means
    // kReadBackCommands holds a duplicate.
    EXPECT_EQ(table.size(), kReadBackCommands.size());
    EXPECT_EQ(table, catalogue);
    // Pins the exact list, so a command added to or dropped from both the catalogue and the table
    // is still noticed.
    EXPECT_EQ(table, (std::set<std::pair<std::string, int>>{{"GET_CV", 3},
                                                            {"GET_CA", 3},
                                                            {"READ_bVAR", 3},
                                                            {"READ_VAR", 3},
                                                            {"GET_RINT_STATE", 4}}));
}

// Keys are (start address, function code) pairs. Being a set, this check would not notice a
// duplicated entry.
TEST(ReplyTables, SettingsRepliesAreTheFiveSettingsFrames) {
    std::set<std::pair<int, int>> keys;
    for (const SettingsReply& r : kSettingsReplies) keys.insert({r.startAddress, r.functionCode});
    EXPECT_EQ(keys,
              (std::set<std::pair<int, int>>{{20, 16}, {24, 16}, {25, 16}, {20, 3}, {25, 3}}));
}

// Only an echo equal to the pending start yields a status, and only for 20 (Lock) and 24 (Unlock).
// A matching echo of 25 changes nothing. So do a mismatched echo, nothing pending (0) and an
// address outside the settings frames (90).
TEST(ReplyInterpretation, Fc16SettingsWriteReplyOnlyWhenItEchoesThePendingStart) {
    struct Case {
        int pending;
        int echoed;
        const char* status;  // nullptr: unchanged
    };
    const Case cases[] = {
        {20, 20, "Lock"},  {24, 24, "Unlock"}, {25, 25, nullptr}, {20, 8000, nullptr},
        {24, 25, nullptr}, {25, 20, nullptr},  {0, 20, nullptr},  {90, 90, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pending) + " " + std::to_string(c.echoed));
        ReplySituation s;
        s.settingStartAddress = static_cast<int16_t>(c.pending);
        const ReplyOutcome out =
            InterpretFC16Reply(Reply({16, c.echoed >> 8, c.echoed & 0xFF, 0, 4}), s);
        EXPECT_EQ(out.filterStatus.has_value(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(*out.filterStatus, c.status);
        }
        EXPECT_FALSE(out.message);
        EXPECT_FALSE(out.batchError);
        EXPECT_FALSE(out.batchEnd);
    }
}

// 0x90 is function code 16 with its exception bit set. Whatever was pending, an exception is a
// batch error with the function code in red, and columns 5 and 6 log the two bytes in two-digit
// hex.
TEST(ReplyInterpretation, Fc16ExceptionLeavesTheStatus) {
    for (int pending : {0, 20, 24, 25}) {
        ReplySituation s;
        s.settingStartAddress = static_cast<int16_t>(pending);
        const ReplyOutcome out = InterpretFC16Reply(Reply({0x90, 2}), s);
        EXPECT_FALSE(out.filterStatus);
        EXPECT_TRUE(out.batchError);
        EXPECT_TRUE(out.functionCodeRed);
        EXPECT_EQ(CellTexts(out), (std::vector<std::string>{"5:90", "6:02"}));
    }
}

// A reply whose function code is not that of the request (function code 15,
// or its exception form 0x8F, to a function-code-16 request) is no answer:
// invalid, not an exception, and no settings reply.
TEST(ReplyInterpretation, AFunctionCode15ReplyToAFunctionCode16RequestIsInvalid) {
    const QString invalid = QStringLiteral(
        "Invalid response for the Modbus Function Code 16.\nThis Response is not according to "
        "modbus protocol!");
    // One normal reply with function code 15 that echoes start 20, and one in exception form.
    // Neither is matched to the pending function-code-16 request.
    for (const QByteArray& reply : {Reply({15, 0x00, 0x14, 0, 4}), Reply({0x8F, 2})}) {
        // Byte 7 follows the seven-byte header and is the reply's function code.
        SCOPED_TRACE(int(static_cast<uint8_t>(reply[7])));
        ReplySituation s;
        s.settingStartAddress = 20;
        const ReplyOutcome out = InterpretFC16Reply(reply, s);
        EXPECT_EQ(out.message, invalid);
        EXPECT_TRUE(out.row.cells.empty());
        EXPECT_FALSE(out.functionCodeRed);
        EXPECT_FALSE(out.batchError);
        EXPECT_FALSE(out.filterStatus);
    }
}

// The zeros an exchange leaves that ended without its reply bring no
// invalid-reply message (the synchronous mode of a batch run alone changes
// nothing about that); the row is logged as for any reply.
TEST(ReplyInterpretation, AReplyMissingInABatchRunBringsNoInvalidReplyMessage) {
    // Ten zero bytes put function code 0 at byte 7, which matches none of the handlers.
    const QByteArray zeros(10, '\0');
    using Interpret = ReplyOutcome (*)(const QByteArray&, const ReplySituation&);
    const std::pair<Interpret, const char*> handlers[] = {
        {&InterpretFC16Reply,
         "Invalid response for the Modbus Function Code 16.\nThis Response is not according to "
         "modbus protocol!"},
        {&InterpretFC3Reply,
         "Invalid Function Code 3 Modbus Response.\nThis Response is not according to modbus "
         "protocol!"},
        {&InterpretFC4Reply,
         "Invalid Function Code 04 Modbus Response.\nThis Response is not according to modbus "
         "protocol!"},
    };
    for (const auto& [interpret, invalid] : handlers) {
        SCOPED_TRACE(invalid);
        ReplySituation outside;
        outside.batchRun = true;  // the synchronous mode alone is no run
        EXPECT_EQ(interpret(zeros, outside).message, QString::fromLatin1(invalid));
        ReplySituation inRun;
        // Marking the exchange as unanswered suppresses the invalid-reply message and the batch
        // error. A pending settings read does not turn the zeros into a settings reply.
        inRun.unanswered = true;
        inRun.settingStartAddress = 25;
        const ReplyOutcome out = interpret(zeros, inRun);
        EXPECT_FALSE(out.message);
        EXPECT_FALSE(out.batchError);
        // The row logged for the unanswered exchange is the same, cell for cell, as the one logged
        // outside a run.
        EXPECT_EQ(CellTexts(out), CellTexts(interpret(zeros, outside)));
    }
}

TEST(ReplyInterpretation, Fc3SettingsReadReplyOnlyWithTheByteCountOfThePendingRead) {
    // Byte count 8 carries two four-octet addresses (a filter range). Byte count 12 carries three
    // (network settings). Byte count 32 fits neither settings read.
    const QByteArray filter = Reply({3, 8, 10, 1, 2, 3, 10, 1, 2, 200});
    const QByteArray noFilter = Reply({3, 8, 0, 0, 0, 0, 0, 0, 0, 0});
    const QByteArray network = Reply({3, 12, 10, 0, 0, 7, 255, 255, 255, 0, 10, 0, 0, 1});
    const QByteArray position = [] {
        QByteArray r = Reply({3, 32});
        r.append(QByteArray(32, '\1'));
        // The length byte is fixed by hand because 32 bytes are appended after Reply computed 3:
        // the unit plus 2 pdu bytes plus 32 gives 35.
        r[5] = 35;
        return r;
    }();
    struct Case {
        const char* name;
        int pending;
        QByteArray reply;
        const char* status;  // nullptr: unchanged
        bool range;
        bool network;
        bool settingsReply;  // no read-back, display or batch end
    };
    // A settings reply needs the byte count of the pending read: 8 for start 20, 12 for start 25.
    // A nonzero filter gives Lock and a range. All-zero octets give Unlock and no range. Anything
    // else falls through to an ordinary read reply that displays current values and ends the batch
    // step.
    const Case cases[] = {
        {"filter set", 20, filter, "Lock", true, false, true},
        {"no filter", 20, noFilter, "Unlock", false, false, true},
        {"network", 25, network, nullptr, false, true, true},
        {"position reply while a filter read is pending", 20, position, nullptr, false, false,
         false},
        {"position reply while a network read is pending", 25, position, nullptr, false, false,
         false},
        {"8 bytes while a network read is pending", 25, filter, nullptr, false, false, false},
        {"12 bytes while a filter read is pending", 20, network, nullptr, false, false, false},
        {"unlock write pending", 24, filter, nullptr, false, false, false},
        {"nothing pending", 0, network, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplySituation s;
        s.settingStartAddress = static_cast<int16_t>(c.pending);
        const ReplyOutcome out = InterpretFC3Reply(c.reply, s);
        EXPECT_EQ(out.filterStatus.has_value(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(*out.filterStatus, c.status);
        }
        EXPECT_EQ(out.filterRange.has_value(), c.range);
        EXPECT_EQ(out.networkSettings.has_value(), c.network);
        EXPECT_EQ(out.displayCurrentValues, !c.settingsReply);
        EXPECT_EQ(out.batchEnd, !c.settingsReply);
        // Every field these replies promise is present, so the row is complete whether or not it
        // counted as a settings reply.
        EXPECT_TRUE(out.row.complete);
    }
    const ReplyOutcome lock = [&] {
        ReplySituation s;
        s.settingStartAddress = 20;
        return InterpretFC3Reply(filter, s);
    }();
    // Octets come out in reply order: the range start first, then its end.
    EXPECT_EQ(*lock.filterRange,
              (std::array<Octets, 2>{Octets{10, 1, 2, 3}, Octets{10, 1, 2, 200}}));
    ReplySituation s;
    s.settingStartAddress = 25;
    EXPECT_EQ(*InterpretFC3Reply(network, s).networkSettings,
              (std::array<Octets, 3>{Octets{10, 0, 0, 7}, Octets{255, 255, 255, 0},
                                     Octets{10, 0, 0, 1}}));
}

// Only an exception during a pending filter read sets the status, to "Exception". Exceptions to
// other pending settings, and invalid all-zero replies, leave it unchanged. Every case here brings
// a message.
TEST(ReplyInterpretation, Fc3ExceptionAndInvalidRepliesToASettingsRead) {
    struct Case {
        const char* name;
        int pending;
        QByteArray reply;
        const char* status;
    };
    const Case cases[] = {
        {"exception, filter read", 20, Reply({0x83, 2}), "Exception"},
        {"exception, network read", 25, Reply({0x83, 2}), nullptr},
        {"exception, unlock write pending", 24, Reply({0x83, 2}), nullptr},
        {"invalid, filter read", 20, QByteArray(10, '\0'), nullptr},
        {"invalid, network read", 25, QByteArray(10, '\0'), nullptr},
        {"invalid, nothing pending", 0, QByteArray(10, '\0'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplySituation s;
        s.settingStartAddress = static_cast<int16_t>(c.pending);
        const ReplyOutcome out = InterpretFC3Reply(c.reply, s);
        EXPECT_EQ(out.filterStatus.has_value(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(*out.filterStatus, c.status);
        }
        EXPECT_TRUE(out.message);
    }
}

// Signed32 reads four bytes big-endian as two's complement, so 0x000186A0 is 100000 and 0x80000000
// is the lowest int32. LowByte keeps only the second data byte, so 0x12FF gives 255. Outside a
// batch, READ_VAR and READ_bVAR need the Send button. GET_CV and other panels give none.
// GET_RINT_STATE is read back from function code 4 without Send. Every reply here ends the batch
// step.
TEST(ReplyInterpretation, ReadBackValuesOutsideABatch) {
    struct Case {
        const char* name;
        const char* tree;
        bool sendButton;
        int functionCode;
        QByteArray reply;
        ReadBackValue value;
        const char* text;
    };
    const Case cases[] = {
        {"READ_VAR -1", "READ_VAR", true, 3, Reply({3, 4, 0xFF, 0xFF, 0xFF, 0xFF}),
         ReadBackValue::Signed32, "-1"},
        {"READ_VAR 100000", "READ_VAR", true, 3, Reply({3, 4, 0x00, 0x01, 0x86, 0xA0}),
         ReadBackValue::Signed32, "100000"},
        {"READ_VAR lowest", "READ_VAR", true, 3, Reply({3, 4, 0x80, 0, 0, 0}),
         ReadBackValue::Signed32, "-2147483648"},
        {"READ_bVAR 128", "READ_bVAR", true, 3, Reply({3, 2, 0x00, 0x80}), ReadBackValue::LowByte,
         "128"},
        {"READ_bVAR low byte only", "READ_bVAR", true, 3, Reply({3, 2, 0x12, 0xFF}),
         ReadBackValue::LowByte, "255"},
        {"READ_VAR not from Send", "READ_VAR", false, 3, Reply({3, 4, 0, 0, 0, 1}),
         ReadBackValue::None, ""},
        {"GET_CV: the position display's", "GET_CV", true, 3, Reply({3, 4, 0, 0, 0, 1}),
         ReadBackValue::None, ""},
        {"another panel", "SET_V", true, 3, Reply({3, 4, 0, 0, 0, 1}), ReadBackValue::None, ""},
        {"GET_RINT_STATE", "GET_RINT_STATE", false, 4, Reply({4, 2, 0x01, 0x01}),
         ReadBackValue::LowByte, "1"},
        {"READ_bVAR with function code 4", "READ_bVAR", true, 4, Reply({4, 2, 0, 5}),
         ReadBackValue::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplySituation s;
        s.treeString = c.tree;
        s.sendButton = c.sendButton;
        const ReplyOutcome out =
            c.functionCode == 3 ? InterpretFC3Reply(c.reply, s) : InterpretFC4Reply(c.reply, s);
        EXPECT_EQ(out.readBack, c.value);
        EXPECT_EQ(out.readBackText, c.text);
        EXPECT_TRUE(out.batchEnd);
    }
}

// Builds a batch situation where the panel's command, card and variable agree with the row being
// run. Each case then breaks one of them.
TEST(ReplyInterpretation, InABatchTheValueIsShownOnlyWhenThePanelShowsTheRow) {
    const auto matching = [] {
        ReplySituation s;
        s.batchRun = true;
        s.treeString = "READ_VAR";
        s.panelParameter = "VAR5";
        s.panelCard = "1";
        s.rowCommand = "READ_VAR";
        s.rowCard = "1";
        s.rowParameter = "VAR5";
        return s;
    };
    struct Case {
        const char* name;
        void (*change)(ReplySituation&);
        bool shown;
    };
    // In a batch run the Send button is not required. A differing card, variable, row command or
    // panel command hides the value, yet the row still ends its step and displays current values.
    const Case cases[] = {
        {"the row", [](ReplySituation&) {}, true},
        {"Send button not needed", [](ReplySituation& s) { s.sendButton = false; }, true},
        {"other card", [](ReplySituation& s) { s.rowCard = "2"; }, false},
        {"other variable", [](ReplySituation& s) { s.rowParameter = "VAR6"; }, false},
        {"other command in the row", [](ReplySituation& s) { s.rowCommand = "READ_bVAR"; }, false},
        {"other panel", [](ReplySituation& s) { s.treeString = "READ_bVAR"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplySituation s = matching();
        c.change(s);
        const ReplyOutcome out = InterpretFC3Reply(Reply({3, 4, 0, 0, 0, 9}), s);
        EXPECT_EQ(out.readBack != ReadBackValue::None, c.shown);
        EXPECT_TRUE(out.batchEnd);
        EXPECT_TRUE(out.displayCurrentValues);
    }
    // GET_RINT_STATE compares card and command only.
    ReplySituation s = matching();
    // The row's parameter "4" differs from the panel's VAR5 and the value is still shown. Changing
    // the card alone hides it.
    s.treeString = s.rowCommand = "GET_RINT_STATE";
    s.rowParameter = "4";
    EXPECT_EQ(InterpretFC4Reply(Reply({4, 2, 0, 1}), s).readBackText, "1");
    s.rowCard = "2";
    EXPECT_EQ(InterpretFC4Reply(Reply({4, 2, 0, 1}), s).readBack, ReadBackValue::None);
}

// Each case cuts the reply at a different field. The row stays incomplete, holding only the cells
// logged before the cut. No value is read back or displayed, and only a cut exception counts as a
// batch error.
TEST(ReplyInterpretation, AMissingFieldEndsTheInterpretationThere) {
    ReplySituation readVar;
    readVar.treeString = "READ_VAR";
    readVar.sendButton = true;
    struct Case {
        const char* name;
        int functionCode;
        QByteArray reply;
        ReplySituation situation;
        size_t cells;
        bool message;
        bool batchError;
    };
    QByteArray longLength = Reply({3, 4, 0, 0, 0, 9});
    // A byte count of 50 against the 4 data bytes present makes the interpretation stop after 4
    // cells instead of reading past the end.
    longLength[5] = 50;  // claims more registers than arrived
    // The first case is a bare header whose length claims one pdu byte that never arrived, so not
    // even the function code cell is logged.
    const Case cases[] = {
        {"no function code", 16, Bytes({0, 1, 0, 0, 0, 2, 1}), {}, 0, false, false},
        {"FC16 without echo", 16, Reply({16, 0x1F}), {}, 1, false, false},
        {"FC16 exception without code", 16, Reply({0x90}), {}, 1, false, true},
        {"FC3 without byte count", 3, Reply({3}), readVar, 1, false, false},
        {"FC3 register cut", 3, Reply({3, 4, 0, 0, 0}), readVar, 3, false, false},
        {"FC3 length beyond the reply", 3, longLength, readVar, 4, false, false},
        {"FC3 READ_VAR value cut", 3, Reply({3, 2, 0, 1}), readVar, 3, false, false},
        {"FC3 exception without code", 3, Reply({0x83}), {}, 1, false, true},
        {"FC4 exception without code", 4, Reply({0x84}), {}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyOutcome out = c.functionCode == 16  ? InterpretFC16Reply(c.reply, c.situation)
                                 : c.functionCode == 3 ? InterpretFC3Reply(c.reply, c.situation)
                                                       : InterpretFC4Reply(c.reply, c.situation);
        EXPECT_FALSE(out.row.complete);
        EXPECT_EQ(out.row.cells.size(), c.cells);
        EXPECT_EQ(out.message.has_value(), c.message);
        EXPECT_EQ(out.batchError, c.batchError);
        EXPECT_EQ(out.readBack, ReadBackValue::None);
        EXPECT_FALSE(out.displayCurrentValues);
    }
}

// With abort set, the pending settings read and READ_VAR panel would otherwise trigger
// interpretation. Here they yield neither a settings reply nor a read-back.
TEST(ReplyInterpretation, TheAbortModeLogsZerosAndInterpretsNothing) {
    ReplySituation s;
    s.abort = true;
    s.treeString = "READ_VAR";
    s.sendButton = true;
    s.settingStartAddress = 20;

    const ReplyOutcome fc16 = InterpretFC16Reply(QByteArray(10, '\0'), s);
    // FC16 logs the function code as "00" and the echo as "00  00", taken from the zeros without
    // any message.
    EXPECT_EQ(CellTexts(fc16), (std::vector<std::string>{"5:00", "6:00  00"}));
    EXPECT_FALSE(fc16.message);

    for (bool velocity : {false, true}) {
        s.getVelocity = velocity;
        // Even an empty reply fills column 5, column 6 and the empty cells 7 to 22. With velocity
        // requested the cells run to 30, giving 24 empty cells instead of 16.
        const ReplyOutcome fc3 = InterpretFC3Reply(QByteArray(), s);
        std::vector<std::string> expected = {"5:00", "6:00"};
        for (int col = 7; col <= (velocity ? 30 : 22); ++col)
            expected.push_back(std::to_string(col) + ":");
        EXPECT_EQ(CellTexts(fc3), expected);
        EXPECT_TRUE(fc3.displayCurrentValues);
        EXPECT_FALSE(fc3.message);
        EXPECT_EQ(fc3.readBack, ReadBackValue::None);
        EXPECT_FALSE(fc3.batchEnd);
    }

    // An FC4 exception in abort mode raises neither a message nor a batch error, and it does not
    // end the batch step.
    const ReplyOutcome fc4 = InterpretFC4Reply(Reply({0x84, 1}), s);
    EXPECT_FALSE(fc4.message);
    EXPECT_FALSE(fc4.batchError);
    EXPECT_FALSE(fc4.batchEnd);
}
