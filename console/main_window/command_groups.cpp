/*
 * Lays out the command tree shown for each entry of the group combo. A fixed top-level order,
 * kTreeOrder, mixes command names and folder keys. BuildCommandGroups walks that order once per
 * group: a folder key becomes a folder node holding only its children in that group, and any other
 * entry becomes a command node if groupOf places it in that group. Command nodes take their text
 * and image from the renamed-text table and the no-image set. CommandGroups caches the result
 * built from the catalogue, and FindCommandGroup searches it by caption. TreeCommandNames flattens
 * the same order without regard to groups.
 */
#include "main_window/command_groups.h"

#include <QHash>
#include <QSet>
#include <array>
#include <string_view>

#include "encoding/command_catalogue.h"
#include "platform/latin1_text.h"

namespace {

// Command nodes without an image.
const QSet<QString>& NoImageCommands() {
    // The set is built on the first call and kept for the program's life. Names listed here get an
    // empty image key, which means no image.
    static const QSet<QString> names = {
        "RESET_CARD",   "CLEAR_CARD_BUFFER", "READ_MD",         "WRITE_MD",          "LOAD_INITIAL",
        "GET_DI_ALL",   "LINE_SCAN",         "LINE_SCAN_START", "LINE_SCAN_OFFSET2", "ENABLE_RINT",
        "DISABLE_RINT", "GET_RINT_STATE",    "STOP_WAIT"};
    return names;
}

// Command nodes whose text is not the command name.
const QHash<QString, QString>& NodeTexts() {
    // Any name not listed keeps its own name as its text.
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
    // An empty string here gives an empty image key, so the folder shows no image, as for D75.
    const char* imageKey;  // "" for none
    // Command names in node order; FolderNode keeps only those in the group being built.
    std::vector<const char*> children;
    // This value is copied into the folder node; command nodes keep the default false.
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

// The image of each group's combo entry, in combo order.
constexpr std::array<const char*, kCommandGroupCount> kGroupImages = {"BS_COMBOBOX_bmp",
                                                                      "STATUS_COMBOBOX_bmp",
                                                                      "TORVO_bmp",
                                                                      "HOME_COMBOBOX_bmp",
                                                                      "SAM_COMBOBOX_bmp",
                                                                      "IP_COMBOBOX_bmp",
                                                                      "CIP_COMBOBOX_bmp",
                                                                      "SYNC_COMBOBOX_bmp",
                                                                      "IRC_COMBOBOX_bmp",
                                                                      "OF_COMBOBOX_bmp",
                                                                      "MP_bmp"};

// The top-level nodes of the whole tree in the order they are added:
// command names and folder keys. The groups follow one another here, but
// the group of each node comes from the catalogue.
constexpr std::string_view kTreeOrder[] = {
    // Basic setting
    "RESET_CARD", "CLEAR_CARD_BUFFER", "SET_PULSE_MODE", "SET_MAX_V", "SET_HLMT", "LIMITSTOP_MODE",
    "SET_NHOME", "SET_HOME_EDGE", "D1", "SET_ENCODER", "D2", "SET_ALARM", "SET_INPOS", "SET_FILTER",
    "D3", "D4", "C95", "C96", "READ_MD", "WRITE_MD", "LOAD_INITIAL",
    // Status
    "SET_LP", "GET_LP", "SET_EP", "GET_EP", "GET_DI", "GET_DI_ALL", "GET_ERROR", "GET_ERROR_CODE",
    // Torvo I/O
    "TORVO_IN", "TORVO_OUT",
    // Homing
    "SET_HV", "HOME_LIMIT", "SET_HOME_MODE", "HOME_START",
    // Single-axis motion
    "NORMAL_SPEED", "SET_SV", "SET_V", "SET_A", "SET_D", "SET_K", "SET_L", "SET_AO", "FIXED_MOVE",
    "SET_PULSE", "CONTINUE_MOVE",
    // Interpolation
    "AXIS_ASSIGN", "VECTOR_SPEED", "SET_VSV", "SET_VV", "SET_VA", "SET_VD", "SET_VK", "SET_VL",
    "SET_VAO", "LINE_2D", "LINE_3D", "ARC_CW", "ARC_CCW", "CIRCLE_CW", "CIRCLE_CCW",
    // Continuous interpolation
    "RECTANGLE", "D71", "D72", "D73", "HELIX_3D", "D74", "D75",
    // Synchronous action
    "SYNC_ACTION", "SET_COMPARE", "GET_LATCH", "SET_PRESET", "SET_OUT",
    // Interrupts
    "ENABLE_INT", "DISABLE_INT", "INTFACTOR_ENABLE", "INTFACTOR_DISABLE", "ENABLE_RINT",
    "DISABLE_RINT", "GET_RINT_STATE",
    // Other
    "DRV_HOLD", "DRV_START", "STOP_WAIT", "STOP_SLOWLY", "STOP_SUDDENLY", "VSTOP_SLOWLY",
    "VSTOP_SUDDENLY", "CLEAR_STOP", "INTP_END",
    // Macro programs
    "MP_CALL", "C93", "C94", "MP_SET_VAR", "MP_SET_RVAR", "MP_VAR_CALCULATE", "C91", "C92",
    "MP_TIMER", "MP_STOP_WAIT", "MP_SET_RINT"};

const FolderRow* FindFolder(const QString& key) {
    // Searches the fifteen folder rows one by one; an entry that matches no folder key is taken as
    // a command name.
    for (const FolderRow& folder : Folders())
        if (key == QLatin1String(folder.key)) return &folder;
    return nullptr;
}

CommandTreeNode CommandNode(const QString& name) {
    CommandTreeNode node;
    node.key = name;
    // NodeTexts falls back to the name itself, so "MP_IF_END" shows "END IF" while "SET_HV" shows
    // "SET_HV".
    node.text = NodeTexts().value(name, name);
    // "SET_MAX_V" gets the image key "SET_MAX_V_bmp", while "RESET_CARD" gets none.
    if (!NoImageCommands().contains(name)) node.imageKey = name + QStringLiteral("_bmp");
    return node;
}

// The folder with those of its children that are in group g; no children
// when none is.
CommandTreeNode FolderNode(const FolderRow& folder, int g, const CommandGroupOf& groupOf) {
    CommandTreeNode node;
    node.key = QString::fromLatin1(folder.key);
    node.text = QString::fromLatin1(folder.text);
    node.imageKey = QString::fromLatin1(folder.imageKey);
    node.expanded = folder.expanded;
    for (const char* child : folder.children) {
        const QString name = QString::fromLatin1(child);
        // A folder whose children lie in two groups yields one folder node in each, each holding
        // only that group's children.
        if (groupOf(name) == g) node.children.push_back(CommandNode(name));
    }
    return node;
}

}  // namespace

std::vector<CommandGroup> BuildCommandGroups(const CommandGroupOf& groupOf) {
    std::vector<CommandGroup> groups;
    // Groups are numbered from 1, and kGroupImages is indexed by g - 1, so group 1 takes entry 0.
    // A groupOf result of 0 matches no value of g, so that command gets no node in any group.
    for (int g = 1; g <= kCommandGroupCount; ++g) {
        CommandGroup group{CommandGroupCaption(g), QString::fromLatin1(kGroupImages[g - 1]), {}};
        for (std::string_view entry : kTreeOrder) {
            const QString key = Latin1(entry);
            if (const FolderRow* folder = FindFolder(key)) {
                CommandTreeNode node = FolderNode(*folder, g, groupOf);
                // A folder with no child in this group is left out of the group rather than shown
                // empty.
                if (!node.children.empty()) group.nodes.push_back(std::move(node));
            } else if (groupOf(key) == g) {
                // Nodes are added in kTreeOrder order, so within a group they keep that order
                // whatever the catalogue's order is.
                group.nodes.push_back(CommandNode(key));
            }
        }
        // Every group is pushed, even one without nodes, so the result always has
        // kCommandGroupCount entries in combo order.
        groups.push_back(std::move(group));
    }
    return groups;
}

const std::vector<CommandGroup>& CommandGroups() {
    // The groups are built once, on the first call; later calls return the same vector, so
    // pointers into it stay valid for the program's life.
    static const std::vector<CommandGroup> groups = BuildCommandGroups([](QStringView name) {
        const CommandEntry* command = FindCommand(name);
        // A name missing from the catalogue gets group 0, and so gets no node.
        return command ? command->group : 0;
    });
    return groups;
}

const CommandGroup* FindCommandGroup(const QString& caption) {
    for (const CommandGroup& group : CommandGroups()) {
        // The caption comparison is exact and case-sensitive, and the first match is returned.
        if (group.caption == caption) return &group;
    }
    return nullptr;
}

std::vector<QString> TreeCommandNames() {
    std::vector<QString> names;
    for (std::string_view entry : kTreeOrder) {
        const QString key = Latin1(entry);
        if (const FolderRow* folder = FindFolder(key)) {
            // Folder keys never appear in the result; only their children do, in folder order, at
            // the folder's place.
            for (const char* child : folder->children) names.push_back(QString::fromLatin1(child));
        } else {
            // Groups play no part here, so a command whose catalogue group is 0 still appears.
            names.push_back(key);
        }
    }
    return names;
}
