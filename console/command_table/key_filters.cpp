#include "command_table/key_filters.h"

#include <QLineEdit>
#include <array>

#include "command_table/command_table.h"
#include "command_table/panel_table_sync.h"
#include "encoding/machine_data_split.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"
#include "platform/number_text.h"

namespace {

constexpr int kDropDownMinimumWidth = 90;
// The float field of the machine-data write panel takes a point while its
// text is shorter than this.
constexpr int kPointTextLimit = 7;
constexpr int kAddressColumn = 3;

// ---- The value combos' rule table -----------------------------------------------

enum class When : uint8_t {
    Always,
    TextEmpty,
    CaretAtStart,
    PointAllowed,     // the machine-data float field, text short enough
    StartsNumeric,    // the text begins with a digit, "-" or "."
    StartsWithLetter  // the text begins with A-Z or a-z
};

enum class Then : uint8_t {
    Pass,
    PassBackspace,      // passes and marks a Backspace
    EmptyTextThenPass,  // the key replaces the whole text
    Swallow,
    RangeTest,  // passes when the resulting number is within the limit
    PrefixTest  // passes when the caret candidate begins an item
};

struct CharRule {
    int first;  // codes first to last
    int last;
    When when;
    Then then;
};

// First rule that applies, top to bottom; the last rules take every code.
constexpr std::array<CharRule, 16> kCharRules{{
    {kKeyBell, kKeyBell, When::Always, Then::Pass},
    {kKeyBackspace, kKeyBackspace, When::Always, Then::PassBackspace},
    {kKeyEnter, kKeyEnter, When::Always, Then::Pass},
    {kKeyMinus, kKeyMinus, When::TextEmpty, Then::Pass},
    {kKeyMinus, kKeyMinus, When::CaretAtStart, Then::EmptyTextThenPass},
    {kKeyMinus, kKeyMinus, When::Always, Then::Swallow},
    {kKeyPoint, kKeyPoint, When::PointAllowed, Then::Pass},
    {kKeyPoint, kKeyPoint, When::Always, Then::Swallow},
    {'0', '9', When::TextEmpty, Then::Pass},
    {'0', '9', When::CaretAtStart, Then::EmptyTextThenPass},
    {'0', '9', When::StartsNumeric, Then::RangeTest},
    {'0', '9', When::StartsWithLetter, Then::PrefixTest},
    {'0', '9', When::Always, Then::Swallow},
    {0, 0xFFFF, When::TextEmpty, Then::Pass},
    {0, 0xFFFF, When::Always, Then::PrefixTest},
    {0, 0xFFFF, When::Always, Then::Swallow},  // never reached
}};

bool IsAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool Holds(When when, const ComboBox& combo, const PanelTableSync& sync) {
    const QString text = combo.text();
    switch (when) {
        case When::Always:
            return true;
        case When::TextEmpty:
            return text.isEmpty();
        case When::CaretAtStart:
            return combo.selStart() == 0;
        case When::PointAllowed: {
            const QString name = combo.objectName();
            return (name == u"cbo_3_Write" || name == u"writeComboBox_FlexGrid") &&
                   sync.TreeString == u"WRITE_MD" && text.size() < kPointTextLimit;
        }
        case When::StartsNumeric:
            return !text.isEmpty() &&
                   ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'-' || text[0] == u'.');
        case When::StartsWithLetter:
            return !text.isEmpty() && IsAsciiLetter(text[0]);
    }
    return false;
}

// The text the key would leave: what is selected (or nothing) replaced by
// the typed character at the caret.
QString ResultingText(const ComboBox& combo, int KeyAscii) {
    const QString text = combo.text();
    const int start = combo.selStart();
    return text.left(start) + QChar(KeyAscii) + text.mid(start + combo.selLength());
}

bool WithinLimit(QStringView text) {
    const double number = LeadingNumber(text);
    return number >= -kTypedNumberLimit && number <= kTypedNumberLimit;
}

void PrefixTest(int& KeyAscii, const ComboBox& combo) {
    if (FirstItemBeginningWith(combo, CaretCandidate(combo, KeyAscii)) < 0) KeyAscii = 0;
}

// Drops the list down, then the prefix test.
void DropDownAndPrefixTest(int& KeyAscii, ComboBox& combo) {
    combo.showDropDown();
    PrefixTest(KeyAscii, combo);
}

}  // namespace

bool IsMachineDataPanel(QStringView treeString) {
    return treeString == u"WRITE_MD" || treeString == u"READ_MD";
}

