// Finds the texts a window shows that are wider than the control showing
// them: captions, values, list entries, grid cells and tree items, measured
// with the font each control draws with against the room its style leaves
// for the text (the control's contents less frames, margins, pictures and
// the drop-down button). Each finding is one line naming the window, the
// control, the text and both widths.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "platform/flex_grid/flex_grid.h"

namespace text_fit {

// The style options Qt builds for a control; the builders are protected, so
// they are reached through a pointer to the base class's member.
struct ButtonOption : QPushButton {
    static void Of(const QPushButton* b, QStyleOptionButton* o) {
        (b->*&ButtonOption::initStyleOption)(o);
    }
};
struct CheckOption : QCheckBox {
    static void Of(const QCheckBox* b, QStyleOptionButton* o) {
        (b->*&CheckOption::initStyleOption)(o);
    }
};
struct RadioOption : QRadioButton {
    static void Of(const QRadioButton* b, QStyleOptionButton* o) {
        (b->*&RadioOption::initStyleOption)(o);
    }
};
struct GroupOption : QGroupBox {
    static void Of(const QGroupBox* g, QStyleOptionGroupBox* o) {
        (g->*&GroupOption::initStyleOption)(o);
    }
};
struct ComboOption : QComboBox {
    static void Of(const QComboBox* c, QStyleOptionComboBox* o) {
        (c->*&ComboOption::initStyleOption)(o);
    }
};
struct LineEditOption : QLineEdit {
    static void Of(const QLineEdit* e, QStyleOptionFrame* o) {
        (e->*&LineEditOption::initStyleOption)(o);
    }
};
struct ViewOption : QAbstractItemView {
    static void Of(const QAbstractItemView* v, QStyleOptionViewItem* o) {
        (v->*&ViewOption::initViewItemOption)(o);
    }
};

// A button's text as shown: "&&" is one "&", a single "&" marks the access
// key and is not drawn.
inline QString Shown(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

class Finder {
  public:
    // Checks every control of the window that is shown while the window is
    // (its own flag and its containers' set), the window's own child windows
    // left out. `where` names the window in the findings.
    void Window(QWidget* window, const QString& where) {
        QCoreApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->window() != window || !w->isVisibleTo(window)) continue;
            if (InsideGrid(w)) continue;
            Control(w, where);
        }
    }

