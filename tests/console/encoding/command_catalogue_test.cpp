/*
 * Pins down the console's command catalogue through its lookup functions: the ordered name list
 * and, for each entry, its code text and value, send path, parameter count, twelve width codes,
 * register count, group and library export. Width codes are 1-based places where 2 and 4 take one
 * register, 8 takes two and 1 is not sent, so an entry's registers are one for the code plus its
 * places; SET_MAX_V's 2 8 gives 1 + 1 + 2 = 4. Entries with an empty code are reads that carry no
 * parameters. Name lookup is exact, and an unknown name gives a null entry and an empty code.
 */
#include "encoding/command_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Converts for SCOPED_TRACE and failure output, which take std::string.
std::string Str(const QString& s) {
    return s.toStdString();
}

// Widths as a text "2 8 1 1 ...", all twelve places.
std::string AllWidths(const CommandEntry& e) {
    std::string text;
    // Joins with single spaces and no trailing one, so a case table can compare a whole width row
    // as one string.
    for (int w : e.widthCodes()) text += (text.empty() ? "" : " ") + std::to_string(w);
    return text;
}

}  // namespace

TEST(CommandCatalogue, NameListKeepsCatalogueOrder) {
    // Index 0 of the name list is an empty string, so list index i names catalogue entry i - 1 and
    // the list is one longer than the catalogue.
    const QStringList names = CommandNameList();
    ASSERT_EQ(names.size(), 125);
    EXPECT_EQ(names[0], QString());
    EXPECT_EQ(names[1], u"RESET_CARD");
    EXPECT_EQ(names[2], u"CLEAR_CARD_BUFFER");
    EXPECT_EQ(names[25], u"READ_MD");
    EXPECT_EQ(names[45], u"SET_V");
    EXPECT_EQ(names[105], u"READ_bVAR");
    EXPECT_EQ(names[111], u"ISR_CREATE");
    EXPECT_EQ(names[124], u"MP_SET_RINT");

    ASSERT_EQ(CommandCatalogue().size(), std::size_t(124));
    std::set<QString> distinct;
    for (int i = 1; i <= 124; ++i) {
        EXPECT_EQ(CommandCatalogue()[i - 1].nameText(), names[i]);
        distinct.insert(names[i]);
        // Every name of the list is found, and finds its own entry.
        EXPECT_EQ(FindCommand(names[i]), &CommandCatalogue()[i - 1]) << Str(names[i]);
    }
    // A set holding all 124 names proves no two entries share a name, which FindCommand needs in
    // order to return each entry's own address.
    EXPECT_EQ(distinct.size(), std::size_t(124));
}

