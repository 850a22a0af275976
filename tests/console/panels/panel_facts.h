// Checks of what a built panel shows on the real controls, written as table
// rows: a property of one control, or the list and text of one combo.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "panel_window_fixture.h"

// A property of one panel control, as the operator sees it.
enum class Property {
    Caption,   // a label's text, a frame's title
    ToolTip,   // "" for none
    TabIndex,  // the tab position, as a number
    Top,       // twips, as a number
    Visible,   // "shown" or "hidden"
};

struct Fact {
    const char* key;  // the panel
    panels::ControlId control;
    Property property;
    const char* value;
};

// What one combo offers and shows.
struct ListFacts {
    const char* key;  // the panel
    panels::ControlId combo;
    int count;                                       // items in its list
    std::vector<std::pair<int, const char*>> items;  // some items, at their indices
    const char* shows;                               // its text
    int chosen;                                      // the chosen item, -1 for none
};

// A value slot's preset, its tool tip and the unit label behind it.
struct ValueFacts {
    const char* key;  // the panel
    panels::ControlId value;
    const char* preset;
    const char* toolTip;  // "" for none
    QString unit;         // "": the unit label stays hidden
};

// The caption of the rate units: "[PPS/Sec", the superscript two, "]".
inline const QString kUnitSquared =
    QStringLiteral("[PPS/Sec") + QChar(0x00B2) + QStringLiteral("]");

class PanelFacts : public PanelWindow {
  protected:
    QString Value(panels::ControlId id, Property property) {
        QWidget* c = Ctl(id);
        switch (property) {
            case Property::Caption:
                return ControlCaption(c);
            case Property::ToolTip:
                return c->toolTip();
            case Property::TabIndex:
                return QString::number(TabIndex(c));
            case Property::Top:
                return QString::number(TwipsGeometry(c).top);
            case Property::Visible:
                return OwnVisible(c) ? QStringLiteral("shown") : QStringLiteral("hidden");
        }
        return QString();
    }

    // Each row's panel is shown right after the panel `after`.
    void ExpectFacts(std::span<const Fact> facts, const char* after) {
        for (const Fact& f : facts) {
            SCOPED_TRACE(std::string(f.key) + " " + std::string(panels::ControlName(f.control)));
            Show(after);
            Show(f.key);
            EXPECT_EQ(Value(f.control, f.property).toStdString(), f.value);
        }
        EXPECT_TRUE(messages.shown.empty());
    }

    void ExpectLists(std::span<const ListFacts> lists, const char* after) {
        for (const ListFacts& l : lists) {
            SCOPED_TRACE(std::string(l.key) + " " + std::string(panels::ControlName(l.combo)));
            Show(after);
            Show(l.key);
            ComboBox* combo = Cbo(l.combo);
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(OwnVisible(combo));
            EXPECT_EQ(combo->count(), l.count);
            for (const auto& [index, item] : l.items) {
                EXPECT_EQ(combo->itemText(index).toStdString(), item) << "index " << index;
            }
            EXPECT_EQ(combo->text().toStdString(), l.shows);
            EXPECT_EQ(combo->listIndex(), l.chosen);
        }
        EXPECT_TRUE(messages.shown.empty());
    }

    // The preset shows as text with no item chosen; the unit label stands on
    // the value's row, 10 twips right of its right edge.
    void ExpectValues(std::span<const ValueFacts> values, const char* after) {
        for (const ValueFacts& v : values) {
            SCOPED_TRACE(std::string(v.key) + " " + std::string(panels::ControlName(v.value)));
            Show(after);
            Show(v.key);
            ComboBox* value = Cbo(v.value);
            ASSERT_NE(value, nullptr);
            EXPECT_TRUE(OwnVisible(value));
            EXPECT_EQ(value->text().toStdString(), v.preset);
            EXPECT_EQ(value->listIndex(), -1);
            EXPECT_EQ(value->toolTip().toStdString(), v.toolTip);
            QLabel* unit = P().LabelBehindTextBox1;
            EXPECT_EQ(OwnVisible(unit), !v.unit.isEmpty());
            if (v.unit.isEmpty()) continue;
            EXPECT_EQ(unit->text().toStdString(), v.unit.toStdString());
            const TwipsRect box = TwipsGeometry(value);
            const TwipsRect label = TwipsGeometry(unit);
            EXPECT_EQ(label.top, box.top);
            EXPECT_EQ(label.left, box.left + box.width + 10);
        }
        EXPECT_TRUE(messages.shown.empty());
    }
};
