// One instance per window, loaded hidden on first use, discarded by unload.
#include "platform/window_registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// These count Form_Load and Form_Unload calls across all SampleForm instances; SetUp resets them
// so each test counts from zero.
int g_loads = 0;
int g_unloads = 0;

class SampleForm : public Form {
  public:
    SampleForm() {
        setObjectName(QStringLiteral("SampleForm"));
        // The "design" text lets a test tell a freshly loaded instance from one whose box was
        // edited.
        box = new QLineEdit(QStringLiteral("design"), this);
    }
    QLineEdit* box;

  protected:
    void Form_Load() override { ++g_loads; }
    void Form_Unload() override { ++g_unloads; }
};

class OtherForm : public Form {
  public:
    OtherForm() { setObjectName(QStringLiteral("OtherForm")); }
};

// A window that takes what it needs in its constructor.
class LinkedForm : public Form {
  public:
    // The constructor writes "made" and Form_Load appends ", loaded", so the caller's string shows
    // that the maker ran and that loading followed.
    explicit LinkedForm(QString& link) : link_(link) { link_ = QStringLiteral("made"); }

  protected:
    void Form_Load() override { link_ += QStringLiteral(", loaded"); }

  private:
    QString& link_;
};

void DeleteDiscarded() {
    // Discarded windows stay alive until their posted deferred-delete events are processed; this
    // delivers them now, with no event loop running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowRegistry : public ::testing::Test {
  protected:
    void SetUp() override { g_loads = g_unloads = 0; }
    // Windows left loaded are discarded and deleted here, so the next test's first Get loads a
    // fresh instance.
    void TearDown() override {
        Forms::DiscardAll();
        DeleteDiscarded();
    }
};

}  // namespace

TEST_F(WindowRegistry, FirstUseLoadsTheOneInstanceHidden) {
    EXPECT_FALSE(Forms::IsLoaded<SampleForm>());
    SampleForm& form = Forms::Get<SampleForm>();
    EXPECT_TRUE(Forms::IsLoaded<SampleForm>());
    // Get loads the window without showing it.
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(g_loads, 1);
    // A second Get returns the same instance and does not run Form_Load again.
    EXPECT_EQ(&Forms::Get<SampleForm>(), &form);
    EXPECT_EQ(g_loads, 1);
    EXPECT_EQ(Forms::FindByName(QStringLiteral("SampleForm")), &form);
    EXPECT_EQ(Forms::FindByName(QStringLiteral("OtherForm")), nullptr);

    Forms::Show<SampleForm>();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isWindow());
}

TEST_F(WindowRegistry, UnloadDiscardsAndTheNextUseStartsFromTheDesign) {
    SampleForm& form = Forms::Show<SampleForm>();
    form.box->setText(QStringLiteral("typed"));
    QPointer<SampleForm> old(&form);

    // Unload runs Form_Unload once and hides the window, but the object lives on until its
    // deferred delete is delivered.
    Forms::Unload<SampleForm>();
    EXPECT_EQ(g_unloads, 1);
    EXPECT_FALSE(Forms::IsLoaded<SampleForm>());
    EXPECT_TRUE(old->isHidden());
    DeleteDiscarded();
    EXPECT_TRUE(old.isNull());

    // The new instance shows the design text, not "typed", and g_loads reaches 2: one load from
    // the earlier Show, one from this Get.
    SampleForm& again = Forms::Get<SampleForm>();
    EXPECT_EQ(again.box->text(), "design");
    EXPECT_EQ(g_loads, 2);
}

TEST_F(WindowRegistry, TheCloseBoxUnloads) {
    SampleForm& form = Forms::Show<SampleForm>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Closing the window runs the same unload as Unload.
    form.close();
    EXPECT_EQ(g_unloads, 1);
    EXPECT_FALSE(Forms::IsLoaded<SampleForm>());
}

TEST_F(WindowRegistry, DiscardAllSkipsTheUnloadHandlers) {
    Forms::Get<SampleForm>();
    Forms::Get<OtherForm>();
    Forms::DiscardAll();
    // Form_Unload is skipped, so the count stays 0.
    EXPECT_EQ(g_unloads, 0);
    EXPECT_FALSE(Forms::IsLoaded<SampleForm>());
    EXPECT_FALSE(Forms::IsLoaded<OtherForm>());
}

TEST_F(WindowRegistry, AWindowWithAMakerIsMadeByItEachTimeItIsLoaded) {
    QString link;
    int made = 0;
    Forms::SetMaker<LinkedForm>([&] {
        ++made;
        return new LinkedForm(link);
    });
    LinkedForm& form = Forms::Get<LinkedForm>();  // touching loads it unseen
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(link, "made, loaded");
    EXPECT_EQ(&Forms::Get<LinkedForm>(), &form);
    EXPECT_EQ(made, 1);

    Forms::Unload<LinkedForm>();
    link.clear();
    // After the unload, Show calls the maker again, so made reaches 2.
    Forms::Show<LinkedForm>();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(link, "made, loaded");

    // A default-constructible window without a maker is made as before; a
    // forgotten maker is not used again.
    Forms::SetMaker<SampleForm>([&] {
        ++made;
        return new SampleForm();
    });
    // An empty function removes the maker, so Get falls back to the default constructor and made
    // stays 2.
    Forms::SetMaker<SampleForm>({});
    Forms::Get<SampleForm>();
    EXPECT_EQ(made, 2);
    // This clears the maker so later tests never call a function that captures this test's locals.
    Forms::SetMaker<LinkedForm>({});
}

// With an owner set, every window loaded from then on, made by its maker or
// by its default constructor, is a separate child window of the owner; the
// owner gone, windows load without one again.
TEST_F(WindowRegistry, WindowsLoadedWithAnOwnerAreItsChildWindows) {
    auto owner = std::make_unique<QWidget>();
    Forms::SetOwner(owner.get());
    QString link;
    Forms::SetMaker<LinkedForm>([&] { return new LinkedForm(link); });
    SampleForm& sample = Forms::Show<SampleForm>();
    LinkedForm& linked = Forms::Get<LinkedForm>();
    for (Form* form : std::initializer_list<Form*>{&sample, &linked}) {
        EXPECT_EQ(form->parentWidget(), owner.get());
        EXPECT_TRUE(form->isWindow());
        EXPECT_EQ(form->windowModality(), Qt::NonModal);
    }
    EXPECT_EQ(Forms::Owner(), owner.get());
    Forms::SetMaker<LinkedForm>({});

    // The windows are discarded before the owner is destroyed.
    Forms::DiscardAll();
    owner.reset();
    // Once the owner widget is destroyed, Owner reports null instead of a dangling pointer.
    EXPECT_EQ(Forms::Owner(), nullptr);
    EXPECT_EQ(Forms::Get<OtherForm>().parentWidget(), nullptr);
}