TEST(CommandCatalogue, SampleCommands) {
    // One row per sampled entry; an empty code marks a read with no frame of its own, and an empty
    // libraryExport marks a command that has no export.
    struct Case {
        const char* name;
        const char* code;
        SendPath path;
        int count;
        const char* widths;  // all twelve width codes
        int registers;
        int group;
        const char* libraryExport;
    };
    // Registers follow from the widths: SET_SLMT's 2 8 8 2 gives 1 + 1 + 2 + 2 + 1 = 7. ISR_CREATE
    // and ISR_CLOSE share the codes of MP_CREATE and MP_CLOSE. LINE_SCAN_OFFSET2 counts twelve
    // parameters, but its twelfth place is 1, so it sends only eleven.
    const Case cases[] = {
        {"RESET_CARD", "0a0a", SendPath::Fc16, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 1, 1,
         "NXK_RESET_CARD"},
        {"SET_MAX_V", "0a0d", SendPath::Fc16, 2, "2 8 1 1 1 1 1 1 1 1 1 1", 4, 1, "NXK_SET_MAX_V"},
        {"SET_SLMT", "0a12", SendPath::Fc16, 4, "2 8 8 2 1 1 1 1 1 1 1 1", 7, 1, "NXK_SET_SLMT"},
        {"EXD_MP", "0a1e", SendPath::Fc16, 2, "2 8 1 1 1 1 1 1 1 1 1 1", 4, 0, "NXK_EXD_MP"},
        {"READ_MD", "", SendPath::Library, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 0, 1, "NXK03_READ_MD"},
        {"WRITE_MD", "0a27", SendPath::Fc16OrLibrary, 3, "8 8 8 1 1 1 1 1 1 1 1 1", 7, 1,
         "NXK_WRITE_MD"},
        {"GET_CV", "", SendPath::Fc3Read, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 0, 0, "NXK03_GET_CV"},
        {"GET_DI_ALL", "0a31", SendPath::Fc16, 1, "2 1 1 1 1 1 1 1 1 1 1 1", 2, 2,
         "NXK_GET_DI_ALL"},
        {"GET_ERROR", "0a2f", SendPath::Fc16, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 1, 2, "NXK_GET_ERROR"},
        {"TORVO_OUT", "0a33", SendPath::Fc16, 2, "2 8 1 1 1 1 1 1 1 1 1 1", 4, 3, "NXK_TORVO_OUT"},
        {"SET_HOME_MODE", "0a3e", SendPath::Fc16, 6, "2 2 2 2 2 8 1 1 1 1 1 1", 8, 4,
         "NXK_SET_HOME_MODE"},
        {"SET_V", "0a48", SendPath::Fc16, 2, "2 8 1 1 1 1 1 1 1 1 1 1", 4, 5, "NXK_SET_V"},
        {"ARC_CCW", "0a67", SendPath::Fc16, 4, "8 8 8 8 1 1 1 1 1 1 1 1", 9, 6, "NXK_ARC_CCW"},
        {"SYNC_ACTION", "0a6e", SendPath::Fc16, 12, "2 2 8 2 2 2 2 2 2 2 2 2", 14, 8,
         "NXK_SYNC_ACTION"},
        {"RECTANGLE", "0a78", SendPath::Fc16, 12, "2 2 2 2 2 8 8 8 8 8 8 8", 20, 7,
         "NXK_RECTANGLE"},
        {"CONTINUE_INTP", "0a86", SendPath::Fc16, 8, "2 2 2 2 8 8 8 8 1 1 1 1", 13, 0,
         "NXK_CONTINUE_INTP"},
        {"LINE_SCAN_OFFSET2", "0a93", SendPath::Fc16, 12, "8 2 2 2 2 2 2 2 2 2 2 1", 13, 7,
         "NXK_LINE_SCAN_OFFSET2"},
        {"GET_RINT_STATE", "", SendPath::Fc4Read, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 0, 9, ""},
        {"STOP_WAIT", "0ab6", SendPath::Fc16, 1, "2 1 1 1 1 1 1 1 1 1 1 1", 2, 10, ""},
        {"READ_bVAR", "", SendPath::Fc3Read, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 0, 1, "NXK03_READ_bVAR"},
        {"WRITE_bVAR", "0a23", SendPath::Fc16, 2, "2 2 1 1 1 1 1 1 1 1 1 1", 3, 1,
         "NXK_WRITE_bVAR"},
        {"WRITE_VAR", "0a25", SendPath::Fc16, 2, "8 8 1 1 1 1 1 1 1 1 1 1", 5, 1, "NXK_WRITE_VAR"},
        {"MP_CREATE", "0ac9", SendPath::Fc16, 1, "2 1 1 1 1 1 1 1 1 1 1 1", 2, 11, "NXK_MP_CREATE"},
        {"ISR_CREATE", "0ac9", SendPath::Fc16, 1, "2 1 1 1 1 1 1 1 1 1 1 1", 2, 11, ""},
        {"MP_CLOSE", "0aca", SendPath::Fc16, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 1, 11, "NXK_MP_CLOSE"},
        {"ISR_CLOSE", "0aca", SendPath::Fc16, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 1, 11, ""},
        {"MP_VAR_CALCULATE", "0ad4", SendPath::Fc16, 4, "8 2 8 8 1 1 1 1 1 1 1 1", 8, 11,
         "NXK_MP_VAR_CALCULATE"},
        {"MP_IF", "0ad7", SendPath::Fc16, 3, "8 4 8 1 1 1 1 1 1 1 1 1", 6, 11, "NXK_MP_IF"},
        {"MP_SET_RINT", "0adc", SendPath::Fc16, 0, "1 1 1 1 1 1 1 1 1 1 1 1", 1, 11,
         "NXK_MP_SET_RINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandEntry* e = FindCommand(QString::fromLatin1(c.name));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->codeText(), QString::fromLatin1(c.code));
        // CommandCode gives the same text by name alone, as the catalogue stores it.
        EXPECT_EQ(CommandCode(QString::fromLatin1(c.name)), QString::fromLatin1(c.code));
        EXPECT_EQ(e->path, c.path);
        EXPECT_EQ(e->parameterCount(), c.count);
        EXPECT_EQ(AllWidths(*e), c.widths);
        EXPECT_EQ(e->registers, c.registers);
        EXPECT_EQ(e->group, c.group);
        EXPECT_EQ(e->libraryExport, c.libraryExport);
    }
    // codeValue is the code text read as hex, and 0 for a read such as GET_CA.
    EXPECT_EQ(FindCommand(u"SET_V")->codeValue(), 0x0A48);
    EXPECT_EQ(FindCommand(u"GET_CA")->codeValue(), 0);
    // widthCode is 1-based: place 3 of SET_MAX_V is unused and reads 1, and index 0, before the
    // first place, also reads 1.
    EXPECT_EQ(FindCommand(u"SET_MAX_V")->widthCode(2), 8);
    EXPECT_EQ(FindCommand(u"SET_MAX_V")->widthCode(3), 1);
    EXPECT_EQ(FindCommand(u"SET_MAX_V")->widthCode(0), 1);
}

TEST(CommandCatalogue, CodesAndFrameSizes) {
    int reads = 0;
    const CommandEntry* largest = nullptr;
    for (const CommandEntry& e : CommandCatalogue()) {
        SCOPED_TRACE(std::string(e.name));
        // Reads have no code and must have no parameters; they are left out of the code range and
        // frame size checks.
        if (e.code.empty()) {
            ++reads;
            EXPECT_EQ(e.parameterCount(), 0);
            continue;
        }
        // Four lower-case hex digits, 0x0A0A to 0x0ADC.
        EXPECT_EQ(e.codeText(), QStringLiteral("%1").arg(e.codeValue(), 4, 16, QChar(u'0')));
        EXPECT_GE(e.codeValue(), 0x0A0A);
        EXPECT_LE(e.codeValue(), 0x0ADC);
        // Strict > keeps the first entry in catalogue order among those with the largest register
        // count.
        if (!largest || e.registers > largest->registers) largest = &e;
    }
    EXPECT_EQ(reads, 6);  // READ_MD, GET_CV, GET_CA, GET_RINT_STATE, READ_bVAR, READ_VAR
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->name, "RECTANGLE");
    // Modbus/TCP header (7), function code, start, count, byte count, registers.
    EXPECT_EQ(7 + 1 + 2 + 2 + 1 + 2 * largest->registers, 53);
    // RESET_CARD sends only its code register, so 13 header bytes plus 2 give 15; RECTANGLE's 20
    // registers give 13 + 40 = 53.
    EXPECT_EQ(7 + 1 + 2 + 2 + 1 + 2 * FindCommand(u"RESET_CARD")->registers, 15);
}

