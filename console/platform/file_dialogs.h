// Every file choice of the console goes through one file-dialog service, so
// that tests can choose the files. In the program it is a QFileDialog; a
// test installs a scripted service.
//
// The service also asks the overwrite question: the save dialog itself
// never asks it (the caller asks, once it knows the name it will write).
#pragma once

#include <QString>

struct FileDialogRequest {
    QString title;
    // The file types in the console's form: description and pattern
    // separated by '|', pairs separated by '|' ("Dat Files (*.dat)|*.dat").
    // The first type is selected.
    QString filter;
    // The extension (no dot) a save dialog gives a name typed without one;
    // empty for none.
    QString defaultExtension;
    // The folder the dialog starts in.
    QString folder;
};

class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // The name of an existing file chosen to be opened; empty when cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    // A name chosen to be written, in an existing folder; empty when
    // cancelled. The file may exist: the caller asks confirmReplace.
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    // Asks whether an existing file may be replaced; true for Yes.
    virtual bool confirmReplace(const QString& path, const QString& title) = 0;
};

// The service in use: the one installed last, or the Qt file dialog.
FileDialogService& FileDialogs();
// Installs a service (tests install a scripted one); nullptr restores the Qt
// dialog.
void SetFileDialogService(FileDialogService* service);

// The Qt name filters of a filter in the console's form:
// "Dat Files (*.dat)|*.dat" gives {"Dat Files (*.dat)"}. A pair whose
// description does not show its pattern gets it added in brackets.
QStringList QtNameFilters(const QString& filter);

// The question a replace is confirmed with: "<file name> already exists."
// LF "Do you want to replace it?".
QString ReplaceQuestion(const QString& path);
