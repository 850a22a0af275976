// The console's windows other than the main window: one instance each,
// created hidden on first use ("loaded"), shown modeless. Unloading a window
// runs its unload handler and discards it, so that its next use starts again
// from its design values. Any part of the console reaches a window through
// Forms::Get<W>(); touching a window that is not loaded loads it unseen.
//
// The windows belong to the owner window (the main window) once it is set:
// they are its child windows, separate top-level windows that the desktop
// keeps with it, and the first time one is shown after its load it opens
// centred over the owner. Modal boxes (messages, file choices) take the
// window in front, or the owner, as theirs (ModalParent).
//
// A window that needs something of another window takes it in its
// constructor (a small interface, or the variables it edits); the owner of
// those things registers a maker for it with Forms::SetMaker<W>. A window
// without a maker is created with its default constructor.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeindex>

// Base of the registry's windows. A subclass builds its design controls in
// its constructor and puts its load-time work into Form_Load.
class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(QWidget* parent = nullptr);

    // Run by the registry: Load right after creation, Unload before the
    // window is discarded.
    void Load();
    void Unload();

    // Whether the window has been given its place since it was loaded.
    bool placed() const { return placed_; }
    void setPlaced() { placed_ = true; }

  protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // Every time the window becomes the active window.
    virtual void Form_Activate() {}

    // The close box unloads the window.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    bool placed_ = false;
};

namespace Forms {

// The window the registry's windows belong to; nullptr for none. A window
// loaded afterwards becomes its child window; the windows already loaded
// stay as they are.
void SetOwner(QWidget* owner);
QWidget* Owner();

// The window a modal box is shown over: the program's active window when
// one is in front, else the owner (nullptr when there is neither).
QWidget* ModalParent();

namespace detail {
Form* Find(std::type_index type);
// Makes a newly created window a child window of the owner.
void Adopt(Form* form);
void Add(std::type_index type, Form* form);
using Maker = std::function<Form*()>;
void SetMaker(std::type_index type, Maker maker);
// The registered maker of a type, or nullptr.
const Maker* FindMaker(std::type_index type);
// Ends the program: a window was asked for that has neither a maker nor a
// default constructor.
[[noreturn]] void NoMaker(const char* typeName);
}  // namespace detail

// How W is created from now on; an empty maker forgets it.
template <class W>
void SetMaker(std::function<W*()> maker) {
    detail::Maker erased;
    if (maker) erased = [maker = std::move(maker)]() -> Form* { return maker(); };
    detail::SetMaker(std::type_index(typeid(W)), std::move(erased));
}

// The loaded instance of W, or nullptr.
template <class W>
W* IfLoaded() {
    return static_cast<W*>(detail::Find(std::type_index(typeid(W))));
}

template <class W>
bool IsLoaded() {
    return IfLoaded<W>() != nullptr;
}

// The instance of W, loading it (hidden) when it is not loaded.
template <class W>
W& Get() {
    if (W* loaded = IfLoaded<W>()) return *loaded;
    W* form = nullptr;
    if (const detail::Maker* maker = detail::FindMaker(std::type_index(typeid(W)))) {
        form = static_cast<W*>((*maker)());
    } else if constexpr (std::is_default_constructible_v<W>) {
        form = new W();
    } else {
        detail::NoMaker(typeid(W).name());
    }
    detail::Adopt(form);
    detail::Add(std::type_index(typeid(W)), form);
    form->Load();
    return *form;
}

// Shows a window modeless and brings it to the front. Shown for the first
// time since its load, a window of the owner opens centred over the owner,
// within the owner's screen.
void ShowModeless(Form& form);

// Loads W when needed and shows it modeless.
template <class W>
W& Show() {
    W& form = Get<W>();
    ShowModeless(form);
    return form;
}

// Runs the window's unload handler and discards it. A window that is not in
// the registry is only hidden.
void Unload(Form& form);

template <class W>
void Unload() {
    if (W* loaded = IfLoaded<W>()) Unload(*loaded);
}

// A loaded window by its object name, or nullptr.
Form* FindByName(const QString& name);

// Discards every loaded window without running its unload handler (the end of
// the program).
void DiscardAll();

}  // namespace Forms