TEST(CommandCatalogue, GroupsAndCaptions) {
    // Entries per group 0 to 11, summing to the 124 catalogue entries; the asserts keep the index
    // into counts[] in range.
    const int expected[12] = {7, 27, 8, 2, 4, 11, 15, 13, 5, 7, 9, 16};
    int counts[12] = {};
    QStringList withoutNode;
    for (const CommandEntry& e : CommandCatalogue()) {
        ASSERT_GE(e.group, 0);
        ASSERT_LE(e.group, 11);
        ++counts[e.group];
        // Group 0 entries are gathered in catalogue order, so the comparison below also checks
        // their order.
        if (e.group == 0) withoutNode << e.nameText();
    }
    for (int g = 0; g <= 11; ++g) EXPECT_EQ(counts[g], expected[g]) << g;
    EXPECT_EQ(withoutNode, (QStringList{"EXD_MP", "EXD_FP", "EXD_CP", "EXD_DISABLE", "GET_CV",
                                        "GET_CA", "CONTINUE_INTP"}));

    const char* captions[] = {
        "Basic Setting Functions",      "Status Functions",
        "Torvo DIO Functions",          "Automatic Homing Functions",
        "Single Axis Motion Functions", "Interpolation Functions",
        "Continuous Interpolation",     "Synchronous Action",
        "Interrupt Control Functions",  "Other Functions",
        "Macro Program Functions",
    };
    // Groups 1 to 11 have captions; group 0 and group 12 give an empty string.
    for (int g = 1; g <= 11; ++g)
        EXPECT_EQ(CommandGroupCaption(g), QString::fromLatin1(captions[g - 1]));
    EXPECT_EQ(CommandGroupCaption(0), QString());
    EXPECT_EQ(CommandGroupCaption(12), QString());
}

TEST(CommandCatalogue, CommandsWithoutLibraryExport) {
    QStringList none;
    for (const CommandEntry& e : CommandCatalogue())
        if (e.libraryExport.empty()) none << e.nameText();
    EXPECT_EQ(none, (QStringList{"GET_RINT_STATE", "STOP_WAIT", "ISR_CREATE", "ISR_CLOSE"}));
}

TEST(CommandCatalogue, NamesAreMatchedExactly) {
    // Lookup folds no case, trims no white space and matches no prefix, and the empty name finds
    // nothing.
    const char16_t* unknown[] = {
        u"set_v",
        u"Set_V",
        u"SET_V ",
        u" SET_V",
        u"SET_V\t",
        u"",
        u"READ_BVAR",
        u"read_bVAR",
        u"SET_",
        u"SET_VV_",
        u"CONTINUE_INTP_ARRAY",
        u"GET_FREE_BUFFER",
    };
    for (const char16_t* name : unknown) {
        SCOPED_TRACE(Str(QString::fromUtf16(name)));
        EXPECT_EQ(FindCommand(QStringView(name)), nullptr);
        EXPECT_EQ(CommandCode(QStringView(name)), QString());
    }
    // SET_VV exists, so SET_VV_ fails only because of its extra underscore, and SET_ is not
    // accepted as a prefix of SET_V.
    EXPECT_NE(FindCommand(u"SET_VV"), nullptr);
}