    // Checks one control by its kind.
    void Control(QWidget* w, const QString& where) {
        if (auto* grid = qobject_cast<FlexGrid*>(w)) return Grid(grid, where);
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) return Tree(tree, where);
        if (auto* combo = qobject_cast<QComboBox*>(w)) return Combo(combo, where);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget())) LineEdit(edit, where);
            return;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) return Label(label, where);
        if (auto* button = qobject_cast<QPushButton*>(w)) return PushButton(button, where);
        if (auto* box = qobject_cast<QCheckBox*>(w)) return CheckBox(box, where);
        if (auto* radio = qobject_cast<QRadioButton*>(w)) return RadioButton(radio, where);
        if (auto* group = qobject_cast<QGroupBox*>(w)) return GroupBox(group, where);
    }

    // A combo's shown text and each of its entries (any of them may be
    // picked) against its text field, and, with its list dropped down, every
    // entry against the list.
    void Combo(QComboBox* combo, const QString& where) {
        QStringList texts{combo->currentText()};
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        const int room = FieldRoom(combo);
        const QFontMetrics fm = combo->fontMetrics();
        for (const QString& text : texts) {
            if (text.isEmpty()) continue;
            const int need = combo->lineEdit() ? LineNeed(fm, text) : fm.horizontalAdvance(text);
            Need(where, combo, text, need, room);
        }
        List(combo, where);
    }

    // The combo's entries, each against its drop-down list as shown.
    void List(QComboBox* combo, const QString& where) {
        if (combo->count() == 0) return;
        combo->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* view = combo->view();
        QStyleOptionViewItem o;
        ViewOption::Of(view, &o);
        for (int i = 0; i < combo->count(); ++i) {
            const QModelIndex index = combo->model()->index(i, combo->modelColumn());
            const int need = ListEntryWidth(combo, view, o, index);
            const int room = view->viewport()->width();
            if (need > room)
                Add(where, Name(combo) + QStringLiteral(" list"), combo->itemText(i), need, room);
        }
        combo->hidePopup();
        QCoreApplication::processEvents();
    }

    // A text box's text against the line it is drawn on.
    void LineEdit(QLineEdit* edit, const QString& where) {
        const QString text = edit->displayText();
        if (text.isEmpty()) return;
        Need(where, edit, text, LineNeed(edit->fontMetrics(), text), LineRoom(edit));
    }

    void Label(QLabel* label, const QString& where) {
        if (label->text().isEmpty()) return;
        QRect r = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                 -label->margin());
        const QFontMetrics fm = label->fontMetrics();
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
        if (indent > 0) {
            const Qt::Alignment a = label->alignment();
            if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
            if (a & Qt::AlignRight) r.setRight(r.right() - indent);
        }
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            if (label->wordWrap()) doc.setTextWidth(r.width());
            need = QSize(int(std::ceil(label->wordWrap() ? doc.size().width() : doc.idealWidth())),
                         int(std::ceil(doc.size().height())));
        } else {
            // As the label lays out plain text: blanks at the end of a line
            // take no room.
            const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
            need = fm.boundingRect(QRect(0, 0, label->wordWrap() ? r.width() : 100000, 100000),
                                   flags, label->text())
                       .size();
        }
        if (need.height() > r.height())
            Add(where, Name(label) + QStringLiteral(" (height)"), label->text(), need.height(),
                r.height());
        Need(where, label, label->text(), need.width(), r.width());
    }

    void PushButton(QPushButton* button, const QString& where) {
        const QString text = Shown(button->text());
        if (text.isEmpty()) return;
        QStyleOptionButton o;
        ButtonOption::Of(button, &o);
        const QRect r = button->style()->subElementRect(QStyle::SE_PushButtonContents, &o, button);
        int need = button->fontMetrics().horizontalAdvance(text);
        if (!button->icon().isNull()) need += button->iconSize().width() + 4;
        Need(where, button, text, need, r.width());
    }

    void CheckBox(QCheckBox* box, const QString& where) {
        QStyleOptionButton o;
        CheckOption::Of(box, &o);
        Indicated(box, where, box->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, box));
    }

    void RadioButton(QRadioButton* radio, const QString& where) {
        QStyleOptionButton o;
        RadioOption::Of(radio, &o);
        Indicated(radio, where,
                  radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, radio));
    }

    // A frame's title: its label's right end against the frame's.
    void GroupBox(QGroupBox* group, const QString& where) {
        const QString title = Shown(group->title());
        if (title.isEmpty()) return;
        QStyleOptionGroupBox o;
        GroupOption::Of(group, &o);
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &o,
                                                           QStyle::SC_GroupBoxLabel, group);
        const QRect frame = group->contentsRect();
        const int need = label.left() + group->fontMetrics().horizontalAdvance(title);
        if (need > frame.right() + 1 || label.right() > frame.right())
            Add(where, Name(group), title, std::max(need, label.right() + 1), frame.right() + 1);
    }

    // Every cell with a text, the fixed header row included, against its
    // column.
    void Grid(FlexGrid* grid, const QString& where) {
        QStyleOptionViewItem o;
        ViewOption::Of(grid, &o);
        const int line = grid->showGrid() ? 1 : 0;
        for (int r = 0; r < grid->rows(); ++r) {
            for (int c = 0; c < grid->cols(); ++c) {
                const QString text = grid->textMatrix(r, c);
                if (text.isEmpty() || grid->isColumnHidden(c)) continue;
                const QModelIndex index = grid->model()->index(r, c);
                QStyleOptionViewItem item = o;
                item.rect = QRect(0, 0, grid->columnWidth(c) - line, grid->rowHeight(r) - line);
                const int need = grid->itemDelegateForIndex(index)->sizeHint(item, index).width();
                const int room = grid->columnWidth(c) - line;
                if (need > room)
                    Add(where, QStringLiteral("%1 cell(%2,%3)").arg(Name(grid)).arg(r).arg(c), text,
                        need, room);
            }
        }
    }

    // Every item of a tree, its folders opened, against its row.
    void Tree(QTreeWidget* tree, const QString& where) {
        tree->expandAll();
        QCoreApplication::processEvents();
        QStyleOptionViewItem o;
        ViewOption::Of(tree, &o);
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            items << tree->topLevelItem(i);
            for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
                items << tree->topLevelItem(i)->child(k);
        }
        for (QTreeWidgetItem* item : items) {
            const QModelIndex index = tree->indexFromItem(item);
            QStyleOptionViewItem option = o;
            const QRect rect = tree->visualRect(index);
            option.rect = rect;
            const int need = tree->itemDelegateForIndex(index)->sizeHint(option, index).width();
            const int room = std::min(rect.width(), tree->viewport()->width() - rect.left());
            if (need > room)
                Add(where, Name(tree) + QStringLiteral(" item"), item->text(0), need, room);
        }
    }

    const QStringList& Cuts() const { return cuts_; }
    // How many controls were measured; a walk that measured nothing proves
    // nothing.
    int Measured() const { return measured_; }

  private:
    // The width a text box takes to show a text without scrolling it: the
    // text, the caret and the font's overhang.
    static int LineNeed(const QFontMetrics& fm, const QString& text) {
        return fm.horizontalAdvance(text) + 1 + std::max(0, -fm.minRightBearing());
    }

    // The width of the line a text box draws its text on: its contents less
    // its frame, text margins and the two pixels it keeps on either side.
    static int LineRoom(QLineEdit* edit) {
        QStyleOptionFrame o;
        LineEditOption::Of(edit, &o);
        const QRect r = edit->style()
                            ->subElementRect(QStyle::SE_LineEditContents, &o, edit)
                            .marginsRemoved(edit->textMargins());
        return r.width() - 2 * 2;
    }

    // The width a combo's text field leaves for its text: the edit's line,
    // or, without one, the field less its picture and a pixel either side.
    static int FieldRoom(QComboBox* combo) {
        if (QLineEdit* edit = combo->lineEdit()) return LineRoom(edit);
        QStyleOptionComboBox o;
        ComboOption::Of(combo, &o);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                           QStyle::SC_ComboBoxEditField, combo);
        int room = field.width() - 2;
        if (!o.currentIcon.isNull()) room -= o.iconSize.width() + 4;
        return room;
    }

    static QString Name(const QWidget* w) {
        QString name = w->objectName();
        if (name.isEmpty()) {
            // The nearest named container, for controls without a name.
            for (const QWidget* p = w->parentWidget(); p && name.isEmpty(); p = p->parentWidget())
                name = p->objectName();
            name = QStringLiteral("%1 in %2")
                       .arg(QString::fromLatin1(w->metaObject()->className()), name);
        }
        return name;
    }

    // The width a list entry needs: the item delegate's own measure, or, for
    // entries drawn as menu items, the text and picture with the menu
    // item's margins.
    static int ListEntryWidth(QComboBox* combo, QAbstractItemView* view,
                              const QStyleOptionViewItem& o, const QModelIndex& index) {
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
        if (qobject_cast<QStyledItemDelegate*>(delegate))
            return delegate->sizeHint(o, index).width();
        QStyleOptionMenuItem item;
        item.initFrom(view);
        item.font = combo->font();
        item.fontMetrics = QFontMetrics(item.font);
        item.text = index.data(Qt::DisplayRole).toString();
        item.icon = index.data(Qt::DecorationRole).value<QIcon>();
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = QStyleOptionMenuItem::NotCheckable;
        // As a menu measures its items: the text, with the picture column
        // given apart.
        item.maxIconWidth = item.icon.isNull() ? 0 : combo->iconSize().width() + 4;
        const QSize contents(item.fontMetrics.horizontalAdvance(item.text),
                             item.fontMetrics.height());
        return combo->style()->sizeFromContents(QStyle::CT_MenuItem, &item, contents, view).width();
    }

    static bool InsideGrid(const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const FlexGrid*>(p)) return true;
        return false;
    }

    // Check boxes and option buttons: the text right of the indicator.
    void Indicated(QAbstractButton* button, const QString& where, const QRect& contents) {
        const QString text = Shown(button->text());
        if (text.isEmpty()) return;
        int room = contents.width();
        if (!button->icon().isNull()) room -= button->iconSize().width() + 4;
        Need(where, button, text, button->fontMetrics().horizontalAdvance(text), room);
    }

    void Need(const QString& where, const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            Add(where, Name(w), text, need, room);
        else
            ++measured_;
    }

    void Add(const QString& where, const QString& control, const QString& text, int need,
             int room) {
        ++measured_;
        cuts_ << QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                     .arg(where, control, text)
                     .arg(need)
                     .arg(room);
    }

    QStringList cuts_;
    int measured_ = 0;
};

}  // namespace text_fit
