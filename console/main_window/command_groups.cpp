#include "main_window/command_groups.h"

#include <QHash>
#include <QSet>

namespace {

// Command nodes without an image.
const QSet<QString>& NoImageCommands() {
    static const QSet<QString> names = {
        "RESET_CARD",   "CLEAR_CARD_BUFFER", "READ_MD",         "WRITE_MD",          "LOAD_INITIAL",
        "GET_DI_ALL",   "LINE_SCAN",         "LINE_SCAN_START", "LINE_SCAN_OFFSET2", "ENABLE_RINT",
        "DISABLE_RINT", "GET_RINT_STATE",    "STOP_WAIT"};
    return names;
}

// Command nodes whose text is not the command name.
const QHash<QString, QString>& NodeTexts() {
    static const QHash<QString, QString> texts = {{"MP_FOR", "FOR"},
                                                  {"MP_NEXT", "NEXT"},
                                                  {"MP_IF", "IF"},
                                                  {"MP_ELSE", "ELSE"},
                                                  {"MP_IF_END", "END IF"}};
    return texts;
}

struct FolderRow {
    const char* key;
    const char* text;
    const char* imageKey;  // "" for none
    std::vector<const char*> children;
    bool expanded;
};

const std::vector<FolderRow>& Folders() {
    static const std::vector<FolderRow> folders = {
        {"D1", "SOFTWARE LIMITS", "SET_SLMT_KNODE_bmp", {"SET_SLMT", "CLEAR_SLMT"}, true},
        {"D2", "SERVO DRIVER", "SERVO_KODE_bmp", {"SERVO_ON", "SERVO_OFF"}, true},
        {"D3", "VARIABLE RING", "VRING_KNODE_bmp", {"VRING_ENABLE", "VRING_DISABLE"}, true},
        {"D4", "TRIANGLE PREVENTION", "AVTRI_KNODE_bmp", {"AVTRI_ENABLE", "AVTRI_DISABLE"}, true},
        {"C95", "bVAR", "bVAR_KNODE_bmp", {"READ_bVAR", "WRITE_bVAR"}, false},
        {"C96", "VAR", "VAR_KNODE_bmp", {"READ_VAR", "WRITE_VAR"}, false},
        {"D71",
         "TWO-AXIS LINEAR MOTION",
         "LINE_2D_KNODE_bmp",
         {"LINE_2D_INITIAL", "LINE_2D_CONTINUE"},
         true},
        {"D72",
         "THREE-AXIS LINEAR MOTION",
         "LINE_3D_NODE_bmp",
         {"LINE_3D_INITIAL", "LINE_3D_CONTINUE"},
         true},
        {"D73",
         "TWO-AXIS LINEAR & CIRCULAR MOTION",
         "MIX_2D_KNODE_bmp",
         {"MIX_2D_INITIAL", "MIX_2D_CONTINUE"},
         true},
        {"D74", "TWO-AXIS RATIO MOTION", "RATIO_KNODE_bmp", {"RATIO_INITIAL", "RATIO_2D"}, true},
        {"D75", "LINE SCAN", "", {"LINE_SCAN", "LINE_SCAN_START", "LINE_SCAN_OFFSET2"}, true},
        {"C93", "CREATE  MACRO:", "MP_NODE_bmp", {"MP_CREATE", "MP_CLOSE"}, true},
        {"C94", "CREATE  ISR:", "ISR_NODE_bmp", {"ISR_CREATE", "ISR_CLOSE"}, true},
        {"C91", "FOR - NEXT  LOOP:", "MP_LOOP_bmp", {"MP_FOR", "MP_NEXT"}, true},
        {"C92", "IF - CONDITION:", "MP_CONDITION_bmp", {"MP_IF", "MP_ELSE", "MP_IF_END"}, true},
    };
    return folders;
}

struct GroupRow {
    const char* caption;
    const char* imageKey;
    std::vector<const char*> nodes;  // command names and folder keys
};

const std::vector<GroupRow>& GroupRows() {
    static const std::vector<GroupRow> groups = {
        {"Basic Setting Functions",
         "BS_COMBOBOX_bmp",
         {"RESET_CARD",
          "CLEAR_CARD_BUFFER",
          "SET_PULSE_MODE",
          "SET_MAX_V",
          "SET_HLMT",
          "LIMITSTOP_MODE",
          "SET_NHOME",
          "SET_HOME_EDGE",
          "D1",
          "SET_ENCODER",
          "D2",
          "SET_ALARM",
          "SET_INPOS",
          "SET_FILTER",
          "D3",
          "D4",
          "C95",
          "C96",
          "READ_MD",
          "WRITE_MD",
          "LOAD_INITIAL"}},
        {"Status Functions",
         "STATUS_COMBOBOX_bmp",
         {"SET_LP", "GET_LP", "SET_EP", "GET_EP", "GET_DI", "GET_DI_ALL", "GET_ERROR",
          "GET_ERROR_CODE"}},
        {"Torvo DIO Functions", "TORVO_bmp", {"TORVO_IN", "TORVO_OUT"}},
        {"Automatic Homing Functions",
         "HOME_COMBOBOX_bmp",
         {"SET_HV", "HOME_LIMIT", "SET_HOME_MODE", "HOME_START"}},
        {"Single Axis Motion Functions",
         "SAM_COMBOBOX_bmp",
         {"NORMAL_SPEED", "SET_SV", "SET_V", "SET_A", "SET_D", "SET_K", "SET_L", "SET_AO",
          "FIXED_MOVE", "SET_PULSE", "CONTINUE_MOVE"}},
        {"Interpolation Functions",
         "IP_COMBOBOX_bmp",
         {"AXIS_ASSIGN", "VECTOR_SPEED", "SET_VSV", "SET_VV", "SET_VA", "SET_VD", "SET_VK",
          "SET_VL", "SET_VAO", "LINE_2D", "LINE_3D", "ARC_CW", "ARC_CCW", "CIRCLE_CW",
          "CIRCLE_CCW"}},
        {"Continuous Interpolation",
         "CIP_COMBOBOX_bmp",
         {"RECTANGLE", "D71", "D72", "D73", "HELIX_3D", "D74", "D75"}},
        {"Synchronous Action",
         "SYNC_COMBOBOX_bmp",
         {"SYNC_ACTION", "SET_COMPARE", "GET_LATCH", "SET_PRESET", "SET_OUT"}},
        {"Interrupt Control Functions",
         "IRC_COMBOBOX_bmp",
         {"ENABLE_INT", "DISABLE_INT", "INTFACTOR_ENABLE", "INTFACTOR_DISABLE", "ENABLE_RINT",
          "DISABLE_RINT", "GET_RINT_STATE"}},
        {"Other Functions",
         "OF_COMBOBOX_bmp",
         {"DRV_HOLD", "DRV_START", "STOP_WAIT", "STOP_SLOWLY", "STOP_SUDDENLY", "VSTOP_SLOWLY",
          "VSTOP_SUDDENLY", "CLEAR_STOP", "INTP_END"}},
        {"Macro Program Functions",
         "MP_bmp",
         {"MP_CALL", "C93", "C94", "MP_SET_VAR", "MP_SET_RVAR", "MP_VAR_CALCULATE", "C91", "C92",
          "MP_TIMER", "MP_STOP_WAIT", "MP_SET_RINT"}},
    };
    return groups;
}

CommandTreeNode CommandNode(const QString& name) {
    CommandTreeNode node;
    node.key = name;
    node.text = NodeTexts().value(name, name);
    if (!NoImageCommands().contains(name)) node.imageKey = name + QStringLiteral("_bmp");
    return node;
}

CommandTreeNode NodeOf(const char* key) {
    for (const FolderRow& folder : Folders()) {
        if (QLatin1String(folder.key) != QLatin1String(key)) continue;
        CommandTreeNode node;
        node.key = QString::fromLatin1(folder.key);
        node.text = QString::fromLatin1(folder.text);
        node.imageKey = QString::fromLatin1(folder.imageKey);
        node.expanded = folder.expanded;
        for (const char* child : folder.children)
            node.children.push_back(CommandNode(QString::fromLatin1(child)));
        return node;
    }
    return CommandNode(QString::fromLatin1(key));
}

}  // namespace

const std::vector<CommandGroup>& CommandGroups() {
    static const std::vector<CommandGroup> groups = [] {
        std::vector<CommandGroup> built;
        for (const GroupRow& row : GroupRows()) {
            CommandGroup group{
                QString::fromLatin1(row.caption), QString::fromLatin1(row.imageKey), {}};
            for (const char* key : row.nodes) group.nodes.push_back(NodeOf(key));
            built.push_back(std::move(group));
        }
        return built;
    }();
    return groups;
}

const CommandGroup* FindCommandGroup(const QString& caption) {
    for (const CommandGroup& group : CommandGroups()) {
        if (group.caption == caption) return &group;
    }
    return nullptr;
}
