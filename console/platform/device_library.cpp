/*
 * Loads the device library with dlopen, from the folder set by SetFolder or else the executable's,
 * and resolves exports by name with dlsym. The first successful load caches the handle in g_handle
 * and installs the host hooks. TryBind reports failures as text in missing, and Bind turns that
 * text into a critical message box.
 */
#include "platform/device_library.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>

#include "platform/event_wait.h"
#include "platform/message_service.h"
#include "platform/program.h"

namespace {

// Set once dlopen succeeds; a failed load leaves it null, so the next bind tries to load again.
void* g_handle = nullptr;
// The folder set in place of the executable's; empty for none.
QString g_folder;

void ShowHostMessage(const char* title, const char* text) {
    MsgBox(QString::fromLatin1(text), MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(title));
}

void HostMessageStep() {
    ProcessPendingEvents();
}

// Connects the library's host hooks to the console.
void SetHostHooks(void* handle) {
    using SinkSetter = void (*)(void (*)(const char*, const char*));
    using StepSetter = void (*)(void (*)());
    // Each setter is optional: a library without one of these exports still loads, and that hook
    // stays unset.
    if (auto setSink = reinterpret_cast<SinkSetter>(dlsym(handle, "NXKHost_SetMessageSink")))
        setSink(&ShowHostMessage);
    if (auto setStep = reinterpret_cast<StepSetter>(dlsym(handle, "NXKHost_SetMessageStep")))
        setStep(&HostMessageStep);
}

// The loaded library, or nullptr with what went wrong in `missing`.
void* Handle(QString& missing) {
    if (g_handle) return g_handle;
    // encodeName gives the path in the file system's 8-bit encoding that dlopen expects.
    const QByteArray path = QFile::encodeName(DeviceLibrary::Path());
    // RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here;
    // RTLD_LOCAL keeps the library's symbols from libraries loaded later.
    g_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!g_handle) {
        const char* why = dlerror();
        missing = QStringLiteral("The device library %1 could not be loaded.\n%2")
                      .arg(DeviceLibrary::Path(), QString::fromLocal8Bit(why ? why : ""));
        return nullptr;
    }
    SetHostHooks(g_handle);
    return g_handle;
}

}  // namespace

namespace DeviceLibrary {

QString FileName() {
    return QStringLiteral("libNX_K4720B_API.so");
}

QString Path() {
    return QDir(g_folder.isEmpty() ? ExecutableFolder() : g_folder).filePath(FileName());
}

void SetFolder(const QString& folder) {
    g_folder = folder;
}

void* TryBind(const char* name, QString& missing) {
    void* handle = Handle(missing);
    if (!handle) return nullptr;
    void* address = dlsym(handle, name);
    // The library is loaded but lacks this export; the message names the file only, not its full
    // path.
    if (!address) {
        missing = QStringLiteral("The device library %1 has no function %2.")
                      .arg(FileName(), QString::fromLatin1(name));
    }
    return address;
}

void* Bind(const char* name) {
    QString missing;
    void* address = TryBind(name, missing);
    if (!address) MsgBox(missing, MsgButtons::Ok, MsgIcon::Critical);
    return address;
}

}  // namespace DeviceLibrary