int FirstItemBeginningWith(const ComboBox& combo, QStringView candidate) {
    for (int i = 0; i < combo.count(); ++i) {
        const QString item = combo.itemText(i);
        if (!item.isEmpty() && item.startsWith(candidate, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

QString CaretCandidate(const ComboBox& combo, int KeyAscii) {
    return combo.text().left(combo.selStart()) + QChar(KeyAscii);
}

void FilterKeyInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync) {
    sync.intBackSpace = false;
    if (KeyAscii == kKeyBackspace) {
        sync.intBackSpace = true;
        return;
    }
    if (KeyAscii == kKeyEnter) return;
    DropDownAndPrefixTest(KeyAscii, Combo);
}

void CharInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync) {
    sync.intBackSpace = false;
    for (const CharRule& rule : kCharRules) {
        if (KeyAscii < rule.first || KeyAscii > rule.last) continue;
        if (!Holds(rule.when, Combo, sync)) continue;
        switch (rule.then) {
            case Then::Pass:
                break;
            case Then::PassBackspace:
                sync.intBackSpace = true;
                break;
            case Then::EmptyTextThenPass:
                Combo.setText(QString());
                break;
            case Then::Swallow:
                KeyAscii = 0;
                break;
            case Then::RangeTest:
                if (!WithinLimit(ResultingText(Combo, KeyAscii))) KeyAscii = 0;
                break;
            case Then::PrefixTest:
                PrefixTest(KeyAscii, Combo);
                break;
        }
        return;
    }
}

void Column1_FlexGridKeyInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync) {
    sync.intBackSpace = false;
    if (KeyAscii == kKeyBackspace) {
        sync.intBackSpace = true;
        return;
    }
    if (KeyAscii == kKeyEnter) {
        if (sync.ColumnPosition != 1) return;
        const QString name = Combo.text();
        sync.table.MSFlexGrid1->setTextMatrix(sync.RowPosition, 1, name);
        if (sync.InitialiseCommandRow) sync.InitialiseCommandRow(name);
        sync.table.HighlightActiveRow();
        return;
    }
    DropDownAndPrefixTest(KeyAscii, Combo);
}

void Column1_FlexGrid_KeyBoardInput(ComboBox&) {}

void ControlKeyBoardInput(ComboBox& IComboBox, const PanelTableSync& sync) {
    // Only what the operator types is completed: not after a Backspace (the
    // operator deletes the completed part), not an empty text, and never a
    // text the program puts in (a panel being built or filled from a row, a
    // cell taken up by its editor, an editor's text copied to the panel) -
    // completing those would change a stored value just by showing it.
    const QString text = IComboBox.text();
    if (!sync.intBackSpace && sync.PanelReadyFlag && IComboBox.textTyped() && !text.isEmpty()) {
        const int k = FirstItemBeginningWith(IComboBox, text);
        if (k >= 0) {
            const QString item = IComboBox.itemText(k);
            const int p = IComboBox.selStart();
            // The pass that setting the text raises finds the same item and
            // leaves the text alone.
            if (item != text) IComboBox.setText(item);
            IComboBox.setSelection(p, static_cast<int>(item.size()) - p);
        }
    }
    MachineDataFieldSwitch(sync);
    ClickInputComboBox(IComboBox, sync);
}

void SwitchMachineDataFields(QStringView address, const PanelTableSync& sync) {
    const bool integer = LeadingNumber(address) <= kLastIntegerMd;
    ParameterPanel& panel = sync.panel;
    panel.cbo_Write[3]->setEnabled(!integer);
    panel.txt_2_Write->setEnabled(!integer);
    panel.cbo_Write[2]->setEnabled(integer);
    panel.txt_1_Write->setEnabled(integer);
}

void MachineDataFieldSwitch(const PanelTableSync& sync) {
    if (!IsMachineDataPanel(sync.TreeString)) return;
    if (!sync.ClickFlexFlag) {
        SwitchMachineDataFields(sync.panel.cbo_Write[1]->text(), sync);
    } else if (sync.table.MSFlexGrid1->col() == kAddressColumn) {
        SwitchMachineDataFields(sync.table.writeComboBox_FlexGrid->text(), sync);
    }
}

void DropDownWith(ComboBox& cmbBox) {
    cmbBox.setMinimumListWidth(kDropDownMinimumWidth);
}

void NumericKeyFilter(int& KeyAscii) {
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == kKeyBackspace ||
                        KeyAscii == kKeyEnter || KeyAscii == kKeyMinus;
    if (!passes) KeyAscii = 0;
}
