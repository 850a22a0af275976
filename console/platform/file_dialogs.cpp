/*
 * Shows Qt file dialogs for opening and saving and asks the replace question through the console's
 * message box. FileDialogs hands out an installed service if there is one, otherwise a
 * function-local QtFileDialogs. Each request builds a fresh dialog over the modal parent, and a
 * unique_ptr deletes it when the call returns. QtNameFilters turns the console's '|'-separated
 * filter text into Qt name filters.
 */
#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "platform/message_service.h"
#include "platform/window_registry.h"

namespace {

QFileDialog* MakeDialog(const FileDialogRequest& request) {
    // Over the window in front (the main window, or a dialog of it).
    auto* dialog = new QFileDialog(Forms::ModalParent(), request.title, request.folder);
    // The dialog is owned and deleted by the caller's unique_ptr, so closing it must not delete it
    // as well.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setNameFilters(QtNameFilters(request.filter));
    // With the overwrite prompt off, an existing name comes back unasked and the caller decides
    // with confirmReplace.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

QString Chosen(QFileDialog& dialog) {
    // An empty string means either a cancel or an accept with nothing selected; only the first
    // selected file is used.
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

class QtFileDialogs final : public FileDialogService {
  public:
    QString openFileName(const FileDialogRequest& request) override {
        std::unique_ptr<QFileDialog> dialog(MakeDialog(request));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        return Chosen(*dialog);
    }

    QString saveFileName(const FileDialogRequest& request) override {
        std::unique_ptr<QFileDialog> dialog(MakeDialog(request));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(request.defaultExtension);
        // The same dialog is shown again each time, so the folder and name the operator reached
        // stay in place.
        for (;;) {
            const QString name = Chosen(*dialog);
            // The dialog lets a name in a missing folder through; the
            // operator chooses again.
            if (name.isEmpty() || QFileInfo(name).absoluteDir().exists()) return name;
        }
    }

    bool confirmReplace(const QString& path, const QString& title) override {
        return MsgBox(ReplaceQuestion(path), MsgButtons::YesNo, MsgIcon::Exclamation, title) ==
               MsgAnswer::Yes;
    }
};

FileDialogService* g_installed = nullptr;

}  // namespace

FileDialogService& FileDialogs() {
    static QtFileDialogs qtDialogs;
    // The installed service wins whenever the pointer is set; the Qt one is built on the first
    // call and lives until exit.
    return g_installed ? *g_installed : qtDialogs;
}

void SetFileDialogService(FileDialogService* service) {
    g_installed = service;
}

// Parts are read in pairs, and an odd trailing part is dropped. "Logs|*.log;*.txt|All (*)|*" gives
// "Logs (*.log *.txt)" and "All (*)", because a description that already contains '(' is kept as
// it is.
QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
}

QString ReplaceQuestion(const QString& path) {
    return QFileInfo(path).fileName() +
           QStringLiteral(" already exists.\nDo you want to replace it?");
}
