#pragma once
// A platform double for tests: answers message boxes from a queue (Yes/Ok when empty) and
// records every message, clipboard text, opened path and started program.

#include "platform/platform_services.h"

#include <QMap>
#include <deque>

class FakePlatform : public PlatformServices {
public:
    struct Message {
        QString text, title;
        MsgButtons buttons;
    };
    struct Started {
        QString program;
        QStringList arguments;
        bool minimized;
    };

    std::deque<MsgResult> answers;
    QList<Message> messages;
    QString clipboard;
    QStringList openedUrls;
    QStringList editedFiles;
    QStringList openedFiles;
    bool fileOpenFails = false; // no program opens the file's kind
    QString saveAnswer;         // what askSaveFile answers ("" = cancelled)
    QStringList saveQuestions;  // the suggested paths it was asked with
    QList<Started> started;
    QStringList installedPrograms; // what findProgram can find
    bool urlOpenFails = false;
    QMap<QString, QString> settings;

    MsgResult message(const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon) override {
        messages.append({text, title, buttons});
        if (!answers.empty()) {
            const MsgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    }
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() override { return clipboard; }
    bool openUrl(const QString& url, QString* error) override {
        openedUrls.append(url);
        if (urlOpenFails && error) *error = QStringLiteral("no browser");
        return !urlOpenFails;
    }
    bool openFile(const QString& path) override {
        openedFiles.append(path);
        return !fileOpenFails;
    }
    QString askSaveFile(const QString&, const QString& suggested, const QString&) override {
        saveQuestions.append(suggested);
        return saveAnswer;
    }
    QString openAnswer;        // what askOpenFile answers
    QStringList openQuestions; // the folders it was asked to start in
    QString askOpenFile(const QString&, const QString& folder, const QString&) override {
        openQuestions.append(folder);
        return openAnswer;
    }
    bool openInTextEditor(const QString& path) override {
        if (!editorAvailable) return false;
        editedFiles.append(path);
        return true;
    }
    bool editorAvailable = true; // false: no text editor can be started
    bool startProgram(const QString& program, const QStringList& arguments,
                      bool minimized) override {
        started.append({program, arguments, minimized});
        return true;
    }
    QString findProgram(const QStringList& names) override {
        for (const QString& n : names)
            if (installedPrograms.contains(n)) return n;
        return {};
    }
    QString setting(const QString& app, const QString& section, const QString& key) override {
        return settings.value(app + u'/' + section + u'/' + key);
    }
    void setSetting(const QString& app, const QString& section, const QString& key,
                    const QString& value) override {
        settings.insert(app + u'/' + section + u'/' + key, value);
    }
};
