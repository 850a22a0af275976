/*
 * Keeps at most one live window per type in a function-static map keyed by type, beside an
 * optional maker per type. A window closed by its close box goes through Forms::Unload, which
 * first removes it from the map and only then runs its unload handler and queues its deletion. A
 * window that is not in the map is only hidden. ShowModeless centres a window over its parent the
 * first time it is shown after its load, kept inside the parent's screen. DiscardAll empties the
 * map before it discards anything.
 */
#include "platform/window_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <map>

namespace {

// Built on first call; a QPointer turns null when its form is deleted elsewhere, which Find
// checks.
std::map<std::type_index, QPointer<Form>>& Loaded() {
    static std::map<std::type_index, QPointer<Form>> loaded;
    return loaded;
}

std::map<std::type_index, Forms::detail::Maker>& Makers() {
    static std::map<std::type_index, Forms::detail::Maker> makers;
    return makers;
}

// Removes the form from the registry; true when it was there.
bool Forget(Form* form) {
    auto& loaded = Loaded();
    // Searched by pointer because the map is keyed by type.
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second == form) {
            loaded.erase(it);
            return true;
        }
    }
    return false;
}

void Discard(Form* form) {
    form->hide();
    // Deferred deletion, since this can run inside the form's own closeEvent.
    form->deleteLater();
}

QPointer<QWidget>& OwnerWindow() {
    static QPointer<QWidget> owner;
    return owner;
}

// Centres a window over the window it belongs to, inside that window's
// screen.
void CentreOverParent(Form& form) {
    const QWidget* parent = form.parentWidget() ? form.parentWidget()->window() : nullptr;
    if (!parent || parent->isHidden()) return;
    if (!form.testAttribute(Qt::WA_Resized)) form.adjustSize();
    // A window not shown yet has no frame: it will get one like its parent's.
    QSize size = form.frameGeometry().size();
    // Equal sizes mean no frame yet, so the parent's frame margins are added to the client size.
    if (size == form.size()) size += parent->frameGeometry().size() - parent->size();
    QRect place(QPoint(0, 0), size);
    place.moveCenter(parent->frameGeometry().center());
    if (const QScreen* screen = parent->screen()) {
        const QRect area = screen->availableGeometry();
        // Clamps the left edge into [area.left, area.right − width + 1]; a window wider than the
        // area ends at area.left because max is applied last.
        place.moveLeft(
            std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)));
        place.moveTop(
            std::max(area.top(), std::min(place.top(), area.bottom() - place.height() + 1)));
    }
    form.move(place.topLeft());
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {}

void Form::Load() {
    Form_Load();
}

void Form::Unload() {
    Form_Unload();
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    // Unload runs after accept, so the window is also forgotten and queued for deletion.
    Forms::Unload(*this);
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(event);
}

namespace Forms {

void SetOwner(QWidget* owner) {
    OwnerWindow() = owner;
}

QWidget* Owner() {
    return OwnerWindow().data();
}

QWidget* ModalParent() {
    if (QWidget* front = QApplication::activeModalWidget()) return front;
    if (QWidget* front = QApplication::activeWindow()) return front;
    return Owner();
}

namespace detail {

void Adopt(Form* form) {
    QWidget* owner = Owner();
    // Passing Qt::Window again keeps the form a top-level window, because setParent replaces the
    // flags.
    if (!owner || form == owner || form->parentWidget() == owner) return;
    form->setParent(owner, form->windowFlags() | Qt::Window);
}

Form* Find(std::type_index type) {
    auto& loaded = Loaded();
    const auto it = loaded.find(type);
    if (it == loaded.end()) return nullptr;
    if (it->second.isNull()) {  // deleted behind the registry's back
        loaded.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void Add(std::type_index type, Form* form) {
    Loaded()[type] = form;
}

void SetMaker(std::type_index type, Maker maker) {
    // An empty maker removes the entry, so Get falls back to the default constructor.
    if (maker) {
        Makers()[type] = std::move(maker);
    } else {
        Makers().erase(type);
    }
}

const Maker* FindMaker(std::type_index type) {
    const auto it = Makers().find(type);
    return it == Makers().end() ? nullptr : &it->second;
}

void NoMaker(const char* typeName) {
    qFatal("No maker registered for the window %s", typeName);
}

}  // namespace detail

void ShowModeless(Form& form) {
    // placed_ starts false in each new instance, so a window that was unloaded and loaded again is
    // centred again.
    if (!form.placed()) {
        CentreOverParent(form);
        form.setPlaced();
    }
    form.show();
    form.raise();
    form.activateWindow();
}

void Unload(Form& form) {
    // Forgetting first makes a repeated Unload of the same window only hide it.
    if (!Forget(&form)) {
        form.hide();
        return;
    }
    form.Unload();
    Discard(&form);
}

Form* FindByName(const QString& name) {
    for (const auto& [type, form] : Loaded()) {
        if (form && form->objectName() == name) return form.data();
    }
    return nullptr;
}

void DiscardAll() {
    // The map is empty before any window is discarded.
    auto loaded = std::move(Loaded());
    Loaded().clear();
    for (auto& [type, form] : loaded) {
        if (form) Discard(form.data());
    }
}

}  // namespace Forms
