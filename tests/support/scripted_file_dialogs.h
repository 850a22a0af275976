// A file-dialog service for tests: records every dialog and every replace
// question and answers them from scripts (an empty script cancels the dialog
// and answers Yes). Installs itself while it lives.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/file_dialogs.h"

class ScriptedFileDialogs final : public FileDialogService {
  public:
    enum class Kind { Open, Save };
    struct Shown {
        Kind kind;
        FileDialogRequest request;
    };

    ScriptedFileDialogs() { SetFileDialogService(this); }
    ~ScriptedFileDialogs() override { SetFileDialogService(nullptr); }

    QString openFileName(const FileDialogRequest& request) override {
        return Next(Kind::Open, request);
    }
    QString saveFileName(const FileDialogRequest& request) override {
        return Next(Kind::Save, request);
    }
    bool confirmReplace(const QString& path, const QString& title) override {
        replaceQuestions.push_back(path);
        replaceTitles.push_back(title);
        if (replaceAnswers.empty()) return true;
        const bool yes = replaceAnswers.front();
        replaceAnswers.pop_front();
        return yes;
    }

    std::vector<Shown> shown;
    std::deque<QString> names;     // the names chosen, dialog by dialog; "" cancels
    std::function<void()> onShow;  // runs while a dialog is "open"
    std::vector<QString> replaceQuestions;
    std::vector<QString> replaceTitles;
    std::deque<bool> replaceAnswers;

  private:
    QString Next(Kind kind, const FileDialogRequest& request) {
        shown.push_back({kind, request});
        if (onShow) onShow();
        if (names.empty()) return QString();
        QString name = names.front();
        names.pop_front();
        return name;
    }
};
